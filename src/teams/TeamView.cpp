#include "TeamView.h"

#include "model/LanguageManager.h"
#include "model/UnicodeText.h"
#include "platform/Pasteboard.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

namespace {

using ScreenStyle::TextStyle;

QLabel *symbolLabel(const QString &name, int size, const QColor &tint, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setPixmap(glyphSymbol(name, size, tint));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A plain borderless button showing a symbol; it never takes the keyboard focus.
QToolButton *symbolButton(const QString &name, int size, const QColor &tint, QWidget *parent = nullptr)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(glyphSymbol(name, size, tint)));
    button->setIconSize(QSize(size, size));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    return button;
}

// A rounded panel on the control background colour.
QFrame *card(int radius, QWidget *parent = nullptr)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: %1; border-radius: %2px; }")
                             .arg(PanelStyle::rgba(PanelStyle::controlBackground()))
                             .arg(radius));
    return frame;
}

QLabel *text(TextStyle style, const QString &content, bool secondary = false, QWidget *parent = nullptr)
{
    QLabel *label = ScreenStyle::label(style, parent, secondary);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(content);
    return label;
}

QLabel *centredText(TextStyle style, bool secondary)
{
    QLabel *label = ScreenStyle::label(style, nullptr, secondary);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A divider inset 16 points on both sides.
QWidget *insetDivider()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(divider(holder, Divider::gray));
    return holder;
}

// A centred column filling the page: used by the empty, failed and loading states.
QWidget *centredPage(const QList<QWidget *> &items, int spacing)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 60);
    column->setSpacing(spacing);
    column->addStretch(1);
    // Texts take the full width and wrap inside it; buttons keep their own width.
    for (QWidget *item : items)
        column->addWidget(item, 0, qobject_cast<QLabel *>(item) ? Qt::Alignment() : Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

} // namespace

// The "Invite Team Member" sheet: an address field and Send Invite, both
// driven by the screen's state, so that a send outliving Cancel reaches the
// sheet when it is opened again.
class TeamView::InviteSheet : public QDialog
{
public:
    InviteSheet(TeamViewState *state, QWidget *parent)
        : QDialog(parent)
        , m_state(state)
    {
        setWindowModality(Qt::WindowModal);
        setFixedWidth(inviteSheetWidth);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(20);
        m_title = centredText(TextStyle::headline, false);
        column->addWidget(m_title);

        auto *fields = new QVBoxLayout;
        fields->setSpacing(8);
        m_label = text(TextStyle::caption, {}, true);
        fields->addWidget(m_label);
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("inviteEmailField"));
        m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        fields->addWidget(m_field);
        column->addLayout(fields);

        m_error = ScreenStyle::errorLabel(this);
        m_error->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(m_error);

        auto *buttons = new QHBoxLayout;
        m_cancel = new QPushButton(this);
        m_cancel->setObjectName(QStringLiteral("cancelInvite"));
        m_cancel->setAutoDefault(false);
        m_send = new QPushButton(this);
        m_send->setObjectName(QStringLiteral("sendInvite"));
        // Return anywhere in the sheet presses Send Invite; Escape rejects the dialog.
        m_send->setDefault(true);
        m_send->setMinimumWidth(100);
        m_busy = new BusyIndicator(m_send, 16);
        buttons->addWidget(m_cancel);
        buttons->addStretch(1);
        buttons->addWidget(m_send);
        column->addLayout(buttons);

        connect(m_field, &QLineEdit::textEdited, state, &TeamViewState::setInviteEmail);
        connect(m_send, &QPushButton::clicked, state, &TeamViewState::sendInvite);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(this, &QDialog::rejected, state, &TeamViewState::cancelInviteSheet);
        connect(state, &TeamViewState::inviteSheetChanged, this, &InviteSheet::sync);
        sync();
    }

    void sync()
    {
        if (m_field->text() != m_state->inviteEmail())
            m_field->setText(m_state->inviteEmail());
        ScreenStyle::showError(m_error, m_state->inviteError());
        m_send->setEnabled(m_state->canSendInvite());
        m_send->setText(m_state->isInviting() ? QString() : TeamView::tr("Send Invite"));
        m_busy->setVisible(m_state->isInviting());
        m_busy->move((m_send->width() - m_busy->width()) / 2, (m_send->height() - m_busy->height()) / 2);
        m_title->setText(TeamView::tr("Invite Team Member"));
        m_label->setText(TeamView::tr("Email address"));
        m_field->setPlaceholderText(TeamView::tr("colleague@company.com"));
        m_cancel->setText(TeamView::tr("Cancel"));
        adjustSize();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        m_busy->move((m_send->width() - m_busy->width()) / 2, (m_send->height() - m_busy->height()) / 2);
    }

private:
    TeamViewState *m_state;
    QLabel *m_title;
    QLabel *m_label;
    QLineEdit *m_field;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_send;
    BusyIndicator *m_busy;
};

TeamView::TeamView(std::function<void()> onDismiss, LanguageManager *languageManager, Pasteboard *pasteboard,
    TeamService *teamService, Clock *clock, QWidget *parent)
    : QWidget(parent)
    , m_onDismiss(std::move(onDismiss))
    , m_pasteboard(pasteboard)
    , m_state(new TeamViewState(teamService ? teamService : TeamService::shared(), clock, this))
{
    setFixedSize(viewSize);
    setAutoFillBackground(true);

    m_pages = new QStackedLayout(this);

    auto *spinner = new BusyIndicator(nullptr, 24);
    m_loadingPage = centredPage({spinner}, 0);
    m_pages->addWidget(m_loadingPage);

    m_errorText = centredText(TextStyle::body, true);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_retry = new QPushButton;
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_errorPage = centredPage(
        {symbolLabel(QStringLiteral("exclamationmark.triangle"), 32, PanelStyle::secondaryText()),
            m_errorText, m_retry},
        12);
    m_pages->addWidget(m_errorPage);

    m_teamPage = new QScrollArea;
    m_teamPage->setWidgetResizable(true);
    m_teamPage->setFrameShape(QFrame::NoFrame);
    m_teamPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pages->addWidget(m_teamPage);

    m_noTeamTitle = centredText(TextStyle::headline, false);
    m_noTeamText = centredText(TextStyle::body, true);
    m_noTeamPage = centredPage({symbolLabel(QStringLiteral("person.3"), 48, PanelStyle::secondaryText()),
                                   m_noTeamTitle, m_noTeamText},
        16);
    m_pages->addWidget(m_noTeamPage);

    // The close button and the footer lie over whatever the content is.
    m_close = symbolButton(QStringLiteral("xmark.circle.fill"), 20, PanelStyle::secondaryText(), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_footer = new QWidget(this);
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addStretch(1);
    m_done = new QPushButton(m_footer);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAutoDefault(false);
    m_done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 5px; padding: 4px 14px; }")
                              .arg(PanelStyle::rgba(PanelStyle::accent())));
    footer->addWidget(m_done);

    const auto dismiss = [this] {
        if (m_onDismiss)
            m_onDismiss();
    };
    connect(m_close, &QToolButton::clicked, this, dismiss);
    connect(m_done, &QPushButton::clicked, this, dismiss);
    connect(m_retry, &QPushButton::clicked, m_state, &TeamViewState::loadTeamData);
    connect(m_state, &TeamViewState::changed, this, &TeamView::refresh);
    connect(m_state, &TeamViewState::inviteSheetChanged, this, &TeamView::syncInviteSheet);

    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        refresh();
        if (m_inviteSheet)
            m_inviteSheet->sync();
    });
    refresh();
    placeOverlays();
}

TeamView::~TeamView()
{
    // The sheet and the alert are windows of their own: they go with the screen.
    delete m_inviteSheet;
    delete m_removeAlert;
}

QDialog *TeamView::present(
    QWidget *parent, LanguageManager *languageManager, Pasteboard *pasteboard, TeamService *teamService)
{
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<QDialog> guard(dialog);
    layout->addWidget(new TeamView(
        [guard] {
            if (guard)
                guard->close();
        },
        languageManager, pasteboard, teamService, nullptr, dialog));
    dialog->setFixedSize(viewSize);
    dialog->show();
    return dialog;
}

QDialog *TeamView::inviteSheet() const
{
    return m_inviteSheet && m_inviteSheet->isVisible() ? m_inviteSheet.data() : nullptr;
}

QMessageBox *TeamView::removeAlert() const
{
    return m_removeAlert;
}

void TeamView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the screen comes on screen (not when its window is merely restored).
    if (!event->spontaneous())
        m_state->loadTeamData();
}

void TeamView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void TeamView::placeOverlays()
{
    m_close->adjustSize();
    m_close->move(width() - m_close->width() - 12, 12);
    m_close->raise();
    m_footer->adjustSize();
    m_footer->setGeometry(
        0, height() - m_footer->sizeHint().height(), width(), m_footer->sizeHint().height());
    m_footer->raise();
}

void TeamView::refresh()
{
    retranslate();
    switch (m_state->content()) {
    case TeamViewState::Content::loading:
        m_pages->setCurrentWidget(m_loadingPage);
        break;
    case TeamViewState::Content::failed:
        m_errorText->setText(*m_state->errorMessage());
        m_pages->setCurrentWidget(m_errorPage);
        break;
    case TeamViewState::Content::team:
        rebuildTeamContent();
        m_pages->setCurrentWidget(m_teamPage);
        break;
    case TeamViewState::Content::noTeam:
        m_pages->setCurrentWidget(m_noTeamPage);
        break;
    }
    syncRemoveAlert();
    placeOverlays();
}

void TeamView::retranslate()
{
    m_retry->setText(tr("Retry"));
    m_noTeamTitle->setText(tr("You're not part of a team"));
    m_noTeamText->setText(tr("Join a team via invite link or create your own team."));
    m_done->setText(tr("Done"));
}

void TeamView::rebuildTeamContent()
{
    const int scroll = m_teamPage->verticalScrollBar() ? m_teamPage->verticalScrollBar()->value() : 0;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16 + 50);
    column->setSpacing(16);
    if (m_state->isManager()) {
        column->addWidget(teamHeaderCard());
        column->addWidget(membersSection());
        column->addWidget(invitesSection());
    } else {
        column->addWidget(memberTeamView());
    }
    column->addStretch(1);
    // The old content goes later: the event that changed the state may still
    // be on its way through one of its widgets (Return in the name field).
    if (QWidget *old = m_teamPage->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_teamPage->setWidget(content);
    m_teamPage->verticalScrollBar()->setValue(scroll);
    if (m_nameField && m_state->isEditingName())
        m_nameField->setFocus();
}

QWidget *TeamView::teamHeaderCard()
{
    const TeamInfo &team = *m_state->teamInfo();
    QFrame *frame = card(8);
    frame->setObjectName(QStringLiteral("card"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *first = new QVBoxLayout;
    first->setContentsMargins(16, 12, 16, 12);
    first->setSpacing(4);
    if (m_state->isOwner() && m_state->isEditingName()) {
        auto *editor = new QHBoxLayout;
        editor->setSpacing(8);
        m_nameField = new QLineEdit(m_state->editedName());
        m_nameField->setObjectName(QStringLiteral("teamNameField"));
        m_nameField->setPlaceholderText(tr("Team name"));
        m_nameField->setFont(ScreenStyle::font(TextStyle::headline));
        m_nameField->setMaximumWidth(200);
        editor->addWidget(m_nameField);
        if (m_state->isSavingName()) {
            editor->addWidget(new BusyIndicator(nullptr, 14));
        } else {
            m_saveName
                = symbolButton(QStringLiteral("checkmark.circle.fill"), 16, ScreenStyle::successGreen());
            m_saveName->setObjectName(QStringLiteral("saveNameButton"));
            m_saveName->setEnabled(m_state->canSaveName());
            QToolButton *cancel
                = symbolButton(QStringLiteral("xmark.circle.fill"), 16, PanelStyle::secondaryText());
            cancel->setObjectName(QStringLiteral("cancelNameButton"));
            editor->addWidget(m_saveName);
            editor->addWidget(cancel);
            connect(m_saveName, &QToolButton::clicked, m_state, &TeamViewState::saveTeamName);
            connect(cancel, &QToolButton::clicked, m_state, &TeamViewState::cancelEditingName);
        }
        editor->addStretch(1);
        connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString &name) {
            m_state->setEditedName(name);
            if (m_saveName)
                m_saveName->setEnabled(m_state->canSaveName());
        });
        connect(m_nameField, &QLineEdit::returnPressed, m_state, &TeamViewState::saveTeamName);
        first->addLayout(editor);
    } else {
        auto *nameLine = new QHBoxLayout;
        nameLine->setSpacing(6);
        QLabel *name = text(TextStyle::headline, team.name);
        name->setObjectName(QStringLiteral("teamName"));
        nameLine->addWidget(name);
        if (m_state->isOwner()) {
            QToolButton *pencil
                = symbolButton(QStringLiteral("pencil.circle"), 14, PanelStyle::secondaryText());
            pencil->setObjectName(QStringLiteral("editNameButton"));
            pencil->setToolTip(tr("Edit team name"));
            connect(pencil, &QToolButton::clicked, m_state, &TeamViewState::startEditingName);
            nameLine->addWidget(pencil);
        }
        nameLine->addStretch(1);
        first->addLayout(nameLine);
    }
    QLabel *seats
        = text(TextStyle::caption, tr("%1 of %2 seats used").arg(team.usedSeats).arg(team.seats), true);
    seats->setObjectName(QStringLiteral("seatLine"));
    first->addWidget(seats);
    column->addLayout(first);

    column->addWidget(insetDivider());

    auto *second = new QHBoxLayout;
    second->setContentsMargins(16, 12, 16, 12);
    auto *roleColumn = new QVBoxLayout;
    roleColumn->setSpacing(4);
    roleColumn->addWidget(text(TextStyle::body, tr("Your role")));
    QLabel *role = text(TextStyle::caption, unicode::capitalizedWords(team.role), true);
    role->setObjectName(QStringLiteral("roleLine"));
    roleColumn->addWidget(role);
    second->addLayout(roleColumn);
    second->addStretch(1);
    if (team.pendingInvites >= 1) {
        QLabel *pending = text(TextStyle::caption, tr("%1 pending").arg(team.pendingInvites));
        pending->setObjectName(QStringLiteral("pendingLine"));
        pending->setStyleSheet(
            QStringLiteral("color: %1;").arg(PanelStyle::rgba(ScreenStyle::attentionOrange())));
        pending->setContentsMargins(0, 0, 8, 0);
        second->addWidget(pending);
    }
    column->addLayout(second);
    return frame;
}

QWidget *TeamView::membersSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("membersSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(text(TextStyle::headline, tr("Members")));
    QFrame *frame = card(8);
    auto *rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<TeamMember> &members = m_state->members();
    for (qsizetype i = 0; i < members.size(); ++i) {
        rows->addWidget(memberRow(members.at(i)));
        if (i < members.size() - 1)
            rows->addWidget(insetDivider());
    }
    column->addWidget(frame);
    return section;
}

QWidget *TeamView::memberRow(const TeamMember &member)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("memberRow"));
    row->setProperty("userId", member.userId);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);

    auto *details = new QVBoxLayout;
    details->setSpacing(2);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    QLabel *name = text(TextStyle::body, TeamViewState::shownName(member));
    name->setObjectName(QStringLiteral("memberName"));
    name->setWordWrap(false);
    nameLine->addWidget(name);
    if (member.role != QLatin1String(TeamRole::member)) {
        QLabel *badge = text(TextStyle::caption2, unicode::capitalizedWords(member.role), true);
        badge->setObjectName(QStringLiteral("roleBadge"));
        badge->setWordWrap(false);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QColor background = PanelStyle::secondaryText();
        background.setAlphaF(0.2);
        badge->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 2px 6px; }")
                .arg(PanelStyle::rgba(background)));
        nameLine->addWidget(badge, 0, Qt::AlignVCenter);
    }
    const QString viewer = m_state->teamInfo()->role;
    const bool ownerHiddenFromAdmin
        = viewer == QLatin1String(TeamRole::admin) && member.role == QLatin1String(TeamRole::owner);
    if (member.monthlyRequests && !ownerHiddenFromAdmin) {
        QLabel *count
            = text(TextStyle::caption, tr("(%1 requests this month)").arg(*member.monthlyRequests), true);
        count->setObjectName(QStringLiteral("requestCount"));
        nameLine->addWidget(count);
    }
    nameLine->addStretch(1);
    details->addLayout(nameLine);
    details->addWidget(text(TextStyle::caption, member.email, true));
    line->addLayout(details, 1);

    if (QToolButton *menu = memberMenu(member))
        line->addWidget(menu);
    return row;
}

QToolButton *TeamView::memberMenu(const TeamMember &member)
{
    const TeamViewState::MemberMenu kind = TeamViewState::menuFor(m_state->teamInfo()->role, member.role);
    if (kind == TeamViewState::MemberMenu::none)
        return nullptr;
    QToolButton *button
        = symbolButton(QStringLiteral("ellipsis.circle.fill"), 18, PanelStyle::secondaryText());
    button->setObjectName(QStringLiteral("memberMenu"));
    button->setFixedWidth(24);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(
        button->styleSheet() + QStringLiteral(" QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(button);
    if (kind == TeamViewState::MemberMenu::owner) {
        const auto roleItem = [&](const QString &title, const char *role) {
            QAction *action = menu->addAction(title);
            const bool current = member.role == QLatin1String(role);
            action->setCheckable(true);
            action->setChecked(current);
            action->setEnabled(!current);
            action->setObjectName(QLatin1String(role));
            connect(action, &QAction::triggered, m_state,
                [state = m_state, member, role] { state->changeRole(member, QLatin1String(role)); });
        };
        roleItem(tr("Make Admin"), TeamRole::admin);
        roleItem(tr("Make Member"), TeamRole::member);
        menu->addSeparator();
    }
    QAction *remove
        = menu->addAction(QIcon(glyphSymbol(QStringLiteral("trash"), 14, PanelStyle::red())), tr("Remove"));
    remove->setObjectName(QStringLiteral("remove"));
    connect(remove, &QAction::triggered, m_state,
        [state = m_state, member] { state->requestRemoveMember(member); });
    button->setMenu(menu);
    return button;
}

QWidget *TeamView::invitesSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("invitesSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addWidget(text(TextStyle::headline, tr("Invites")));
    header->addStretch(1);
    auto *invite = new QPushButton(
        QIcon(glyphSymbol(QStringLiteral("plus"), 12, palette().color(QPalette::ButtonText))), tr("Invite"));
    invite->setObjectName(QStringLiteral("inviteButton"));
    invite->setFont(ScreenStyle::font(TextStyle::caption));
    invite->setAutoDefault(false);
    invite->setEnabled(m_state->canInvite());
    connect(invite, &QPushButton::clicked, m_state, &TeamViewState::openInviteSheet);
    header->addWidget(invite);
    column->addLayout(header);

    QFrame *frame = card(8);
    auto *rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<TeamInvite> pending = m_state->pendingInvites();
    if (pending.isEmpty()) {
        QLabel *none = text(TextStyle::caption, tr("No pending invites"), true);
        none->setObjectName(QStringLiteral("noPendingInvites"));
        none->setContentsMargins(16, 12, 16, 12);
        rows->addWidget(none);
    }
    for (qsizetype i = 0; i < pending.size(); ++i) {
        rows->addWidget(inviteRow(pending.at(i)));
        if (i < pending.size() - 1)
            rows->addWidget(insetDivider());
    }
    column->addWidget(frame);
    return section;
}

QWidget *TeamView::inviteRow(const TeamInvite &invite)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("inviteRow"));
    row->setProperty("inviteId", invite.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    auto *details = new QVBoxLayout;
    details->setSpacing(2);
    details->addWidget(text(TextStyle::body, invite.email));
    if (invite.expiresAt) {
        QLabel *expiry
            = text(TextStyle::caption, tr("Expires %1").arg(m_state->expiryText(*invite.expiresAt)), true);
        expiry->setObjectName(QStringLiteral("expiryLine"));
        details->addWidget(expiry);
    }
    line->addLayout(details, 1);
    if (invite.inviteLink) {
        QToolButton *copy = symbolButton(QStringLiteral("doc.on.doc"), 14, PanelStyle::secondaryText());
        copy->setObjectName(QStringLiteral("copyLinkButton"));
        copy->setToolTip(tr("Copy invite link"));
        connect(
            copy, &QToolButton::clicked, this, [this, link = *invite.inviteLink] { copyInviteLink(link); });
        line->addWidget(copy);
    }
    QToolButton *revoke = symbolButton(QStringLiteral("xmark.circle.fill"), 14, PanelStyle::secondaryText());
    revoke->setObjectName(QStringLiteral("revokeButton"));
    revoke->setToolTip(tr("Revoke invite"));
    connect(revoke, &QToolButton::clicked, m_state,
        [state = m_state, id = invite.id] { state->revokeInvite(id); });
    line->addWidget(revoke);
    return row;
}

QWidget *TeamView::memberTeamView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("memberTeamView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);

    QFrame *teamCard = card(12);
    auto *teamColumn = new QVBoxLayout(teamCard);
    teamColumn->setContentsMargins(16, 24, 16, 24);
    teamColumn->setSpacing(16);
    auto *icon = new QLabel;
    // Purple at the top left to blue at the bottom right.
    icon->setPixmap(GlassStyle::gradientSymbol(QStringLiteral("person.3.fill"), 48, {0, 0}, {1, 1},
        {GlassStyle::purple(), GlassStyle::blue()}, icon->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    teamColumn->addWidget(icon);
    QLabel *name = centredText(TextStyle::title2, false);
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    name->setText(m_state->teamInfo()->name);
    name->setObjectName(QStringLiteral("teamName"));
    teamColumn->addWidget(name);
    QLabel *memberLine = centredText(TextStyle::body, true);
    memberLine->setText(tr("You're a member of this team"));
    teamColumn->addWidget(memberLine);
    column->addWidget(teamCard);

    if (const std::optional<TeamMember> owner = m_state->teamOwner())
        column->addWidget(ownerCard(*owner));
    return view;
}

QWidget *TeamView::ownerCard(const TeamMember &owner)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("ownerCard"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(text(TextStyle::headline, tr("Team Owner")));
    QFrame *frame = card(8);
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(16, 16, 16, 16);
    line->setSpacing(12);
    line->addWidget(symbolLabel(QStringLiteral("person.circle.fill"), 32, PanelStyle::purple()));
    auto *details = new QVBoxLayout;
    details->setSpacing(2);
    // An owner without a name is "Team Owner" as it stands, in every language.
    QLabel *name = text(
        TextStyle::body, owner.displayName.isEmpty() ? QStringLiteral("Team Owner") : owner.displayName);
    name->setObjectName(QStringLiteral("ownerName"));
    QFont medium = name->font();
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    details->addWidget(name);
    details->addWidget(text(TextStyle::caption, owner.email, true));
    line->addLayout(details);
    line->addStretch(1);
    column->addWidget(frame);
    return section;
}

void TeamView::syncInviteSheet()
{
    if (!m_state->showInviteSheet()) {
        if (m_inviteSheet)
            m_inviteSheet->hide();
        return;
    }
    if (!m_inviteSheet)
        m_inviteSheet = new InviteSheet(m_state, this);
    m_inviteSheet->sync();
    if (!m_inviteSheet->isVisible())
        m_inviteSheet->open();
}

void TeamView::syncRemoveAlert()
{
    if (!m_state->showRemoveMemberConfirm()) {
        if (QMessageBox *alert = m_removeAlert) {
            m_removeAlert = nullptr;
            alert->hide();
            alert->deleteLater();
        }
        return;
    }
    if (m_removeAlert || !m_state->memberToRemove())
        return;
    auto *alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("removeMemberAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(tr("Remove Member?"));
    alert->setInformativeText(
        tr("%1 will be removed from the team.").arg(TeamViewState::shownName(*m_state->memberToRemove())));
    // The box takes its informative text for markup when it looks like some.
    if (auto *message = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        message->setTextFormat(Qt::PlainText);
    QPushButton *cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = alert->addButton(tr("Remove"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmRemove"));
    cancel->setObjectName(QStringLiteral("cancelRemove"));
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    connect(alert, &QMessageBox::finished, m_state, [state = m_state, alert, remove] {
        if (alert->clickedButton() == remove)
            state->confirmRemoveMember();
        else
            state->cancelRemoveMember();
    });
    m_removeAlert = alert;
    alert->open();
}

void TeamView::copyInviteLink(const QString &link)
{
    if (!m_pasteboard)
        return;
    m_pasteboard->clearContents();
    m_pasteboard->setString(link);
}

} // namespace tovella

/*
 * Shows one of four stacked pages, chosen by the content that TeamViewState reports, with a close
 * button and a footer floating above them. Control runs in a circle: widgets call the state
 * object, it emits changed, and refresh() reads it back. The loading, error and no-team pages are
 * built once, while the team page's content is built anew on every refresh that shows it. Loading
 * starts when the view is shown, not when it is constructed. The invite sheet and the removal
 * alert are separate windows that the view deletes with itself.
 */
#include "TeamView.h"

#include "model/LanguageManager.h"
#include "model/UnicodeText.h"
#include "platform/Pasteboard.h"
#include "teams/TeamService.h"
#include "teams/TeamViewInviteSheet.h"
#include "teams/TeamViewParts.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/FocusInSight.h"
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

using ScreenStyle::TextStyle;
using namespace teamview;

// The state object is a child of the view and is given the shared service when none is passed. The
// pages, the close button and the footer must exist before the language hook and the first
// refresh(), which write to them without null tests.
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

    // The scroll area starts without content; rebuildTeamContent() supplies it once there is a
    // team to show.
    m_teamPage = new QScrollArea;
    m_teamPage->setWidgetResizable(true);
    m_teamPage->setFrameShape(QFrame::NoFrame);
    m_teamPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keepFocusInSight(m_teamPage);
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
    // The view can sit in a dialog, where Return in the team name field could otherwise also press
    // Done and close the screen.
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

    // The team page takes its texts while it is built, so a new language needs a full refresh(),
    // not just retranslate(). An invite sheet is a window of its own and has to be brought up to
    // date separately.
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

// Wraps a new view in a window-modal dialog and returns at once, without waiting for it to close.
// The dialog deletes itself on closing, so a caller that keeps the result should hold it in a
// guarded pointer.
QDialog *TeamView::present(
    QWidget *parent, LanguageManager *languageManager, Pasteboard *pasteboard, TeamService *teamService)
{
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dismiss callback is needed before the view exists, so it closes the dialog through this
    // pointer, which turns null when the dialog is gone.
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

// A sheet that exists but is hidden counts as none.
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

// The overlays belong to no layout, since the stacked pages fill the whole view, so they are
// placed by hand. This runs after a resize and after each refresh, because a translated "Done" can
// change the footer's size.
void TeamView::placeOverlays()
{
    m_close->adjustSize();
    // Keeps 12 pixels from the right and top edges: in a view 500 wide, a button 28 wide goes to x
    // = 500 - 28 - 12 = 460.
    m_close->move(width() - m_close->width() - 12, 12);
    // A stacked layout brings its new current page to the front, which would cover the button and
    // the footer if they weren't raised again.
    m_close->raise();
    m_footer->adjustSize();
    // The footer spans the full width at the bottom edge: with a height hint of 60 in a view 600
    // high, its top is at 540.
    m_footer->setGeometry(
        0, height() - m_footer->sizeHint().height(), width(), m_footer->sizeHint().height());
    m_footer->raise();
}

// Safe to repeat, as it derives everything from the current state. Texts come first, then the
// page, then the overlays, which must follow the page change to end up on top.
void TeamView::refresh()
{
    retranslate();
    switch (m_state->content()) {
    case TeamViewState::Content::loading:
        m_pages->setCurrentWidget(m_loadingPage);
        break;
    case TeamViewState::Content::failed:
        // The message is dereferenced without a test, so the state must have one whenever its
        // content is failed.
        m_errorText->setText(*m_state->errorMessage());
        m_pages->setCurrentWidget(m_errorPage);
        break;
    case TeamViewState::Content::team:
        // Rebuild before switching, so that the page never appears with outdated content.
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

// Covers only the widgets that live as long as the view. Texts on the team page are translated
// when that page is rebuilt.
void TeamView::retranslate()
{
    m_retry->setText(tr("Retry"));
    m_noTeamTitle->setText(tr("You're not part of a team"));
    m_noTeamText->setText(tr("Join a team via invite link or create your own team."));
    m_done->setText(tr("Done"));
}

// Replaces the whole team page with widgets made from the current state. What the user would
// notice losing, the scroll position and the focus in the name field, is carried across by hand.
// Pointers to widgets on this page don't stay valid beyond a rebuild.
void TeamView::rebuildTeamContent()
{
    // Read the position now, because taking the old content out loses it.
    const int scroll = m_teamPage->verticalScrollBar() ? m_teamPage->verticalScrollBar()->value() : 0;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The extra 50 pixels at the bottom, 66 in total, let the last section scroll clear of the
    // footer lying over the page.
    column->setContentsMargins(16, 16, 16, 16 + 50);
    column->setSpacing(16);
    // Managers get the header, the members and the invites; other members get a plain card with
    // the team's name and, if known, its owner.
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
    // setWidget() deletes a widget that is still in place immediately, which is why the old one
    // was taken out above.
    m_teamPage->setWidget(content);
    // The scroll bar clamps the value to its range, so content that has become shorter simply ends
    // up at its end.
    m_teamPage->verticalScrollBar()->setValue(scroll);
    // A rebuild during editing makes a new field, and without this the user would have to click
    // into it again. The editing test matters because the previous field can still exist for a
    // moment after editing has ended.
    if (m_nameField && m_state->isEditingName())
        m_nameField->setFocus();
}

// Expects the state to hold a team, as it dereferences teamInfo() untested; it is reached only for
// the team content.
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
    // Reaching this card takes a manager, but renaming takes the owner: another manager sees the
    // plain name without the pencil.
    if (m_state->isOwner() && m_state->isEditingName()) {
        auto *editor = new QHBoxLayout;
        editor->setSpacing(8);
        // Filled from the edited name, not the team's current one, so that unsaved typing survives
        // a rebuild.
        m_nameField = new QLineEdit(m_state->editedName());
        m_nameField->setObjectName(QStringLiteral("teamNameField"));
        m_nameField->setPlaceholderText(tr("Team name"));
        m_nameField->setFont(ScreenStyle::font(TextStyle::headline));
        m_nameField->setMaximumWidth(200);
        editor->addWidget(m_nameField);
        // While the save is under way a spinner stands in for both buttons, so it can be neither
        // repeated nor cancelled from them.
        if (m_state->isSavingName()) {
            editor->addWidget(new BusyIndicator(nullptr, 14));
        } else {
            m_saveName = symbolButton(QStringLiteral("checkmark.circle.fill"), 16, GlassStyle::green());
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
        // textEdited fires for the user's typing and not for setText(). The save button is updated
        // in place, so it follows each keystroke on the field being typed in.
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
    // With 3 seats used out of 5 this reads "3 of 5 seats used"; the numbered places let a
    // translation swap the order.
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
    // The role is the team record's own word with capitals added; it isn't translated.
    QLabel *role = text(TextStyle::caption, unicode::capitalizedWords(team.role), true);
    role->setObjectName(QStringLiteral("roleLine"));
    roleColumn->addWidget(role);
    second->addLayout(roleColumn);
    second->addStretch(1);
    // With no pending invites the label is left out altogether, so "0 pending" is never shown.
    if (team.pendingInvites >= 1) {
        QLabel *pending = text(TextStyle::caption, tr("%1 pending").arg(team.pendingInvites));
        pending->setObjectName(QStringLiteral("pendingLine"));
        pending->setStyleSheet(QStringLiteral("color: %1;").arg(PanelStyle::rgba(GlassStyle::orange())));
        pending->setContentsMargins(0, 0, 8, 0);
        second->addWidget(pending);
    }
    column->addLayout(second);
    return frame;
}

// The view for someone who can't manage the team: no seats, roles or invites. Like the header
// card, it needs teamInfo() to be set.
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
    // The symbol is drawn for the label's device pixel ratio, which keeps it sharp on high-density
    // screens.
    auto *icon = new QLabel;
    // Purple at the top left to blue at the bottom right.
    icon->setPixmap(GlassStyle::gradientSymbol(QStringLiteral("person.3.fill"), 48, {0, 0}, {1, 1},
        {GlassStyle::purple(), GlassStyle::blue()}, icon->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    teamColumn->addWidget(icon);
    QLabel *name = centredText(TextStyle::title2, false);
    // Change a copy of the font and set it back, so that the size and family of the text style are
    // kept and only the weight differs.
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

    // When the state finds no owner, the card and its heading are both left out.
    if (const std::optional<TeamMember> owner = m_state->teamOwner())
        column->addWidget(ownerCard(*owner));
    return view;
}

// Puts a translated heading above a framed line with the owner's name and email. The reference is
// used only while the widgets are built, so the caller's copy may go away afterwards.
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

} // namespace tovella

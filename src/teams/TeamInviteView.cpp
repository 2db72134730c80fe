#include "TeamInviteView.h"

#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "teams/TeamJoining.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"
#include "ui/SymbolWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

namespace {

using ScreenStyle::TextStyle;

// A circle of the colour at 10 % opacity with the symbol in the colour on it.
QLabel *badge(const QColor &colour, const QString &symbol, int symbolSize)
{
    QPixmap pixmap(80, 80);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0, 0, 80, 80));
    const int offset = (80 - symbolSize) / 2;
    p.drawPixmap(offset, offset, glyphSymbol(symbol, symbolSize, colour));
    p.end();
    auto *label = new QLabel;
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    // The page's layout may not squeeze the circle flat.
    label->setMinimumHeight(pixmap.height());
    return label;
}

QLabel *centred(TextStyle style, bool secondary, QFont::Weight weight = QFont::Normal)
{
    auto *label = ScreenStyle::label(style, nullptr, secondary);
    if (weight != QFont::Normal) {
        QFont font = label->font();
        font.setWeight(weight);
        label->setFont(font);
    }
    label->setAlignment(Qt::AlignCenter);
    // One line each: the pages of a stacked layout are not laid out for
    // wrapped heights. Texts that wrap get their height in refresh().
    label->setWordWrap(false);
    return label;
}

// A wrapped label as tall as its text at the given width.
void fitHeight(QLabel *label, int width)
{
    label->setWordWrap(true);
    label->setMinimumHeight(qMax(0, label->heightForWidth(width)));
}

// Flexible space, badge, texts 8 apart, [extra], flexible space, buttons 12
// apart: 20 points between the items, none added around the flexible spaces.
QWidget *statePage(QWidget *parent, QLabel *badgeLabel, const QList<QWidget *> &texts, QWidget *extra,
    const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);
    column->addStretch();
    badgeLabel->setParent(page);
    badgeLabel->setObjectName(QStringLiteral("badge"));
    column->addWidget(badgeLabel);
    column->addSpacing(20);
    auto *block = new QVBoxLayout;
    block->setSpacing(8);
    for (QWidget *text : texts) {
        text->setParent(page);
        block->addWidget(text);
    }
    column->addLayout(block);
    if (extra) {
        column->addSpacing(20);
        extra->setParent(page);
        column->addWidget(extra);
    }
    column->addStretch();
    // Gives way when the texts need the height.
    column->addSpacerItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Preferred));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addStretch();
    for (QPushButton *button : buttons) {
        button->setParent(page);
        row->addWidget(button);
    }
    row->addStretch();
    column->addLayout(row);
    return page;
}

} // namespace

TeamInviteView::TeamInviteView(QString token, std::function<void()> onDismiss,
    LanguageManager *languageManager, TeamService *teamService, CurrentUser currentUser, QWidget *parent)
    : QWidget(parent)
    , m_token(std::move(token))
    , m_onDismiss(std::move(onDismiss))
    , m_teamService(teamService ? teamService : TeamService::shared())
    , m_currentUser(std::move(currentUser))
{
    if (!m_currentUser)
        m_currentUser = [] { return AuthService::shared()->currentUser(); };
    setFixedSize(viewSize);
    setAutoFillBackground(true);
    const auto dismiss = [this] {
        if (m_onDismiss)
            m_onDismiss();
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 16);
    m_title = ScreenStyle::label(TextStyle::headline, this);
    QToolButton *closeButton
        = symbolButton(QStringLiteral("xmark.circle.fill"), 20, ScreenStyle::secondaryColor(), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QToolButton::clicked, this, dismiss);
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(closeButton);
    column->addLayout(header);
    column->addWidget(divider(this, Divider::sunken));

    m_loadingPage = new QWidget(this);
    auto *loading = new QVBoxLayout(m_loadingPage);
    loading->setSpacing(16);
    loading->addStretch();
    loading->addWidget(new BusyIndicator(m_loadingPage, 24), 0, Qt::AlignHCenter);
    m_loadingText = centred(TextStyle::body, true);
    m_loadingText->setParent(m_loadingPage);
    loading->addWidget(m_loadingText);
    loading->addStretch();

    m_invitedTo = centred(TextStyle::body, true);
    m_teamName = centred(TextStyle::title2, false, QFont::DemiBold);
    m_teamName->setObjectName(QStringLiteral("teamName"));
    m_invitedBy = centred(TextStyle::caption, true);
    m_sentTo = centred(TextStyle::caption, true);

    // The mismatch warning: a symbol beside a title and one line of detail.
    auto *mismatch = new QFrame;
    mismatch->setObjectName(QStringLiteral("mismatchWarning"));
    QColor tint = GlassStyle::orange();
    tint.setAlphaF(0.1);
    mismatch->setStyleSheet(QStringLiteral("QFrame#mismatchWarning { background: %1; border-radius: 8px; }")
                                .arg(tint.name(QColor::HexArgb)));
    auto *mismatchRow = new QHBoxLayout(mismatch);
    mismatchRow->setContentsMargins(12, 12, 12, 12);
    mismatchRow->setSpacing(8);
    auto *warningIcon = new QLabel(mismatch);
    warningIcon->setPixmap(
        glyphSymbol(QStringLiteral("exclamationmark.triangle.fill"), 16, GlassStyle::orange()));
    mismatchRow->addWidget(warningIcon, 0, Qt::AlignTop);
    auto *mismatchTexts = new QVBoxLayout;
    mismatchTexts->setSpacing(2);
    m_mismatchTitle = ScreenStyle::label(TextStyle::caption, mismatch);
    QFont medium = m_mismatchTitle->font();
    medium.setWeight(QFont::Medium);
    m_mismatchTitle->setFont(medium);
    m_mismatchText = ScreenStyle::label(TextStyle::caption2, mismatch, true);
    m_mismatchText->setWordWrap(true);
    m_mismatchTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_mismatchText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mismatchTexts->addWidget(m_mismatchTitle);
    mismatchTexts->addWidget(m_mismatchText);
    mismatchRow->addLayout(mismatchTexts, 1);
    m_mismatch = mismatch;

    m_decline = new QPushButton;
    m_decline->setObjectName(QStringLiteral("declineButton"));
    m_join = new QPushButton;
    m_join->setObjectName(QStringLiteral("joinButton"));
    m_join->setDefault(true);
    m_join->setMinimumWidth(80 + 16);
    m_joinBusy = new BusyIndicator(m_join, 16);
    m_joinBusy->hide();
    connect(m_decline, &QPushButton::clicked, this, dismiss);
    connect(m_join, &QPushButton::clicked, this, [this] {
        m_isJoining = true;
        m_errorMessage.reset();
        refresh();
        acceptInvite();
    });
    m_invitationPage = statePage(this, badge(ScreenStyle::accentColor(), QStringLiteral("person.3.fill"), 32),
        {m_invitedTo, m_teamName, m_invitedBy, m_sentTo}, m_mismatch, {m_decline, m_join});

    m_welcome = centred(TextStyle::title2, false, QFont::DemiBold);
    m_joined = centred(TextStyle::body, true);
    m_joined->setObjectName(QStringLiteral("joinedText"));
    m_done = new QPushButton;
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, dismiss);
    m_joinedPage = statePage(this, badge(GlassStyle::green(), QStringLiteral("checkmark.circle.fill"), 40),
        {m_welcome, m_joined}, nullptr, {m_done});

    m_unable = centred(TextStyle::headline, false, QFont::DemiBold);
    m_error = centred(TextStyle::body, true);
    m_error->setObjectName(QStringLiteral("failureText"));
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("closeFailedButton"));
    connect(m_close, &QPushButton::clicked, this, dismiss);
    m_failedPage
        = statePage(this, badge(GlassStyle::red(), QStringLiteral("exclamationmark.triangle.fill"), 36),
            {m_unable, m_error}, nullptr, {m_close});
    m_emptyPage = new QWidget(this);

    m_pages = new QStackedLayout;
    for (QWidget *page : {m_loadingPage, m_invitationPage, m_joinedPage, m_failedPage, m_emptyPage})
        m_pages->addWidget(page);
    column->addLayout(m_pages, 1);

    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
    refresh();
}

void TeamInviteView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the view is shown (not when its window is merely restored).
    if (event->spontaneous())
        return;
    m_isLoading = true;
    m_errorMessage.reset();
    refresh();
    loadInviteInfo();
}

TeamInviteView::State TeamInviteView::state() const
{
    if (m_isLoading)
        return State::loading;
    if (m_joinSuccess && m_joinedTeamName)
        return State::joined;
    if (m_errorMessage)
        return State::failed;
    if (m_inviteInfo)
        return State::invitation;
    return State::empty;
}

bool TeamInviteView::emailMismatch() const
{
    // Nobody is asked who is signed in before there is an invitation to compare.
    if (!m_inviteInfo)
        return false;
    return TeamJoining::emailMismatch(m_inviteInfo, m_currentUser());
}

QCoro::Task<> TeamInviteView::loadInviteInfo()
{
    QPointer<TeamInviteView> self(this);
    QPointer<TeamService> service = m_teamService;
    if (!service)
        co_return;
    std::optional<InviteInfo> info;
    std::exception_ptr error;
    try {
        info = co_await service->getInviteInfo(m_token);
    } catch (...) {
        error = std::current_exception();
    }
    // The window may have closed while the lookup ran.
    if (!self)
        co_return;
    if (info)
        m_inviteInfo = info;
    else
        m_errorMessage = TeamJoining::failureText(error, tr("Invalid or expired invite link"));
    m_isLoading = false;
    refresh();
}

QCoro::Task<> TeamInviteView::acceptInvite()
{
    QPointer<TeamInviteView> self(this);
    QPointer<TeamService> service = m_teamService;
    if (!service)
        co_return;
    std::optional<JoinResult> result;
    std::exception_ptr error;
    try {
        result = co_await service->joinTeam(m_token);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (result && result->success) {
        m_joinedTeamName = result->teamName;
        m_joinSuccess = true;
    } else if (result) {
        // The backend answered but did not add the user.
        m_errorMessage = tr("Failed to join team. Please try again.");
    } else {
        m_errorMessage = TeamJoining::failureText(error, tr("Failed to join team. Please try again."));
    }
    m_isJoining = false;
    refresh();
}

void TeamInviteView::refresh()
{
    switch (state()) {
    case State::loading:
        m_pages->setCurrentWidget(m_loadingPage);
        break;
    case State::joined:
        m_pages->setCurrentWidget(m_joinedPage);
        break;
    case State::failed:
        m_pages->setCurrentWidget(m_failedPage);
        break;
    case State::invitation:
        m_pages->setCurrentWidget(m_invitationPage);
        break;
    case State::empty:
        m_pages->setCurrentWidget(m_emptyPage);
        break;
    }
    const bool mismatch = emailMismatch();
    m_mismatch->setVisible(mismatch);
    // The window is too short at desktop text sizes for the badge, the
    // invitation and the warning together: the badge gives way.
    m_invitationPage->findChild<QLabel *>(QStringLiteral("badge"))->setVisible(!mismatch);
    if (QLayout *page = m_invitationPage->layout()) {
        for (int i = 0; i < page->count(); ++i) {
            QSpacerItem *spacer = page->itemAt(i)->spacerItem();
            if (spacer && spacer->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
                spacer->changeSize(0, mismatch ? 8 : 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
        page->invalidate();
    }
    m_join->setEnabled(!m_isJoining && !mismatch);
    m_joinBusy->setVisible(m_isJoining);
    m_joinBusy->move(
        (m_join->width() - m_joinBusy->width()) / 2, (m_join->height() - m_joinBusy->height()) / 2);
    retranslate();
    fitHeight(m_error, viewSize.width() - 40);
    fitHeight(m_mismatchText, viewSize.width() - 40 - 24 - 16 - 8);
    Q_EMIT stateChanged();
}

void TeamInviteView::retranslate()
{
    m_title->setText(tr("Team Invite"));
    m_loadingText->setText(tr("Loading invite..."));
    m_invitedTo->setText(tr("You're invited to join"));
    if (m_inviteInfo) {
        m_teamName->setText(m_inviteInfo->teamName);
        m_invitedBy->setText(tr("Invited by %1").arg(m_inviteInfo->inviterEmail));
        m_sentTo->setText(tr("Invite sent to: %1").arg(m_inviteInfo->invitedEmail));
        const AuthUserPtr user = m_currentUser();
        // The signed-in address as stored, in its own letter case.
        const QString signedInAs = user && !user->email.isEmpty() ? user->email : tr("unknown");
        m_mismatchTitle->setText(tr("Email mismatch"));
        m_mismatchText->setText(tr("You're signed in as %1. Sign in with %2 to join.")
                                    .arg(signedInAs, m_inviteInfo->invitedEmail));
    }
    m_decline->setText(tr("Decline"));
    m_join->setText(m_isJoining ? QString() : tr("Join Team"));
    m_welcome->setText(tr("Welcome to the team!"));
    m_joined->setText(tr("You've joined %1").arg(m_joinedTeamName.value_or(QString())));
    m_done->setText(tr("Done"));
    m_unable->setText(tr("Unable to join team"));
    m_error->setText(m_errorMessage.value_or(QString()));
    m_close->setText(tr("Close"));
}

} // namespace tovella

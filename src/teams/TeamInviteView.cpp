#include "TeamInviteView.h"

#include "model/AuthService.h"
#include "model/Errors.h"
#include "model/LanguageManager.h"
#include "ui/Divider.h"
#include "ui/Labels.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

namespace {

// A circle filled with the colour at 10 % opacity, a glyph in the colour on it.
QLabel *badge(QWidget *parent, const QColor &colour, QChar glyph, int glyphSize)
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
    QFont font = p.font();
    font.setPixelSize(glyphSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 80, 80), Qt::AlignCenter, QString(glyph));
    p.end();
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The invitation's texts are centred and wrap.
QLabel *textLabel(QWidget *parent, int pointSizeDelta, bool bold, bool secondary)
{
    auto *label = plainLabel(parent, pointSizeDelta, bold, secondary);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Flexible space, badge, texts, [extra], flexible space, buttons.
QWidget *statePage(QWidget *parent, QLabel *badgeLabel, const QList<QWidget *> &texts, QWidget *extra,
    const QList<QPushButton *> &buttons)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(20);
    column->addStretch();
    badgeLabel->setParent(page);
    column->addWidget(badgeLabel);
    auto *block = new QVBoxLayout;
    block->setSpacing(8);
    for (QWidget *text : texts) {
        text->setParent(page);
        block->addWidget(text);
    }
    column->addLayout(block);
    if (extra) {
        extra->setParent(page);
        column->addWidget(extra);
    }
    column->addStretch();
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

// Lower case, then spaces and tabs trimmed at both ends, then one Unicode form.
QString comparableEmail(const QString &email)
{
    QString text = email.toLower();
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.mid(start, end - start).normalized(QString::NormalizationForm_C);
}

// Until the team client is wired in, links can be opened but not followed.
class TeamsUnavailable : public DescribedError
{
public:
    QString description() const override
    {
        return QCoreApplication::translate(
            "TeamInviteView", "Joining a team is not available in this version.");
    }
};

} // namespace

TeamInviteView::Client &TeamInviteView::sharedClient()
{
    static Client client;
    return client;
}

TeamInviteView::TeamInviteView(QString token, std::function<void()> onDismiss,
    LanguageManager *languageManager, Client client, QWidget *parent)
    : QWidget(parent)
    , m_token(std::move(token))
    , m_onDismiss(std::move(onDismiss))
    , m_client(std::move(client))
{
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
    m_title = textLabel(this, 1, true, false);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAutoRaise(true);
    closeButton->setText(QString(QChar(0x2715)));
    connect(closeButton, &QToolButton::clicked, this, dismiss);
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(closeButton);
    column->addLayout(header);
    column->addWidget(divider(this, Divider::sunken));

    const QColor accent = palette().color(QPalette::Highlight);

    m_loadingPage = new QWidget(this);
    auto *loading = new QVBoxLayout(m_loadingPage);
    loading->setSpacing(16);
    loading->addStretch();
    auto *busy = new QProgressBar(m_loadingPage);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(120);
    loading->addWidget(busy, 0, Qt::AlignHCenter);
    m_loadingText = textLabel(m_loadingPage, 0, false, true);
    loading->addWidget(m_loadingText);
    loading->addStretch();

    m_invitedTo = textLabel(nullptr, 0, false, true);
    m_teamName = textLabel(nullptr, 4, true, false);
    m_invitedBy = textLabel(nullptr, -2, false, true);
    m_sentTo = textLabel(nullptr, -2, false, true);
    m_mismatch = textLabel(nullptr, -2, false, false);
    m_mismatch->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_mismatch->setStyleSheet(
        QStringLiteral("background: rgba(255,149,0,26); border-radius: 8px; padding: 12px;"));
    m_decline = new QPushButton;
    m_join = new QPushButton;
    m_join->setDefault(true);
    m_join->setMinimumWidth(80);
    connect(m_decline, &QPushButton::clicked, this, dismiss);
    connect(m_join, &QPushButton::clicked, this, [this] {
        m_isJoining = true;
        m_errorMessage.reset();
        refresh();
        acceptInvite();
    });
    m_invitationPage = statePage(this, badge(nullptr, accent, QChar(0x265F), 32),
        {m_invitedTo, m_teamName, m_invitedBy, m_sentTo}, m_mismatch, {m_decline, m_join});

    m_welcome = textLabel(nullptr, 4, true, false);
    m_joined = textLabel(nullptr, 0, false, true);
    m_done = new QPushButton;
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, dismiss);
    m_joinedPage = statePage(this, badge(nullptr, QColor(0x34, 0xc7, 0x59), QChar(0x2713), 40),
        {m_welcome, m_joined}, nullptr, {m_done});

    m_unable = textLabel(nullptr, 2, true, false);
    m_error = textLabel(nullptr, 0, false, true);
    m_close = new QPushButton;
    connect(m_close, &QPushButton::clicked, this, dismiss);
    m_failedPage = statePage(this, badge(nullptr, QColor(0xff, 0x3b, 0x30), QChar(0x26A0), 36),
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
    return State::invitation;
}

bool TeamInviteView::emailMismatch() const
{
    if (!m_inviteInfo)
        return false;
    const AuthUserPtr user = AuthService::shared()->currentUser();
    if (!user || user->email.isEmpty())
        return false;
    return comparableEmail(user->email) != comparableEmail(m_inviteInfo->invitedEmail);
}

QCoro::Task<> TeamInviteView::loadInviteInfo()
{
    QPointer<TeamInviteView> self(this);
    m_isLoading = true;
    m_errorMessage.reset();
    refresh();
    std::optional<InviteInfo> info;
    QString failure;
    try {
        if (!m_client.getInviteInfo)
            throw TeamsUnavailable();
        auto lookup = m_client.getInviteInfo(m_token);
        info = co_await std::move(lookup);
    } catch (const DescribedError &error) {
        failure = error.description();
    } catch (const std::exception &) {
        failure = tr("Invalid or expired invite link");
    }
    if (!self)
        co_return;
    if (info)
        m_inviteInfo = info;
    else
        m_errorMessage = failure;
    m_isLoading = false;
    refresh();
}

QCoro::Task<> TeamInviteView::acceptInvite()
{
    QPointer<TeamInviteView> self(this);
    std::optional<QString> teamName;
    QString failure;
    try {
        if (!m_client.joinTeam)
            throw TeamsUnavailable();
        auto join = m_client.joinTeam(m_token);
        teamName = co_await std::move(join);
    } catch (const DescribedError &error) {
        failure = error.description();
    } catch (const std::exception &) {
        failure = tr("Failed to join team. Please try again.");
    }
    if (!self)
        co_return;
    if (teamName) {
        m_joinedTeamName = teamName;
        m_joinSuccess = true;
    } else {
        m_errorMessage = failure;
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
        m_pages->setCurrentWidget(m_inviteInfo ? m_invitationPage : m_emptyPage);
        break;
    }
    m_mismatch->setVisible(emailMismatch());
    m_join->setEnabled(!m_isJoining && !emailMismatch());
    retranslate();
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
        const AuthUserPtr user = AuthService::shared()->currentUser();
        const QString signedInAs = user && !user->email.isEmpty() ? user->email : tr("unknown");
        m_mismatch->setText(tr("Email mismatch") + u'\n'
            + tr("You're signed in as %1. Sign in with %2 to join.")
                  .arg(signedInAs, m_inviteInfo->invitedEmail));
    }
    m_decline->setText(tr("Decline"));
    m_join->setText(m_isJoining ? QStringLiteral("…") : tr("Join Team"));
    m_welcome->setText(tr("Welcome to the team!"));
    m_joined->setText(tr("You've joined %1").arg(m_joinedTeamName.value_or(QString())));
    m_done->setText(tr("Done"));
    m_unable->setText(tr("Unable to join team"));
    m_error->setText(m_errorMessage.value_or(QString()));
    m_close->setText(tr("Close"));
}

} // namespace tovella

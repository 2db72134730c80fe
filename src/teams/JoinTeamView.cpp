#include "JoinTeamView.h"

#include "model/LanguageManager.h"
#include "platform/DescribedError.h"
#include "teams/TeamJoining.h"
#include "teams/TeamService.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"

#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>

namespace tovella {

JoinTeamView::JoinTeamView(std::function<void()> onJoined, std::function<void()> onCancel,
    LanguageManager *languageManager, TeamService *teamService, QWidget *parent)
    : QWidget(parent)
    , m_onJoined(std::move(onJoined))
    , m_onCancel(std::move(onCancel))
    , m_teamService(teamService ? teamService : TeamService::shared())
{
    using ScreenStyle::TextStyle;
    setFixedSize(viewSize);
    setAutoFillBackground(true);

    // Items 20 apart; the flexible space before the buttons adds none of its own.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);

    auto *icon = new QLabel(this);
    // Blue at the top left to purple at the bottom right.
    icon->setPixmap(GlassStyle::gradientSymbol(QStringLiteral("person.badge.plus"), 48, {0, 0}, {1, 1},
        {GlassStyle::blue(), GlassStyle::purple()}, icon->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(20);

    m_title = ScreenStyle::label(TextStyle::title2, this);
    QFont semibold = m_title->font();
    semibold.setWeight(QFont::DemiBold);
    m_title->setFont(semibold);
    column->addWidget(m_title);
    column->addSpacing(20);

    m_subtitle = ScreenStyle::label(TextStyle::body, this, true);
    m_subtitle->setContentsMargins(24, 0, 24, 0);
    column->addWidget(m_subtitle);
    column->addSpacing(20);

    const auto leading = [](QLabel *label) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    auto *form = new QVBoxLayout;
    form->setContentsMargins(24, 0, 24, 0);
    form->setSpacing(8);
    m_fieldLabel = leading(ScreenStyle::label(TextStyle::caption, this, true));
    form->addWidget(m_fieldLabel);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("tokenField"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(font().pointSizeF());
    m_field->setFont(mono);
    form->addWidget(m_field);
    m_error = leading(ScreenStyle::errorLabel(this));
    form->addWidget(m_error);
    m_invitation = new QWidget(this);
    auto *invitation = new QVBoxLayout(m_invitation);
    invitation->setContentsMargins(0, 4, 0, 0);
    invitation->setSpacing(4);
    m_teamLine = leading(ScreenStyle::label(TextStyle::caption, m_invitation, true));
    m_teamLine->setObjectName(QStringLiteral("teamLine"));
    m_inviterLine = leading(ScreenStyle::label(TextStyle::caption, m_invitation, true));
    m_inviterLine->setObjectName(QStringLiteral("inviterLine"));
    invitation->addWidget(m_teamLine);
    invitation->addWidget(m_inviterLine);
    form->addWidget(m_invitation);
    column->addLayout(form);

    column->addStretch(1);
    column->addSpacing(20);

    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->setSpacing(12);
    m_join = new ActionButton(this);
    m_join->setObjectName(QStringLiteral("joinButton"));
    m_join->setFixedHeight(40);
    m_join->setFont(ScreenStyle::systemFont(13, QFont::DemiBold));
    m_cancel = ScreenStyle::linkButton(this, TextStyle::body, false, true);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // Keyboard focus skips both buttons, and Return in the field presses neither.
    for (QPushButton *button : {static_cast<QPushButton *>(m_join), m_cancel}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(m_join);
    buttons->addWidget(m_cancel, 0, Qt::AlignHCenter);
    column->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_inviteToken = text;
        lookUpInvite(text);
    });
    connect(m_join, &QPushButton::clicked, this, &JoinTeamView::joinTeam);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });

    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
    refresh();
}

QCoro::Task<> JoinTeamView::lookUpInvite(QString newText)
{
    // Every edit clears the last failure and the invitation shown.
    m_errorMessage.reset();
    m_teamInfo.reset();
    refresh();
    const QString token = TeamJoining::normalizedToken(newText);
    if (!TeamJoining::worthLookingUp(token) || !m_teamService)
        co_return;

    QPointer<JoinTeamView> self(this);
    std::optional<InviteInfo> info;
    try {
        info = co_await m_teamService->getInviteInfo(token);
    } catch (...) {
        // A lookup is only a preview: its failures are silent.
    }
    // Lookups run side by side: an answer for text no longer in the field is stale.
    if (!info || !self || TeamJoining::normalizedToken(self->m_inviteToken) != token)
        co_return;
    m_teamInfo = info;
    refresh();
}

void JoinTeamView::joinTeam()
{
    runJoin();
}

QCoro::Task<> JoinTeamView::runJoin()
{
    const QString token = TeamJoining::normalizedToken(m_inviteToken);
    if (token.isEmpty() || !m_teamService)
        co_return;
    m_isLoading = true;
    m_errorMessage.reset();
    refresh();

    QPointer<JoinTeamView> self(this);
    // The presenter's callback outlives the sheet: a join that succeeds after
    // Cancel still reaches it.
    const std::function<void()> onJoined = m_onJoined;
    std::optional<JoinResult> result;
    std::exception_ptr error;
    try {
        result = co_await m_teamService->joinTeam(token);
    } catch (...) {
        error = std::current_exception();
    }

    const bool joined = result && result->success;
    if (self) {
        m_isLoading = false;
        if (!joined) {
            if (result) // the backend answered, but refused
                m_errorMessage = tr("Failed to join team. Please try again.");
            else
                m_errorMessage = TeamJoining::failureText(
                    error, tr("Failed to join team: %1").arg(describeError(error)));
        }
        refresh();
    }
    if (joined && onJoined)
        onJoined();
}

void JoinTeamView::refresh()
{
    m_join->setValid(!m_inviteToken.isEmpty());
    m_join->setBusy(m_isLoading);
    ScreenStyle::showError(m_error, m_errorMessage);
    m_invitation->setVisible(m_teamInfo.has_value());
    retranslate();
    Q_EMIT stateChanged();
}

void JoinTeamView::retranslate()
{
    m_title->setText(tr("Join a Team"));
    m_subtitle->setText(tr("Enter the invite token from your team invitation."));
    m_fieldLabel->setText(tr("Invite Token"));
    m_field->setPlaceholderText(tr("Paste your invite token here"));
    if (m_teamInfo) {
        m_teamLine->setText(tr("Team: %1").arg(m_teamInfo->teamName));
        m_inviterLine->setText(tr("Invited by: %1").arg(m_teamInfo->inviterEmail));
    }
    m_join->setText(tr("Join Team"));
    m_cancel->setText(tr("Cancel"));
}

} // namespace tovella

#pragma once

#include "teams/TeamRecords.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace tovella {

class LanguageManager;

// The content of the "Team Invite" window: looks the invitation up, shows it,
// and lets the signed-in user join. Failures are shown inside the view; every
// control that ends the flow calls onDismiss.
class TeamInviteView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize viewSize {360, 320};

    // The team backend's two calls the view needs. joinTeam answers the team's name.
    struct Client
    {
        std::function<QCoro::Task<InviteInfo>(QString token)> getInviteInfo;
        std::function<QCoro::Task<QString>(QString token)> joinTeam;
    };
    // The client of the running application (none until teams can be reached).
    static Client &sharedClient();

    enum class State { loading, invitation, joined, failed };

    TeamInviteView(QString token, std::function<void()> onDismiss, LanguageManager *languageManager,
        Client client = sharedClient(), QWidget *parent = nullptr);

    QString token() const { return m_token; }
    State state() const;
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool emailMismatch() const;

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> loadInviteInfo();
    QCoro::Task<> acceptInvite();
    void refresh();
    void retranslate();

    QString m_token;
    std::function<void()> m_onDismiss;
    Client m_client;
    std::optional<InviteInfo> m_inviteInfo;
    bool m_isLoading = true;
    bool m_isJoining = false;
    std::optional<QString> m_errorMessage;
    bool m_joinSuccess = false;
    std::optional<QString> m_joinedTeamName;

    QLabel *m_title = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_invitationPage = nullptr;
    QWidget *m_joinedPage = nullptr;
    QWidget *m_failedPage = nullptr;
    QWidget *m_emptyPage = nullptr;
    QLabel *m_loadingText = nullptr;
    QLabel *m_invitedTo = nullptr;
    QLabel *m_teamName = nullptr;
    QLabel *m_invitedBy = nullptr;
    QLabel *m_sentTo = nullptr;
    QLabel *m_mismatch = nullptr;
    QPushButton *m_decline = nullptr;
    QPushButton *m_join = nullptr;
    QLabel *m_welcome = nullptr;
    QLabel *m_joined = nullptr;
    QPushButton *m_done = nullptr;
    QLabel *m_unable = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace tovella

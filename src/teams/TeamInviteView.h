#pragma once

#include "platform/AuthClient.h"
#include "teams/TeamRecords.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace tovella {

class BusyIndicator;
class LanguageManager;
class TeamService;

// The content of the "Team Invite" window that an invitation link opens:
// looks the invitation up without signing in, shows it, warns when the
// signed-in address is not the invited one, and joins. Failures are shown
// inside the view; every control that ends the flow calls onDismiss.
class TeamInviteView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize viewSize {360, 320};

    // Who is signed in now; none when nobody is.
    using CurrentUser = std::function<AuthUserPtr()>;

    enum class State { loading, invitation, joined, failed, empty };

    // token is sent exactly as the link carried it. Without a service or a
    // current-user source, the application's shared ones are used.
    TeamInviteView(QString token, std::function<void()> onDismiss, LanguageManager *languageManager,
        TeamService *teamService = nullptr, CurrentUser currentUser = {}, QWidget *parent = nullptr);

    QString token() const { return m_token; }
    State state() const;
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool isJoining() const { return m_isJoining; }
    bool emailMismatch() const;

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadInviteInfo();
    QCoro::Task<> acceptInvite();
    void refresh();
    void retranslate();

    QString m_token;
    std::function<void()> m_onDismiss;
    QPointer<TeamService> m_teamService;
    CurrentUser m_currentUser;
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
    QWidget *m_mismatch = nullptr;
    QLabel *m_mismatchTitle = nullptr;
    QLabel *m_mismatchText = nullptr;
    QPushButton *m_decline = nullptr;
    QPushButton *m_join = nullptr;
    BusyIndicator *m_joinBusy = nullptr;
    QLabel *m_welcome = nullptr;
    QLabel *m_joined = nullptr;
    QPushButton *m_done = nullptr;
    QLabel *m_unable = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace tovella

#pragma once

#include "teams/TeamRecords.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tovella {

class ActionButton;
class LanguageManager;
class TeamService;

// The sheet in which a signed-in user joins a team by pasting an invitation
// token. While the user types, the invitation is looked up and its team and
// sender shown; Join Team sends the token. The sheet never closes itself: the
// presenter does so in onJoined and onCancel.
class JoinTeamView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize viewSize {360, 400};

    // onJoined runs once after a successful join, even when the sheet was
    // cancelled and closed while the join ran; onCancel is the Cancel button.
    JoinTeamView(std::function<void()> onJoined, std::function<void()> onCancel,
        LanguageManager *languageManager, TeamService *teamService = nullptr, QWidget *parent = nullptr);

    QString inviteToken() const { return m_inviteToken; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<InviteInfo> teamInfo() const { return m_teamInfo; }

    // The Join Team button's action.
    void joinTeam();

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> lookUpInvite(QString newText);
    QCoro::Task<> runJoin();
    void refresh();
    void retranslate();

    std::function<void()> m_onJoined;
    std::function<void()> m_onCancel;
    QPointer<TeamService> m_teamService;
    QString m_inviteToken;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<InviteInfo> m_teamInfo;

    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_fieldLabel = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_invitation = nullptr;
    QLabel *m_teamLine = nullptr;
    QLabel *m_inviterLine = nullptr;
    ActionButton *m_join = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tovella

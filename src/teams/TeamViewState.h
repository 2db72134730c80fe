#pragma once

#include "teams/TeamRecords.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tovella {

class Clock;
class TeamService;

// What the team management screen shows and does, without any widget: the
// team, its members and invitations as last loaded, the name editor, the
// pending removal and the invite sheet's fields, and the requests that change
// them. Every request runs in a task of its own that nothing cancels; an
// answer that arrives after the screen (and with it this state) is gone is
// dropped.
class TeamViewState : public QObject
{
    Q_OBJECT
public:
    // Which of the four screens the content is, in the order they are tested.
    enum class Content { loading, failed, team, noTeam };

    // The action menu of a member's row.
    enum class MemberMenu {
        none,
        owner, // Make Admin, Make Member, Remove
        admin, // Remove only
    };

    explicit TeamViewState(TeamService *teamService, Clock *clock = nullptr, QObject *parent = nullptr);

    const std::optional<TeamInfo> &teamInfo() const { return m_teamInfo; }
    const QList<TeamMember> &members() const { return m_members; }
    const QList<TeamInvite> &invites() const { return m_invites; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    Content content() const;
    // Whether the viewer manages the team (owner or administrator).
    bool isManager() const;
    bool isOwner() const;

    // Loading: starts a load of team, members and (for managers) invitations
    // one after another and returns at once.
    void loadTeamData();

    // The team name editor (owner only).
    bool isEditingName() const { return m_isEditingName; }
    QString editedName() const { return m_editedName; }
    bool isSavingName() const { return m_isSavingName; }
    void startEditingName();
    void cancelEditingName();
    // The field's text; the save button is enabled while it is not empty.
    void setEditedName(const QString &name);
    bool canSaveName() const { return !m_editedName.isEmpty(); }
    void saveTeamName();

    // Members.
    const std::optional<TeamMember> &memberToRemove() const { return m_memberToRemove; }
    bool showRemoveMemberConfirm() const { return m_showRemoveMemberConfirm; }
    void requestRemoveMember(const TeamMember &member);
    // The alert's two buttons.
    void confirmRemoveMember();
    void cancelRemoveMember();
    void changeRole(const TeamMember &member, const QString &role);
    // The owner card of a plain member's view: the first member whose role is "owner".
    std::optional<TeamMember> teamOwner() const;

    // Invitations.
    QList<TeamInvite> pendingInvites() const { return pendingOf(m_invites); }
    bool canInvite() const { return m_teamInfo && inviteAllowed(*m_teamInfo); }
    bool showInviteSheet() const { return m_showInviteSheet; }
    QString inviteEmail() const { return m_inviteEmail; }
    bool isInviting() const { return m_isInviting; }
    const std::optional<QString> &inviteError() const { return m_inviteError; }
    // The Invite button: opens the sheet as it was last left.
    void openInviteSheet();
    // Cancel or Escape: closes the sheet and forgets its text and error, but
    // lets a send under way finish.
    void cancelInviteSheet();
    void setInviteEmail(const QString &email);
    bool canSendInvite() const { return !m_inviteEmail.isEmpty() && !m_isInviting; }
    void sendInvite();
    void revokeInvite(const QString &inviteId);
    // "Expires ..." of an invitation, relative to now in the system's locale.
    QString expiryText(const QString &expiresAt) const;

    // The rules, on their own.

    static MemberMenu menuFor(const QString &viewerRole, const QString &rowRole);
    // Inviting stops once used seats and pending invitations fill the team.
    static bool inviteAllowed(const TeamInfo &team);
    static QList<TeamInvite> pendingOf(const QList<TeamInvite> &invites);
    // The name a member is shown by: the display name, else the address.
    static QString shownName(const TeamMember &member);
    // An internet date-time (RFC 3339: date, "T", time with optional
    // fractions, "Z" or an offset with a colon); nothing for any other text.
    static std::optional<QDateTime> parseInternetDateTime(const QString &text);
    // The parsed date relative to now in the locale's abbreviated style
    // ("in 3 days", "in 5 hr."); an unparsable text unchanged.
    static QString expiryText(const QString &expiresAt, const QDateTime &now, const QLocale &locale);

Q_SIGNALS:
    // Anything the screen shows changed (not the name field's own typing).
    void changed();
    // The invite sheet's content changed.
    void inviteSheetChanged();

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runSaveName(QString name);
    QCoro::Task<> runRemove(TeamMember member);
    QCoro::Task<> runChangeRole(TeamMember member, QString role);
    QCoro::Task<> runSendInvite(QString email);
    QCoro::Task<> runRevoke(QString inviteId);
    void handleLoadError(const std::exception_ptr &error);

    QPointer<TeamService> m_teamService;
    Clock *m_clock;

    std::optional<TeamInfo> m_teamInfo;
    QList<TeamMember> m_members;
    QList<TeamInvite> m_invites;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    bool m_showInviteSheet = false;
    QString m_inviteEmail;
    bool m_isInviting = false;
    std::optional<QString> m_inviteError;
    std::optional<TeamMember> m_memberToRemove;
    bool m_showRemoveMemberConfirm = false;
    bool m_isEditingName = false;
    QString m_editedName;
    bool m_isSavingName = false;
};

} // namespace tovella

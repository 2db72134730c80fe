#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The records the backend's team API answers with. Each decodes strictly from
// a JSON object whose keys equal the field names: a required key that is
// missing, null or of another JSON type fails the whole decode with
// JsonDecodeError; unknown keys are ignored. Dates stay the text the backend
// sent. toJson() writes the same keys, optional ones only when present.
namespace tovella {

// The role strings, compared exactly: "Owner" is none of them.
namespace TeamRole {
inline constexpr char owner[] = "owner";
inline constexpr char admin[] = "admin";
inline constexpr char member[] = "member";
} // namespace TeamRole

// The signed-in user's team as the user sees it; role is the user's own.
struct TeamInfo
{
    QString id;
    QString name;
    qint64 seats = 0;
    qint64 usedSeats = 0;
    qint64 pendingInvites = 0;
    QString role;
    std::optional<QString> createdAt;

    static TeamInfo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const TeamInfo &) const = default;
};

// One member; identified by userId.
struct TeamMember
{
    QString userId;
    QString email;
    QString displayName;
    QString role;
    std::optional<qint64> monthlyRequests;
    std::optional<QString> joinedAt;

    static TeamMember fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const TeamMember &) const = default;
};

// One invitation the team sent; identified by id. Only "pending" ones are open.
struct TeamInvite
{
    QString id;
    QString email;
    QString status;
    std::optional<QString> invitedBy;
    std::optional<QString> inviteLink;
    std::optional<QString> createdAt;
    std::optional<QString> expiresAt;

    static TeamInvite fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const TeamInvite &) const = default;
};

// The public details of an invitation token.
struct InviteInfo
{
    QString teamName;
    QString inviterEmail;
    QString invitedEmail;
    std::optional<QString> expiresAt;

    static InviteInfo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const InviteInfo &) const = default;
};

// The answer to sending an invitation.
struct InviteResult
{
    bool success = false;
    QString inviteId;
    QString inviteLink;
    QString expiresAt;

    static InviteResult fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const InviteResult &) const = default;
};

// The answer to joining a team.
struct JoinResult
{
    bool success = false;
    QString teamId;
    QString teamName;
    QString role;

    static JoinResult fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const JoinResult &) const = default;
};

// The answer to changing a member's role.
struct ChangeRoleResult
{
    bool success = false;
    QString role;
    QString message;

    static ChangeRoleResult fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ChangeRoleResult &) const = default;
};

// The envelopes of the two lists; the client hands out the lists alone.
struct MembersResponse
{
    QList<TeamMember> members;
    static MembersResponse fromJson(const QJsonObject &object);
};

struct InvitesResponse
{
    QList<TeamInvite> invites;
    static InvitesResponse fromJson(const QJsonObject &object);
};

} // namespace tovella

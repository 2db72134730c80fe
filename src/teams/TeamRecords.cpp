/*
 * Converts the team API's records between JSON objects and structs. Each fromJson() fills a fresh
 * record key by key, and the first bad key throws, so a caller never receives a half-filled
 * record. Each toJson() is the counterpart and leaves out absent optional values, which keeps "not
 * sent" distinct from empty or zero. The two list envelopes are only read, never written. Counts
 * pass through the local helpers, which add a sign check to the plain integer reading.
 */
#include "TeamRecords.h"

#include "model/StrictJson.h"

#include <QJsonArray>

namespace tovella {

using namespace json;

namespace {

// A count of seats, invitations or requests: a negative number is no count,
// and the record that carries one does not decode.
std::optional<qint64> optionalCount(const QJsonObject &o, const QString &key)
{
    // An absent count passes through as an empty optional. Of the values that are present, 0 is
    // accepted and -1 fails.
    const std::optional<qint64> value = optionalInteger(o, key);
    if (value && *value < 0)
        fail(key, "is a negative count");
    return value;
}

// Builds on optionalCount(), so a negative number is reported as negative and only an absent one
// as missing.
qint64 requiredCount(const QJsonObject &o, const QString &key)
{
    const std::optional<qint64> value = optionalCount(o, key);
    // This depends on fail() throwing; if it returned, the line below would dereference an empty
    // optional.
    if (!value)
        fail(key, "is missing");
    return *value;
}

} // namespace

TeamInfo TeamInfo::fromJson(const QJsonObject &o)
{
    TeamInfo r;
    r.id = requiredString(o, QStringLiteral("id"));
    r.name = requiredString(o, QStringLiteral("name"));
    // The three counts are checked one at a time and not against each other: 5 seats with 7 used
    // still decodes.
    r.seats = requiredCount(o, QStringLiteral("seats"));
    r.usedSeats = requiredCount(o, QStringLiteral("usedSeats"));
    r.pendingInvites = requiredCount(o, QStringLiteral("pendingInvites"));
    // The role is kept as sent and not checked against TeamRole, so an unknown role decodes and is
    // left to the code that compares it.
    r.role = requiredString(o, QStringLiteral("role"));
    r.createdAt = optionalString(o, QStringLiteral("createdAt"));
    return r;
}

QJsonObject TeamInfo::toJson() const
{
    // Required fields are written even when empty or zero, because fromJson() would reject an
    // object without their keys.
    QJsonObject o {{QStringLiteral("id"), id}, {QStringLiteral("name"), name},
        {QStringLiteral("seats"), seats}, {QStringLiteral("usedSeats"), usedSeats},
        {QStringLiteral("pendingInvites"), pendingInvites}, {QStringLiteral("role"), role}};
    putOptional(o, QStringLiteral("createdAt"), createdAt);
    return o;
}

// A member with no monthlyRequests is valid and differs from one with 0: the members section shows
// no count for the first and a zero for the second.
TeamMember TeamMember::fromJson(const QJsonObject &o)
{
    TeamMember r;
    r.userId = requiredString(o, QStringLiteral("userId"));
    r.email = requiredString(o, QStringLiteral("email"));
    r.displayName = requiredString(o, QStringLiteral("displayName"));
    r.role = requiredString(o, QStringLiteral("role"));
    r.monthlyRequests = optionalCount(o, QStringLiteral("monthlyRequests"));
    r.joinedAt = optionalString(o, QStringLiteral("joinedAt"));
    return r;
}

QJsonObject TeamMember::toJson() const
{
    QJsonObject o {{QStringLiteral("userId"), userId}, {QStringLiteral("email"), email},
        {QStringLiteral("displayName"), displayName}, {QStringLiteral("role"), role}};
    // Writing 0 in place of an absent count would turn "unknown" into "no requests" when the
    // record is read back.
    putOptional(o, QStringLiteral("monthlyRequests"), monthlyRequests);
    putOptional(o, QStringLiteral("joinedAt"), joinedAt);
    return o;
}

TeamInvite TeamInvite::fromJson(const QJsonObject &o)
{
    TeamInvite r;
    r.id = requiredString(o, QStringLiteral("id"));
    r.email = requiredString(o, QStringLiteral("email"));
    // Any status text decodes, so a list of invitations can hold ones that are not pending, and
    // readers have to filter by this field.
    r.status = requiredString(o, QStringLiteral("status"));
    r.invitedBy = optionalString(o, QStringLiteral("invitedBy"));
    r.inviteLink = optionalString(o, QStringLiteral("inviteLink"));
    r.createdAt = optionalString(o, QStringLiteral("createdAt"));
    r.expiresAt = optionalString(o, QStringLiteral("expiresAt"));
    return r;
}

QJsonObject TeamInvite::toJson() const
{
    QJsonObject o {
        {QStringLiteral("id"), id}, {QStringLiteral("email"), email}, {QStringLiteral("status"), status}};
    putOptional(o, QStringLiteral("invitedBy"), invitedBy);
    putOptional(o, QStringLiteral("inviteLink"), inviteLink);
    putOptional(o, QStringLiteral("createdAt"), createdAt);
    putOptional(o, QStringLiteral("expiresAt"), expiresAt);
    return o;
}

// The invited address is required because TeamJoining::emailMismatch() compares the signed-in
// account with it. The expiry is optional and its absence does not fail the decode.
InviteInfo InviteInfo::fromJson(const QJsonObject &o)
{
    InviteInfo r;
    r.teamName = requiredString(o, QStringLiteral("teamName"));
    r.inviterEmail = requiredString(o, QStringLiteral("inviterEmail"));
    r.invitedEmail = requiredString(o, QStringLiteral("invitedEmail"));
    r.expiresAt = optionalString(o, QStringLiteral("expiresAt"));
    return r;
}

QJsonObject InviteInfo::toJson() const
{
    QJsonObject o {{QStringLiteral("teamName"), teamName}, {QStringLiteral("inviterEmail"), inviterEmail},
        {QStringLiteral("invitedEmail"), invitedEmail}};
    putOptional(o, QStringLiteral("expiresAt"), expiresAt);
    return o;
}

// Unlike in TeamInvite, the link and the expiry are required here, so an answer without either
// fails even when success is true.
InviteResult InviteResult::fromJson(const QJsonObject &o)
{
    InviteResult r;
    r.success = requiredBool(o, QStringLiteral("success"));
    r.inviteId = requiredString(o, QStringLiteral("inviteId"));
    r.inviteLink = requiredString(o, QStringLiteral("inviteLink"));
    r.expiresAt = requiredString(o, QStringLiteral("expiresAt"));
    return r;
}

QJsonObject InviteResult::toJson() const
{
    return {{QStringLiteral("success"), success}, {QStringLiteral("inviteId"), inviteId},
        {QStringLiteral("inviteLink"), inviteLink}, {QStringLiteral("expiresAt"), expiresAt}};
}

// A false success is a valid record and does not throw, so a caller that cares has to test the
// field itself.
JoinResult JoinResult::fromJson(const QJsonObject &o)
{
    JoinResult r;
    r.success = requiredBool(o, QStringLiteral("success"));
    r.teamId = requiredString(o, QStringLiteral("teamId"));
    r.teamName = requiredString(o, QStringLiteral("teamName"));
    r.role = requiredString(o, QStringLiteral("role"));
    return r;
}

QJsonObject JoinResult::toJson() const
{
    return {{QStringLiteral("success"), success}, {QStringLiteral("teamId"), teamId},
        {QStringLiteral("teamName"), teamName}, {QStringLiteral("role"), role}};
}

ChangeRoleResult ChangeRoleResult::fromJson(const QJsonObject &o)
{
    ChangeRoleResult r;
    r.success = requiredBool(o, QStringLiteral("success"));
    // This is the role as the answer states it; it is not compared with the role that was asked
    // for.
    r.role = requiredString(o, QStringLiteral("role"));
    r.message = requiredString(o, QStringLiteral("message"));
    return r;
}

QJsonObject ChangeRoleResult::toJson() const
{
    return {{QStringLiteral("success"), success}, {QStringLiteral("role"), role},
        {QStringLiteral("message"), message}};
}

MembersResponse MembersResponse::fromJson(const QJsonObject &o)
{
    // The list must be there: an object without "members" is a failure and not a team with no
    // members.
    return {requiredList<TeamMember>(o, QStringLiteral("members"))};
}

InvitesResponse InvitesResponse::fromJson(const QJsonObject &o)
{
    // As with members, a missing "invites" key fails, while an empty array gives an empty list.
    return {requiredList<TeamInvite>(o, QStringLiteral("invites"))};
}

} // namespace tovella

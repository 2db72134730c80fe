#pragma once

#include "platform/AuthClient.h"
#include "teams/TeamRecords.h"

#include <QString>
#include <QStringView>

#include <exception>
#include <optional>

// The rules the two ways of joining a team share: how a pasted token is
// read, when it is worth looking up, and when the signed-in account is not
// the one the invitation went to.
namespace tovella::TeamJoining {

// A token needs this many user-perceived characters before it is looked up.
inline constexpr qsizetype lookupMinimumLength = 20;

// The pasted text without spaces and tabs at either end; line breaks and
// everything inside stay.
QString normalizedToken(QStringView text);

// Whether the normalised text is long enough to be looked up.
bool worthLookingUp(QStringView normalizedToken);

// An address as compared for the mismatch: lower case, spaces and tabs
// trimmed at both ends, composed (NFC).
QString comparableEmail(QStringView email);

// True when both the invitation and a signed-in address are known and they
// differ. Nobody signed in, or an account without an address, is no mismatch.
bool emailMismatch(const std::optional<InviteInfo> &invite, const AuthUserPtr &user);

// The text a failed request shows: an APIError's description, else the
// fallback (which the caller has translated).
QString failureText(const std::exception_ptr &error, const QString &fallback);

} // namespace tovella::TeamJoining

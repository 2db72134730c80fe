/*
 * Turns the JSON answers of the verification calls into records, key by key. The answers to
 * sending and checking a code may lack any key, which leaves that field without a value, so
 * callers must tell an absent flag from a false one. The status answer insists on its single flag.
 */
#include "AccountRecords.h"

#include "model/Errors.h"
#include "model/StrictJson.h"

namespace tovella {

using namespace json;

VerificationResponse VerificationResponse::fromJson(const QJsonObject &o)
{
    VerificationResponse r;
    r.sent = optionalBool(o, QStringLiteral("sent"));
    r.alreadyVerified = optionalBool(o, QStringLiteral("alreadyVerified"));
    r.email = optionalString(o, QStringLiteral("email"));
    r.error = optionalString(o, QStringLiteral("error"));
    r.waitSeconds = optionalInteger(o, QStringLiteral("waitSeconds"));
    return r;
}

VerifyCodeResponse VerifyCodeResponse::fromJson(const QJsonObject &o)
{
    VerifyCodeResponse r;
    r.verified = optionalBool(o, QStringLiteral("verified"));
    r.error = optionalString(o, QStringLiteral("error"));
    r.expired = optionalBool(o, QStringLiteral("expired"));
    r.tooManyAttempts = optionalBool(o, QStringLiteral("tooManyAttempts"));
    r.invalid = optionalBool(o, QStringLiteral("invalid"));
    r.remainingAttempts = optionalInteger(o, QStringLiteral("remainingAttempts"));
    return r;
}

VerificationStatusResponse VerificationStatusResponse::fromJson(const QJsonObject &o)
{
    // For {} a default of false would pass for an unverified account, so a missing key is an
    // error. The dereference below relies on fail() not returning.
    const auto verified = optionalBool(o, QStringLiteral("emailVerified"));
    if (!verified)
        fail(QStringLiteral("emailVerified"), "is missing");
    return VerificationStatusResponse {*verified};
}

} // namespace tovella

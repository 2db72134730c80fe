#include "AccountRecords.h"

#include "model/Errors.h"

#include <cmath>

namespace tovella {

namespace {

// The same strict rules as the other records: a missing or null optional key
// leaves the field absent, a value of another type fails the whole decode.
[[noreturn]] void fail(const QString &key, const char *what)
{
    throw JsonDecodeError(QStringLiteral("\"%1\" %2").arg(key, QLatin1String(what)));
}

bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}

std::optional<bool> optionalBool(const QJsonObject &o, const char *name)
{
    const QString key = QLatin1String(name);
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isBool())
        fail(key, "is not a boolean");
    return v.toBool();
}

std::optional<QString> optionalString(const QJsonObject &o, const char *name)
{
    const QString key = QLatin1String(name);
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        fail(key, "is not a string");
    return v.toString();
}

std::optional<qint64> optionalInteger(const QJsonObject &o, const char *name)
{
    const QString key = QLatin1String(name);
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    const double d = v.toDouble();
    if (!v.isDouble() || std::trunc(d) != d || std::abs(d) > 9.0e15)
        fail(key, "is not an integer");
    return qint64(d);
}

} // namespace

VerificationResponse VerificationResponse::fromJson(const QJsonObject &o)
{
    VerificationResponse r;
    r.sent = optionalBool(o, "sent");
    r.alreadyVerified = optionalBool(o, "alreadyVerified");
    r.email = optionalString(o, "email");
    r.error = optionalString(o, "error");
    r.waitSeconds = optionalInteger(o, "waitSeconds");
    return r;
}

VerifyCodeResponse VerifyCodeResponse::fromJson(const QJsonObject &o)
{
    VerifyCodeResponse r;
    r.verified = optionalBool(o, "verified");
    r.error = optionalString(o, "error");
    r.expired = optionalBool(o, "expired");
    r.tooManyAttempts = optionalBool(o, "tooManyAttempts");
    r.invalid = optionalBool(o, "invalid");
    r.remainingAttempts = optionalInteger(o, "remainingAttempts");
    return r;
}

VerificationStatusResponse VerificationStatusResponse::fromJson(const QJsonObject &o)
{
    const auto verified = optionalBool(o, "emailVerified");
    if (!verified)
        fail(QStringLiteral("emailVerified"), "is missing");
    return VerificationStatusResponse {*verified};
}

} // namespace tovella

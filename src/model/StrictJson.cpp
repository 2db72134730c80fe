/*
 * Reads typed members out of a JSON object without converting between types. A missing member and
 * an explicit null count as the same: optional readers return nothing, required ones throw. A
 * member of the wrong type throws in both kinds, by way of fail().
 */
#include "StrictJson.h"

#include "model/Errors.h"

#include <cmath>

namespace tovella::json {

namespace {
bool absent(const QJsonValue &v)
{
    return v.isUndefined() || v.isNull();
}
} // namespace

// Always throws, and the readers rely on that: they go on to use the value without a further
// check. For key "id" the message reads "id" is missing, with the key in quotes.
void fail(const QString &key, const char *what)
{
    throw JsonDecodeError(QStringLiteral("\"%1\" %2").arg(key, QLatin1String(what)));
}

QString requiredString(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        fail(key, "is missing");
    if (!v.isString())
        fail(key, "is not a string");
    return v.toString();
}

std::optional<QString> optionalString(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        fail(key, "is not a string");
    return v.toString();
}

bool requiredBool(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        fail(key, "is missing");
    if (!v.isBool())
        fail(key, "is not a boolean");
    return v.toBool();
}

std::optional<bool> optionalBool(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isBool())
        fail(key, "is not a boolean");
    return v.toBool();
}

std::optional<qint64> optionalInteger(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    const double d = v.toDouble();
    if (!v.isDouble() || std::trunc(d) != d || std::abs(d) > 9.0e15)
        fail(key, "is not an integer");
    return qint64(d);
}

qint64 requiredInteger(const QJsonObject &o, const QString &key)
{
    const std::optional<qint64> value = optionalInteger(o, key);
    // optionalInteger() has already thrown for a wrong type, so an empty result here means only
    // missing or null.
    if (!value)
        fail(key, "is missing");
    return *value;
}

std::optional<QJsonObject> optionalObject(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isObject())
        fail(key, "is not an object");
    return v.toObject();
}

QJsonObject requiredObject(const QJsonObject &o, const QString &key)
{
    const std::optional<QJsonObject> value = optionalObject(o, key);
    if (!value)
        fail(key, "is missing");
    return *value;
}

QJsonArray requiredArray(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (absent(v))
        fail(key, "is missing");
    if (!v.isArray())
        fail(key, "is not an array");
    return v.toArray();
}

} // namespace tovella::json

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Strict readers for the records the backend answers with and the defaults
// keep: a required key that is missing or null, or any value of the wrong JSON
// type, fails the whole decode with JsonDecodeError; unknown keys are ignored.
namespace tovella::json {

[[noreturn]] void fail(const QString &key, const char *what);

QString requiredString(const QJsonObject &o, const QString &key);
std::optional<QString> optionalString(const QJsonObject &o, const QString &key);
bool requiredBool(const QJsonObject &o, const QString &key);
std::optional<bool> optionalBool(const QJsonObject &o, const QString &key);
// A whole number that a double holds exactly.
std::optional<qint64> optionalInteger(const QJsonObject &o, const QString &key);
qint64 requiredInteger(const QJsonObject &o, const QString &key);
std::optional<QJsonObject> optionalObject(const QJsonObject &o, const QString &key);
QJsonObject requiredObject(const QJsonObject &o, const QString &key);
QJsonArray requiredArray(const QJsonObject &o, const QString &key);

// A required array of objects, each read by Record::fromJson in turn.
template<typename Record>
QList<Record> requiredList(const QJsonObject &o, const QString &key)
{
    QList<Record> records;
    for (const QJsonValue &item : requiredArray(o, key)) {
        if (!item.isObject())
            fail(key, "holds an item that is not an object");
        records.append(Record::fromJson(item.toObject()));
    }
    return records;
}

// Writes the key only when the value is present: no null is ever written.
template<typename T>
void putOptional(QJsonObject &o, const QString &key, const std::optional<T> &value)
{
    if (value)
        o.insert(key, *value);
}

} // namespace tovella::json

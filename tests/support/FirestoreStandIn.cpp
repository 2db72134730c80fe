/*
 * Turns plain values into the document database's REST JSON and scripts the result on a loopback
 * test server, under one GET path for each document. Setting, deleting and refusing a document all
 * script that same path, and the read counts come from the requests the server recorded for it.
 */
#include "FirestoreStandIn.h"

#include <QJsonDocument>

namespace tovella::test {

namespace {

QJsonObject encode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {{QStringLiteral("booleanValue"), value.toBool()}};
    case QMetaType::Int:
    case QMetaType::LongLong:
        // The REST format carries 64-bit integers as strings, so 5 becomes {"integerValue":"5"}; a
        // JSON number could lose digits in a client that reads it as a double.
        return {{QStringLiteral("integerValue"), QString::number(value.toLongLong())}};
    case QMetaType::Double:
        return {{QStringLiteral("doubleValue"), value.toDouble()}};
    // Other types go out as their text form, or as an empty string when they have none.
    default:
        return {{QStringLiteral("stringValue"), value.toString()}};
    }
}

} // namespace

FirestoreStandIn::FirestoreStandIn(QString projectId)
    : m_projectId(std::move(projectId))
{ }

std::string FirestoreStandIn::path(const QString &collection, const QString &id) const
{
    // Passing the three values in one arg call fills the markers in a single pass, so a "%1"
    // inside a collection or id stays as it is.
    return QStringLiteral("/v1/projects/%1/databases/(default)/documents/%2/%3")
        .arg(m_projectId, collection, id)
        .toStdString();
}

void FirestoreStandIn::setDocument(const QString &collection, const QString &id, const QVariantMap &fields)
{
    QJsonObject encoded;
    for (auto it = fields.begin(); it != fields.end(); ++it)
        encoded.insert(it.key(), encode(it.value()));
    const QJsonObject document {
        {QStringLiteral("name"),
            QStringLiteral("projects/%1/databases/(default)/documents/%2/%3")
                .arg(m_projectId, collection, id)},
        {QStringLiteral("fields"), encoded},
        {QStringLiteral("createTime"), QStringLiteral("2026-01-01T00:00:00.000000Z")},
        {QStringLiteral("updateTime"), QStringLiteral("2026-01-02T00:00:00.000000Z")},
    };
    m_server.script("GET", path(collection, id),
        {ScriptedResponse::json(200, QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString())});
}

void FirestoreStandIn::deleteDocument(const QString &collection, const QString &id)
{
    refuse(collection, id, 404, QStringLiteral("NOT_FOUND"));
}

void FirestoreStandIn::refuse(
    const QString &collection, const QString &id, int status, const QString &statusName)
{
    // The body repeats the HTTP status as a number beside its name, for example 404 with
    // NOT_FOUND.
    const QJsonObject error {{QStringLiteral("error"),
        QJsonObject {{QStringLiteral("code"), status},
            {QStringLiteral("message"), QStringLiteral("Refused by the stand-in")},
            {QStringLiteral("status"), statusName}}}};
    m_server.script("GET", path(collection, id),
        {ScriptedResponse::json(status, QJsonDocument(error).toJson(QJsonDocument::Compact).toStdString())});
}

std::vector<RecordedRequest> FirestoreStandIn::readRequests(
    const QString &collection, const QString &id) const
{
    return m_server.requests(path(collection, id));
}

int FirestoreStandIn::reads(const QString &collection, const QString &id) const
{
    return int(readRequests(collection, id).size());
}

} // namespace tovella::test

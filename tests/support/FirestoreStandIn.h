#pragma once

#include "TestBackendServer.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace tovella::test {

// A loopback stand-in for the document database's REST reads: it serves a
// document as the service encodes it (typed field values), changes it,
// deletes it (404 NOT_FOUND) or refuses the reader, and records every read.
class FirestoreStandIn
{
public:
    explicit FirestoreStandIn(QString projectId = QStringLiteral("demo-tovella"));

    QString baseUrl() const { return m_server.url(); }
    QString projectId() const { return m_projectId; }

    // Fields as plain values: text, bool, integer, double; encoded as the service does.
    void setDocument(const QString &collection, const QString &id, const QVariantMap &fields);
    void deleteDocument(const QString &collection, const QString &id);
    // Answers every read with this status and the service's error body.
    void refuse(const QString &collection, const QString &id, int status, const QString &statusName);

    int reads(const QString &collection, const QString &id) const;
    std::vector<RecordedRequest> readRequests(const QString &collection, const QString &id) const;
    TestBackendServer &server() { return m_server; }

private:
    std::string path(const QString &collection, const QString &id) const;

    QString m_projectId;
    TestBackendServer m_server;
};

} // namespace tovella::test

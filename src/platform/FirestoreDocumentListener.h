#pragma once

#include "platform/DocumentListener.h"
#include "platform/net/HttpRules.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace tovella {

class Timer;

class Clock;

// Follows documents through the database's REST interface: each listener reads
// its document with the signed-in user's ID token, then again every poll
// interval, and delivers an event whenever the outcome changes.
//
// The address is https://firestore.googleapis.com unless FIRESTORE_EMULATOR_HOST
// names a local database; the project comes from the configuration.
class FirestoreDocumentListener : public DocumentListener
{
    Q_OBJECT
public:
    static constexpr int defaultPollIntervalMs = 10'000;

    using TokenSource = std::function<std::optional<QString>()>;
    // Forces a fresh token after the database refused the one it had; throws
    // when none can be had.
    using TokenRefresh = std::function<QCoro::Task<QString>()>;

    // baseUrl: scheme and host, e.g. "https://firestore.googleapis.com".
    FirestoreDocumentListener(QString baseUrl, QString projectId, TokenSource token,
        TokenRefresh refresh = {}, Clock *clock = nullptr, QNetworkAccessManager *network = nullptr,
        QObject *parent = nullptr);
    ~FirestoreDocumentListener() override;

    // The database address for this machine: FIRESTORE_EMULATOR_HOST (host:port
    // on this machine, plain HTTP) when set, else the public service.
    static QString defaultBaseUrl();

    void setPollIntervalMs(int ms) { m_pollIntervalMs = ms; }
    int pollIntervalMs() const { return m_pollIntervalMs; }

    std::shared_ptr<ListenerRegistration> listen(
        const QString &collection, const QString &documentId, Callback callback) override;

    // The document address for a collection and document, each path segment
    // percent-encoded so that an identifier cannot reach another document.
    QUrl documentUrl(const QString &collection, const QString &documentId) const;
    // The fields of a REST document, typed values turned into plain ones.
    static QVariantMap decodeFields(const QJsonObject &fields);

private:
    struct Watch;
    QCoro::Task<> poll(std::shared_ptr<Watch> watch);
    QCoro::Task<DocumentEvent> read(QUrl url);

    QString m_baseUrl;
    QString m_projectId;
    TokenSource m_token;
    TokenRefresh m_refresh;
    Clock *m_clock;
    QNetworkAccessManager *m_network;
    // Reads in flight, ended when the listener goes away so that no poll is
    // left waiting on a reply that dies with the network manager.
    net::InFlightReplies m_replies;
    bool m_closing = false;
    // The pauses between reads now running.
    QSet<Timer *> m_pauses;
    int m_pollIntervalMs = defaultPollIntervalMs;
};

} // namespace tovella

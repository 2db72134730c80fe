#pragma once

#include "AgentState.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class QNetworkReply;

namespace tovella {

class APIService;
class TokenRefresher;

// One step of an agent conversation: a POST of the prompt, the tools and the
// whole history to the backend's agent path, and the answer parsed. After a
// 401 the token is refreshed once and the request sent once more; never a
// third time.
class AgentAPIClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 30'000;

    // api gives the backend address and the ID token (and keeps a refreshed
    // one); refresher forces a fresh token and may fail.
    AgentAPIClient(APIService *api, TokenRefresher *refresher, QObject *parent = nullptr);
    ~AgentAPIClient() override;

    // The backend address followed by "/agent".
    QString endpoint() const;

    // Sends body (compact JSON). Throws APIError, TransportError (unchanged,
    // Cancelled after cancel()), the refresher's own error, or JsonDecodeError
    // for an answer that is not JSON.
    QCoro::Task<AgentAPIResponse> send(QJsonObject body);

    // Aborts every request in flight: their callers resume with
    // TransportError (Cancelled), and none sends its retry.
    void cancel();

    // Throws JsonDecodeError for bytes that are not JSON and
    // APIError::serverError("Invalid response format") for JSON that is not an object.
    static AgentAPIResponse parseResponse(const QByteArray &body);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

private:
    struct Answer;
    QCoro::Task<Answer> post(QByteArray bytes, QString token, quint64 generation);
    void checkCurrent(quint64 generation) const;

    APIService *m_api;
    TokenRefresher *m_refresher;
    int m_timeoutMs = kTimeoutMs;
    quint64 m_generation = 0;
    QList<QNetworkReply *> m_inFlight;
};

} // namespace tovella

/*
 * Carries the backend calls: plain requests answer through coroutines, and a rewrite arrives as a
 * stream of text chunks. A plain call checks the token and the URL, goes through send() and
 * decodes a 200 answer into its record. The account and catalogue calls repeat once with a fresh
 * token after a 401, while the verification calls send once. A rewrite runs up to two
 * RewriteAttempt objects, which feed chunks into the stream that runRewrite() finishes. Requests
 * in flight are kept in m_replies and m_streams so that the destructor can end them.
 */
#include "APIService.h"

#include "model/SseReader.h"
#include "model/UnicodeText.h"
#include "platform/AppConfig.h"
#include "platform/Await.h"
#include "platform/HttpStream.h"
#include "platform/net/HttpRules.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimeZone>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <utility>

namespace tovella {

TokenRefresher::~TokenRefresher() = default;

std::optional<TransportError> transportErrorOf(QNetworkReply *reply, bool *notHttp)
{
    // Cleared first, so the caller's flag is defined on the early return too.
    if (notHttp)
        *notHttp = false;
    const std::optional<net::TransportFailure> failure = net::unreadReplyFailure(reply);
    if (!failure)
        return std::nullopt;
    if (notHttp)
        *notHttp = failure->kind == net::TransportKind::BadServerResponse;
    return TransportError(*failure);
}

APIService::APIService(QString baseURL, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_baseURL(std::move(baseURL))
    , m_network(network ? network : new QNetworkAccessManager(this))
{ }

APIService::~APIService()
{
    // Whoever awaits a request or a stream of ours resumes now, with an error,
    // rather than waiting for an answer that can no longer come.
    const QList<QPointer<HttpStream>> streams = std::exchange(m_streams, {});
    // Walks a detached list, so a coroutine that resumes during cancel() cannot change it under
    // the loop; streams already deleted show as null.
    for (const QPointer<HttpStream> &stream : streams) {
        if (stream)
            stream->cancel();
    }
    m_replies.cancelAll();
}

APIService *APIService::shared()
{
    // Created on first use with the configured backend address; nothing here deletes it.
    static APIService *service = new APIService(AppConfig::load().backendUrl);
    return service;
}

void APIService::setIdToken(std::optional<QString> token)
{
    // Setting the same token again emits nothing, so listeners hear of real changes only.
    if (token == m_idToken)
        return;
    m_idToken = std::move(token);
    Q_EMIT idTokenChanged();
}

QNetworkRequest APIService::makeRequest(
    const QString &path, const QString &token, bool post, int timeoutMs) const
{
    QNetworkRequest request(QUrl(m_baseURL + path));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    if (post)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Qt aborts the request when no bytes move for this long; it does not limit the whole
    // duration.
    request.setTransferTimeout(timeoutMs);
    net::refuseRedirects(request);
    return request;
}

// Returns the fresh token to the caller without storing it in m_idToken. A missing refresher and a
// refresher that throws, whatever it throws, both come out as notAuthenticated.
QCoro::Task<QString> APIService::refreshToken()
{
    if (!m_refresher)
        throw APIError::notAuthenticated();
    try {
        co_return co_await m_refresher->refreshIdToken();
    } catch (...) {
        throw APIError::notAuthenticated();
    }
}

// One attempt, with no judgement of the status: a 401 or 500 is returned like a 200. A transport
// failure is thrown as TransportError. The arguments are taken by value because the coroutine
// outlives the call that started it.
QCoro::Task<APIService::Reply> APIService::send(
    Method method, QString path, std::optional<QJsonObject> body, QString token)
{
    const bool post = method == Method::Post;
    const QNetworkRequest request = makeRequest(path, token, post, m_requestTimeoutMs);
    net::ReplyHandle reply(
        m_replies.add(post ? m_network->post(
                          request, body ? QJsonDocument(*body).toJson(QJsonDocument::Compact) : QByteArray())
                           : m_network->get(request)));
    co_await reply.get();
    bool notHttp = false;
    if (auto failure = transportErrorOf(reply.get(), &notHttp)) {
        // A reply without a status stands for an answer that was not HTTP; each caller chooses its
        // own error for it.
        if (notHttp)
            co_return Reply {std::nullopt, {}};
        throw *failure;
    }
    const auto status = net::httpStatusOf(reply.get());
    co_return Reply {status, reply->readAll()};
}

// A single attempt with the stored token and no refresh, so a 401 comes back to the caller as a
// status.
QCoro::Task<APIService::Reply> APIService::sendAuthorized(
    Method method, QString path, std::optional<QJsonObject> body)
{
    if (!m_idToken)
        throw APIError::notAuthenticated();
    co_return co_await send(method, path, body, *m_idToken);
}

QCoro::Task<APIService::Reply> APIService::sendWithRefresh(
    Method method, QString path, std::optional<QJsonObject> body)
{
    // Named first: a callable built inside the co_await expression is not safe with g++ 12.
    BodyMaker same = [body] { return body; };
    co_return co_await sendWithRefresh(method, std::move(path), std::move(same));
}

// Sends once, and once more after a 401. makeBody runs for each attempt, so the second body may
// differ from the first. A Reply returned from here has a status, which callers rely on when they
// dereference it.
QCoro::Task<APIService::Reply> APIService::sendWithRefresh(Method method, QString path, BodyMaker makeBody)
{
    if (!m_idToken)
        throw APIError::notAuthenticated();
    Reply reply = co_await send(method, path, makeBody(), *m_idToken);
    // There is no loop: if the second attempt answers 401 as well, that reply is returned as it
    // is. An empty status does not equal 401 and falls through to the check below.
    if (reply.status == 401) {
        const QString fresh = co_await refreshToken();
        reply = co_await send(method, path, makeBody(), fresh);
    }
    if (!reply.status)
        throw APIError::networkError(TransportError::badServerResponse());
    co_return reply;
}

QString APIService::systemTimeZoneId()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

// Catches a base URL that cannot be requested: a bare host name, for instance, parses as a path
// and leaves both scheme and host empty.
bool APIService::formsUrl(const QString &path) const
{
    const QUrl url(m_baseURL + path);
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

QCoro::Task<VerificationResponse> APIService::sendVerificationCode()
{
    const QString path = QStringLiteral("/send-verification-code");
    // The token is checked before the URL, so a signed-out caller gets notAuthenticated even when
    // the URL is bad as well.
    if (!m_idToken)
        throw APIError::notAuthenticated();
    if (!formsUrl(path))
        throw APIError::serverError(QStringLiteral("Invalid URL"));
    const Reply reply = co_await send(Method::Post, path, std::nullopt, *m_idToken);
    if (!reply.status)
        throw APIError::serverError(QStringLiteral("Invalid response"));
    if (*reply.status == 200)
        co_return decodeRecord<VerificationResponse>(reply.body);
    // A failure's own text when its body carries one.
    std::optional<QString> text;
    // Only here is a body that does not decode ignored, since the fixed texts below can replace
    // it. After a 200 the decoding error reaches the caller.
    try {
        text = decodeRecord<VerificationResponse>(reply.body).error;
    } catch (const JsonDecodeError &) { }
    // A 429 gets its own kind, so a caller can tell "wait" from other failures.
    if (*reply.status == 429)
        throw APIError::rateLimited(
            text.value_or(QStringLiteral("Please wait before requesting a new code")));
    throw APIError::serverError(text.value_or(QStringLiteral("Failed to send verification code")));
}

QCoro::Task<VerifyCodeResponse> APIService::verifyCode(QString code)
{
    const QString path = QStringLiteral("/verify-code");
    if (!m_idToken)
        throw APIError::notAuthenticated();
    if (!formsUrl(path))
        throw APIError::serverError(QStringLiteral("Invalid URL"));
    QJsonObject body;
    body.insert(QStringLiteral("code"), code);
    const Reply reply = co_await send(Method::Post, path, body, *m_idToken);
    if (!reply.status)
        throw APIError::serverError(QStringLiteral("Invalid response"));
    // Decoded first, whatever the status: a body that is not the record fails as such.
    VerifyCodeResponse answer = decodeRecord<VerifyCodeResponse>(reply.body);
    // Any other status becomes a validationError, a 401 or 500 included, as long as its body
    // decodes.
    if (*reply.status == 200)
        co_return answer;
    throw APIError::validationError(answer.error.value_or(QStringLiteral("Invalid code")));
}

QCoro::Task<bool> APIService::checkVerificationStatus()
{
    const QString path = QStringLiteral("/verification-status");
    if (!m_idToken)
        throw APIError::notAuthenticated();
    if (!formsUrl(path))
        throw APIError::serverError(QStringLiteral("Invalid URL"));
    const Reply reply = co_await send(Method::Get, path, std::nullopt, *m_idToken);
    // Comparing the optional itself also covers a missing status, which is unequal to 200.
    if (reply.status != 200)
        throw APIError::serverError(QStringLiteral("Failed to check verification status"));
    co_return decodeRecord<VerificationStatusResponse>(reply.body).emailVerified;
}

// /user/init reads the time zone anew for the retry, so it runs its own two attempts.
QCoro::Task<APIService::Reply> APIService::sendInitAttempts()
{
    const QString path = QStringLiteral("/user/init");
    if (!m_idToken)
        throw APIError::notAuthenticated();
    if (!formsUrl(path))
        throw APIError::serverError(QStringLiteral("Invalid URL"));
    // Called once per attempt by sendWithRefresh(). m_timeZoneSource, when set, takes the place of
    // the system lookup.
    BodyMaker body = [this]() -> std::optional<QJsonObject> {
        QJsonObject object;
        object.insert(QStringLiteral("timezone"), m_timeZoneSource ? m_timeZoneSource() : systemTimeZoneId());
        return object;
    };
    co_return co_await sendWithRefresh(Method::Post, path, std::move(body));
}

QCoro::Task<InitResponse> APIService::initUser()
{
    const Reply reply = co_await sendInitAttempts();
    // The dereference relies on sendWithRefresh(), which throws rather than return a reply without
    // a status.
    if (*reply.status == 200)
        co_return decodeRecord<InitResponse>(reply.body);
    throw APIError::failedAnswer(*reply.status, reply.body);
}

namespace {
// A GET of the account or catalogue with the one refresh after a 401: only a
// 200 answer counts, and it must decode into the record.
template<typename Record>
QCoro::Task<Record> getRecord(APIService *api, bool urlOk, QString failureText, QString path)
{
    // With no token the URL check is skipped and sendWithRefresh() throws notAuthenticated, which
    // keeps a missing sign-in ahead of a bad URL as in the verification calls.
    if (api->idToken() && !urlOk)
        throw APIError::serverError(QStringLiteral("Invalid URL"));
    const APIService::Reply reply = co_await api->sendWithRefresh(APIService::Method::Get, path);
    if (reply.status != 200)
        throw APIError::serverError(failureText);
    co_return decodeRecord<Record>(reply.body);
}
} // namespace

QCoro::Task<UserInfo> APIService::getUserInfo()
{
    const QString path = QStringLiteral("/user");
    co_return co_await getRecord<UserInfo>(
        this, formsUrl(path), QStringLiteral("Failed to get user info"), path);
}

QCoro::Task<ModelsResponse> APIService::getModels()
{
    const QString path = QStringLiteral("/models");
    co_return co_await getRecord<ModelsResponse>(
        this, formsUrl(path), QStringLiteral("Failed to get models"), path);
}

namespace {

// The length of text in UTF-8, without encoding it.
qsizetype utf8Size(QStringView text)
{
    // Starts at one byte per UTF-16 unit and adds the rest. "aé€" has 3 units and gains 0, 1 and
    // 2, giving 6 bytes; an emoji made of a surrogate pair is 2 + 1 + 1 = 4.
    qsizetype size = text.size();
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Each half of a surrogate pair stands for two of its four bytes.
        if (unit >= 0x80)
            size += unit >= 0x800 && !c.isSurrogate() ? 2 : 1;
    }
    return size;
}

// One attempt of a streamed rewrite: judges the status as soon as it is known
// and turns the body into chunks as its events complete.
class RewriteAttempt : public QObject
{
    Q_OBJECT
public:
    // Pending lasts until end() runs. Unauthorized means a 401 and carries no error, since the
    // caller may still retry; Failed comes with one.
    enum class Outcome { Pending, Completed, Unauthorized, Failed };

    RewriteAttempt(HttpStream *http, RewriteStream stream)
        : m_http(http)
        , m_stream(std::move(stream))
    {
        connect(http, &HttpStream::statusKnown, this, &RewriteAttempt::judgeStatus);
        connect(http, &HttpStream::readyRead, this, &RewriteAttempt::onReadyRead);
        connect(http, &HttpStream::finished, this, &RewriteAttempt::onFinished);
        // A consumer that ends the sequence itself wants nothing more: the
        // transfer stops at once rather than running until the server ends it.
        connect(static_cast<AsyncStreamSignal *>(m_stream.notifier()), &AsyncStreamSignal::updated, this,
            &RewriteAttempt::onStreamUpdated);
    }

    // Read by the owner once done() has been emitted.
    Outcome outcome = Outcome::Pending;
    std::exception_ptr error;

Q_SIGNALS:
    void done();

private:
    void end(Outcome result, std::exception_ptr failure = nullptr)
    {
        // The first result wins. Several paths can report the same failure, and later calls must
        // neither replace the error nor emit done() twice.
        if (outcome != Outcome::Pending)
            return;
        outcome = result;
        error = std::move(failure);
        // The owner deletes the transfer later, which also stops one that is
        // still running.
        disconnect(m_http, nullptr, this, nullptr);
        disconnect(m_stream.notifier(), nullptr, this, nullptr);
        // Emitted last because it can resume the owner, which reads outcome and error. The owner
        // deletes this object with deleteLater(), so methods still on the stack may go on reading
        // members.
        Q_EMIT done();
    }

    // True once the status is known and the body may be read as events.
    bool judgeStatus()
    {
        if (outcome != Outcome::Pending)
            return false;
        // Kept after the first look, so a 401 is handled once. Until a status exists the body
        // stays untaken in the transfer.
        if (!m_status) {
            m_status = m_http->status();
            if (!m_status)
                return false;
            if (*m_status == 401) {
                end(Outcome::Unauthorized);
                return false;
            }
        }
        // False for a failed status other than 401 while the outcome stays Pending: its body is
        // still to be collected for the error text.
        return net::isSuccessStatus(*m_status);
    }

    void failDamaged()
    {
        end(Outcome::Failed,
            std::make_exception_ptr(TransportError(net::transportFailure(net::TransportKind::CorruptBody))));
    }

    // Feeds the newly arrived bytes to the reader and passes on each piece of text. False means
    // that an event ended the attempt, and onFinished() must then stop.
    bool readEvents()
    {
        const QByteArray bytes = m_http->takeBody();
        const bool goOn = m_reader.feed(bytes, [this](const SseReader::Event &event) {
            if (event.content) {
                // Small events add up: the whole text is held to the bound
                // of one event, or a little compressed answer of many valid
                // events fills the memory.
                m_textBytes += utf8Size(*event.content);
                // The count runs over the whole answer, not one call, and the piece that crosses
                // the bound is not handed on.
                if (m_textBytes > net::kMaxAnswerBytes) {
                    failDamaged();
                    return false;
                }
                m_stream.yield(*event.content);
            }
            // Checked after the content, so an event that carries both delivers its text before
            // the failure.
            if (event.error) {
                end(Outcome::Failed, std::make_exception_ptr(APIError::serverError(*event.error)));
                return false;
            }
            return true;
        });
        // The reader has a limit of its own. If the callback has already ended the attempt, end()
        // ignores this second report.
        if (m_reader.isOverLimit())
            failDamaged();
        return goOn;
    }

    // The body of a failed answer, read whole but never past the bound.
    bool readFailureBody()
    {
        // Adds to what earlier signals brought; onFinished() calls this once more for the
        // remaining bytes.
        m_failureBody += m_http->takeBody();
        if (m_failureBody.size() <= net::kMaxAnswerBytes)
            return true;
        failDamaged();
        return false;
    }

    void onStreamUpdated()
    {
        // The signal can also come while the sequence is still open, hence the isFinished() test.
        // This only cancels the transfer; setting the outcome is left to onFinished().
        if (outcome == Outcome::Pending && m_stream.isFinished())
            m_http->cancel();
    }

    // Sorts the bytes by status: events for a success, error text for a failure. After a 401, or
    // before the status is known, neither branch takes them.
    void onReadyRead()
    {
        if (judgeStatus())
            readEvents();
        else if (outcome == Outcome::Pending && m_status)
            readFailureBody();
    }

    // Settles whatever the earlier signals left open. The order of the checks decides which error
    // is reported: a missing status, then a broken transfer, then a failed status, and last a body
    // that stops part-way.
    void onFinished()
    {
        if (outcome != Outcome::Pending)
            return;
        // The status may not have been judged yet, and judging it can end the attempt with
        // Unauthorized, so the outcome is tested again.
        const bool streaming = judgeStatus();
        if (outcome != Outcome::Pending)
            return;
        // The events that arrived before a failure still reach the consumer first.
        if (streaming && !readEvents())
            return;
        const std::optional<net::TransportFailure> &failure = m_http->failure();
        if (!m_status) {
            // A real transport failure keeps its own type. An answer that was not HTTP, or an end
            // with neither status nor failure, is reported as a bad server response inside a
            // networkError.
            if (failure && failure->kind != net::TransportKind::BadServerResponse)
                end(Outcome::Failed, std::make_exception_ptr(TransportError(*failure)));
            else
                end(Outcome::Failed,
                    std::make_exception_ptr(APIError::networkError(TransportError::badServerResponse())));
            return;
        }
        // Whatever the status, an answer that broke off is a transport failure.
        if (failure) {
            end(Outcome::Failed, std::make_exception_ptr(TransportError(*failure)));
            return;
        }
        if (!streaming) {
            if (!readFailureBody())
                return;
            QString text = QStringLiteral("Server error: %1").arg(*m_status);
            const QJsonDocument doc = QJsonDocument::fromJson(m_failureBody);
            if (doc.isObject()) {
                // Less strict than APIError::failedAnswer(): only "error" itself must be a string.
                // A 503 with {"error":"Busy","code":7} gives "Busy" here, and "Server error: 503"
                // there.
                const QJsonValue message = doc.object().value(QStringLiteral("error"));
                if (message.isString())
                    text = message.toString();
            }
            end(Outcome::Failed, std::make_exception_ptr(APIError::serverError(text)));
            return;
        }
        // A body that ends on bytes that never decoded is a truncated or corrupt
        // answer, not a complete one.
        if (m_reader.holdsUndecodableBytes()) {
            end(Outcome::Failed, std::make_exception_ptr(APIError::decodingError()));
            return;
        }
        // A message begun and never closed by a blank line: the answer stopped
        // part-way, however complete its framing looked.
        if (m_reader.holdsUnfinishedMessage()) {
            end(Outcome::Failed,
                std::make_exception_ptr(
                    TransportError(net::transportFailure(net::TransportKind::ConnectionLost))));
            return;
        }
        end(Outcome::Completed);
    }

    // Not owned; runRewrite() holds both objects for the length of the attempt.
    HttpStream *m_http;
    // A copy that shares its state with the consumer's stream, so what is yielded here arrives
    // there.
    RewriteStream m_stream;
    std::optional<int> m_status;
    SseReader m_reader;
    qsizetype m_textBytes = 0; // the text handed on so far, as UTF-8
    QByteArray m_failureBody;
};

} // namespace

RewriteStream APIService::streamRewrite(const QString &text, const QString &action, const QString &model,
    const std::optional<QString> &tone, const std::optional<QString> &language,
    const std::optional<QString> &context)
{
    RewriteStream stream;
    QJsonObject body {
        {QStringLiteral("text"), text}, {QStringLiteral("action"), action}, {QStringLiteral("model"), model}};
    // Absent options are left out of the body rather than sent as null.
    if (tone)
        body.insert(QStringLiteral("tone"), *tone);
    if (language)
        body.insert(QStringLiteral("language"), *language);
    if (context)
        body.insert(QStringLiteral("context"), *context);
    // The task is dropped on purpose: it starts running at once and reports through the stream
    // alone. A refusal that needs no request is therefore already in the stream when it is
    // returned.
    runRewrite(stream, text, context, std::move(body));
    return stream;
}

QCoro::Task<> APIService::runRewrite(
    RewriteStream stream, QString text, std::optional<QString> context, QJsonObject body)
{
    // Exactly kWordLimit words pass and one more is refused; the context limit works the same way.
    // Both are checked before the token, so a signed-out caller with too long a text sees the
    // length error.
    if (unicode::wordCount(text, kWordLimit) > kWordLimit) {
        stream.finish(std::make_exception_ptr(
            APIError::validationError(QStringLiteral("Text too long. Maximum %1 words.").arg(kWordLimit))));
        co_return;
    }
    if (context && unicode::graphemeCount(*context, kContextCharacterLimit) > kContextCharacterLimit) {
        stream.finish(std::make_exception_ptr(
            APIError::validationError(QStringLiteral("Context too long. Maximum 10,000 characters."))));
        co_return;
    }
    if (!m_idToken) {
        stream.finish(std::make_exception_ptr(APIError::notAuthenticated()));
        co_return;
    }

    // The service can be deleted while this coroutine is suspended. The pointer then reads null,
    // so it is tested after an await and before the service is used again.
    QPointer<APIService> self(this);
    // Serialized once, so a retry sends the same bytes.
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Kept in a named local because a lambda coroutine reads its captures from the lambda object,
    // which must live until the coroutine has ended. The stream is captured as a copy that shares
    // its state.
    auto attempt = [self, payload, stream](
                       QString token) -> QCoro::Task<std::pair<RewriteAttempt::Outcome, std::exception_ptr>> {
        // Ended by its consumer (say while the token was refreshed): nothing to send.
        if (stream.isFinished())
            co_return std::make_pair(RewriteAttempt::Outcome::Failed,
                std::make_exception_ptr(
                    TransportError(net::transportFailure(net::TransportKind::Cancelled))));
        HttpStream::Request request;
        request.url = QUrl(self->m_baseURL + QStringLiteral("/rewrite"));
        request.headers = {{QByteArrayLiteral("Authorization"), "Bearer " + token.toUtf8()},
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
        request.body = payload;
        request.idleTimeoutMs = self->m_streamTimeoutMs;
        // Deleted later: finished() resumes this coroutine from inside the
        // transfer's own signal.
        std::unique_ptr<HttpStream, void (*)(HttpStream *)> http(
            new HttpStream(std::move(request)), [](HttpStream *h) { h->deleteLater(); });
        // Drops finished and deleted transfers first, or the list would grow with every rewrite.
        // The new one is added so that the destructor can cancel it.
        self->m_streams.removeIf([](const QPointer<HttpStream> &s) { return s.isNull() || s->isFinished(); });
        self->m_streams.append(http.get());
        std::unique_ptr<RewriteAttempt, void (*)(RewriteAttempt *)> run(
            new RewriteAttempt(http.get(), stream), [](RewriteAttempt *a) { a->deleteLater(); });
        // Waiting for a done() that had already been emitted would never end.
        if (run->outcome == RewriteAttempt::Outcome::Pending)
            co_await nextSignal(run.get(), &RewriteAttempt::done);
        // Both values are copied into the result before the locals go out of scope and schedule
        // their deletion.
        co_return std::make_pair(run->outcome, run->error);
    };

    try {
        auto [outcome, error] = co_await attempt(*m_idToken);
        if (outcome == RewriteAttempt::Outcome::Unauthorized) {
            QString fresh;
            try {
                // Thrown inside the inner try, so a vanished service and a failed refresh end the
                // stream in the same way.
                if (!self)
                    throw APIError::notAuthenticated();
                fresh = co_await self->refreshToken();
            } catch (...) {
                stream.finish(std::make_exception_ptr(APIError::notAuthenticated()));
                co_return;
            }
            // Tested again because the refresh was another suspension, and attempt() uses the
            // service without a test of its own.
            if (!self) {
                stream.finish(std::make_exception_ptr(APIError::notAuthenticated()));
                co_return;
            }
            std::tie(outcome, error) = co_await attempt(fresh);
            // After a refresh, anything short of Completed is reported as notAuthenticated,
            // transport and server errors included. Text already yielded stays with the consumer.
            if (outcome != RewriteAttempt::Outcome::Completed) {
                stream.finish(std::make_exception_ptr(APIError::notAuthenticated()));
                co_return;
            }
        }
        // A null error ends the sequence normally. Only Completed and Failed get this far, and
        // Failed brings its error.
        stream.finish(outcome == RewriteAttempt::Outcome::Completed ? nullptr : error);
    } catch (...) {
        // Nobody awaits this task, so an exception has to go into the stream; otherwise the
        // consumer would wait for an end that never comes.
        stream.finish(std::current_exception());
    }
}

} // namespace tovella

#include "APIService.moc"

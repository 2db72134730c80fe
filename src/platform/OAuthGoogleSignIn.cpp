/*
 * Signs a user in with Google through the web browser, using the OAuth code flow with PKCE. signIn
 * opens a loopback server, sends the browser to the authorisation address and suspends until the
 * browser's answer, a timeout or cancel settles the outcome. A code is then traded for tokens by
 * exchange. Failures are thrown as GoogleSignInError: cancel and timeout carry the canceled code,
 * refusals and network errors the unknown one. Starting a sign-in first cancels one that still
 * waits for the browser.
 */
#include "OAuthGoogleSignIn.h"

#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/net/HttpRules.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

namespace tovella {

GoogleSignIn::~GoogleSignIn() = default;

namespace {

// Base64 turns 3 bytes into 4 characters, so 24 bytes give 32 and 48 give 64. PKCE wants a
// verifier of 43 to 128 characters, which a change of the byte count must respect.
QString randomUrlSafe(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    // Draws on the operating system's random source, because state and verifier must not be
    // predictable.
    QRandomGenerator *random = QRandomGenerator::system();
    for (char &c : raw)
        c = char(random->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString codeChallenge(const QString &verifier)
{
    // The hash runs over the verifier's text, as the server does with the code_verifier it gets
    // later, not over the random bytes behind it. The 32-byte digest gives 43 characters once its
    // padding sign is dropped.
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(
        digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// HTTPS anywhere, plain HTTP only on this machine.

QByteArray page(int status, const char *reason, const QString &message)
{
    const QByteArray body
        = QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tovella</title>"
                            "</head><body style=\"font-family:sans-serif;margin:3em\"><p>")
        + message.toHtmlEscaped().toUtf8() + QByteArrayLiteral("</p></body></html>");
    // Content-Length counts bytes, so the body is turned into UTF-8 before it is measured.
    return QByteArray("HTTP/1.1 ") + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close"
          "\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Limit for a request whose blank line has not arrived: 16384 bytes may still wait for more, one
// further byte brings the 431 page.
constexpr qint64 kMaxRequestBytes = 16 * 1024;

} // namespace

// The one-off loopback address the browser is sent back to. It answers every
// request, ignores requests that do not carry this sign-in's state, and ends
// with the authorisation code, a refusal, or a cancel.
class LoopbackRedirect : public QObject
{
    Q_OBJECT
public:
    // Starts as Pending and changes once, in finish. The value that goes with it is the code for
    // Code, the reason for Failed, and empty for Canceled.
    enum class Outcome { Pending, Code, Canceled, Failed };

    LoopbackRedirect(QString state, QObject *parent)
        : QObject(parent)
        , m_state(std::move(state))
    {
        connect(&m_server, &QTcpServer::newConnection, this, &LoopbackRedirect::accept);
    }

    // Port 0 lets the system pick a free port.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    // Right only while the server listens: serverPort gives 0 before listen and after finish has
    // closed the server, so signIn keeps the string for exchange.
    QString redirectUri() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    void finish(Outcome outcome, QString value = {})
    {
        // The first outcome wins: a timeout or cancel after the code has arrived changes nothing.
        if (m_outcome != Outcome::Pending)
            return;
        m_outcome = outcome;
        m_value = std::move(value);
        m_server.close();
        // Emitted last, because signIn can resume inside this call and read the outcome and value.
        Q_EMIT done();
    }

    Outcome outcome() const { return m_outcome; }
    QString value() const { return m_value; }

Q_SIGNALS:
    void done();

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Unanswered connections end with this object.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            // The map is keyed by pointer: an entry left behind could pass its bytes to a later
            // socket at the same address.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { m_buffers.remove(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void reply(QTcpSocket *socket, const QByteArray &answer)
    {
        m_buffers.remove(socket);
        // Drops the handlers that lead back here, so nothing more is read from this socket. The
        // deleteLater connection has the socket itself as receiver and stays; it frees the socket,
        // which has no parent from here on.
        disconnect(socket, nullptr, this, nullptr);
        // An answered connection lives on until its page has reached the browser.
        socket->setParent(nullptr);
        socket->write(answer);
        // Closes only once the page written above has been sent.
        socket->disconnectFromHost();
    }

    void read(QTcpSocket *socket)
    {
        // A request may come in pieces, so each readyRead adds to the same buffer until the blank
        // line is found. The reference dangles once reply has removed the entry; use only copies
        // such as head after that.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer.size() > kMaxRequestBytes) {
                reply(socket,
                    page(431, "Request Header Fields Too Large", QStringLiteral("Request too large.")));
            }
            return;
        }
        const QByteArray head = buffer.left(end);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        if (requestLine.size() != 3 || requestLine[0] != "GET") {
            reply(socket,
                page(405, "Method Not Allowed", QStringLiteral("Only the sign-in answer is accepted here.")));
            return;
        }
        const QUrl target(QString::fromLatin1(requestLine[1]));
        // Browsers may ask for /favicon.ico on their own; that gets a 404 and the sign-in goes on
        // waiting.
        if (target.path() != u"/") {
            reply(socket, page(404, "Not Found", QStringLiteral("Not found.")));
            return;
        }
        const QUrlQuery query(target);
        // Anything without this sign-in's state did not come from Google's
        // answer to our request: refuse it and keep waiting.
        if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state
            || m_outcome != Outcome::Pending) {
            reply(socket,
                page(400, "Bad Request",
                    QStringLiteral("This sign-in answer does not belong to Tovella's "
                                   "current sign-in. You can close this window.")));
            return;
        }
        const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (!error.isEmpty()) {
            reply(
                socket, page(200, "OK", QStringLiteral("Sign-in was cancelled. You can close this window.")));
            // access_denied means the user declined, which counts as a cancel; other errors travel
            // on as text into the message signIn throws.
            if (error == u"access_denied")
                finish(Outcome::Canceled);
            else
                finish(Outcome::Failed, error);
            return;
        }
        if (code.isEmpty()) {
            reply(socket, page(400, "Bad Request", QStringLiteral("The sign-in answer carried no code.")));
            finish(Outcome::Failed, QStringLiteral("no authorisation code"));
            return;
        }
        // The reply comes before finish, so the socket is already detached from this object when
        // signIn resumes.
        reply(socket,
            page(200, "OK",
                QStringLiteral("You are signed in. You can close this window and return to Tovella.")));
        finish(Outcome::Code, code);
    }

    QTcpServer m_server;
    QString m_state;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    Outcome m_outcome = Outcome::Pending;
    QString m_value;
};

// Without a network manager it makes one as its own child; one passed in is not taken over. The
// clock is used again for each sign-in and must stay alive.
OAuthGoogleSignIn::OAuthGoogleSignIn(
    QString clientSecret, Clock *clock, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_clientSecret(std::move(clientSecret))
    , m_clock(clock)
    , m_network(network ? network : new QNetworkAccessManager(this))
{ }

OAuthGoogleSignIn::~OAuthGoogleSignIn() = default;

OAuthGoogleSignIn *OAuthGoogleSignIn::shared()
{
    // The configuration is read on the first call only, so a secret changed later does not reach
    // this instance.
    static OAuthGoogleSignIn *signIn
        = new OAuthGoogleSignIn(AppConfig::load().googleClientSecret, Clock::system());
    return signIn;
}

void OAuthGoogleSignIn::cancel()
{
    // Acts on the browser part only: once a code is in, finish ignores the call and exchange runs
    // on.
    if (m_running)
        m_running->finish(LoopbackRedirect::Outcome::Canceled);
}

void OAuthGoogleSignIn::signOut()
{
    // Nothing of the Google account is kept between sign-ins.
    cancel();
}

QCoro::Task<GoogleSignInResult> OAuthGoogleSignIn::signIn()
{
    // The checks come before cancel, so a call that cannot start leaves a waiting sign-in alone.
    // As this is a coroutine, the caller meets the exceptions when it awaits the task.
    if (m_clientId.trimmed().isEmpty())
        throw GoogleSignInError(
            GoogleSignInErrorCode::unknown, QStringLiteral("No Google client is configured."));
    if (!m_opener)
        throw GoogleSignInError(
            GoogleSignInErrorCode::unknown, QStringLiteral("No web browser is available."));
    if (!AppConfig::isAcceptableServiceUrl(m_endpoints.authorization)
        || !AppConfig::isAcceptableServiceUrl(m_endpoints.token))
        throw GoogleSignInError(
            GoogleSignInErrorCode::unknown, QStringLiteral("The Google sign-in addresses must use HTTPS."));
    cancel();

    // The state goes through the browser and back to mark the answer as ours. The verifier stays
    // here until exchange; the address shows only its hash.
    const QString state = randomUrlSafe(24);
    const QString verifier = randomUrlSafe(48);
    auto *redirect = new LoopbackRedirect(state, nullptr);
    // This coroutine can resume inside the redirect's own done signal, with read still on the
    // stack, so the object must not be deleted on the spot.
    std::unique_ptr<LoopbackRedirect, void (*)(LoopbackRedirect *)> owner(
        redirect, [](LoopbackRedirect *r) { r->deleteLater(); });
    if (!redirect->listen())
        throw GoogleSignInError(GoogleSignInErrorCode::unknown,
            QStringLiteral("The sign-in could not open a local port for Google's answer."));
    m_running = redirect;
    const QString redirectUri = redirect->redirectUri();

    QUrl url = m_endpoints.authorization;
    // Starts from the query the configured address may already have, so its items are kept.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("client_id"), m_clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid email profile"));
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge(verifier));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("select_account"));
    // Encode every reserved character so the values survive any parser.
    QString encoded;
    // For example, the scope becomes openid%20email%20profile, and the colons and slashes of the
    // redirect address become %3A and %2F.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
            + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    url.setQuery(encoded, QUrl::StrictMode);

    // Limits the wait for the browser only and ends it like a cancel; the token request has a time
    // limit of its own.
    std::unique_ptr<Timer> timeout = m_clock->createTimer();
    connect(timeout.get(), &Timer::timeout, redirect,
        [redirect] { redirect->finish(LoopbackRedirect::Outcome::Canceled); });
    timeout->start(m_browserTimeoutMs);

    if (!m_opener(url))
        throw GoogleSignInError(
            GoogleSignInErrorCode::unknown, QStringLiteral("The web browser could not be opened."));

    // The outcome may already be settled while the opener ran. done has then been emitted, and
    // waiting for it would never end.
    if (redirect->outcome() == LoopbackRedirect::Outcome::Pending)
        co_await qCoro(redirect, &LoopbackRedirect::done);
    timeout->stop();

    switch (redirect->outcome()) {
    case LoopbackRedirect::Outcome::Code:
        break;
    case LoopbackRedirect::Outcome::Canceled:
    case LoopbackRedirect::Outcome::Pending:
        throw GoogleSignInError(
            GoogleSignInErrorCode::canceled, QStringLiteral("The sign-in was cancelled."));
    case LoopbackRedirect::Outcome::Failed:
        throw GoogleSignInError(GoogleSignInErrorCode::unknown,
            QStringLiteral("Google refused the sign-in (%1).").arg(redirect->value()));
    }
    co_return co_await exchange(redirect->value(), verifier, redirectUri);
}

// The strings are taken by value because a coroutine's reference parameters could dangle once it
// suspends.
QCoro::Task<GoogleSignInResult> OAuthGoogleSignIn::exchange(
    QString code, QString verifier, QString redirectUri)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("authorization_code"));
    form.addQueryItem(QStringLiteral("code"), code);
    form.addQueryItem(QStringLiteral("client_id"), m_clientId);
    if (!m_clientSecret.isEmpty())
        form.addQueryItem(QStringLiteral("client_secret"), m_clientSecret);
    // OAuth requires the same address as in the authorisation request, port included.
    form.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    form.addQueryItem(QStringLiteral("code_verifier"), verifier);
    QByteArray body;
    for (const auto &[key, value] : form.queryItems(QUrl::FullyDecoded)) {
        if (!body.isEmpty())
            body += '&';
        // A plus sign becomes %2B here; left bare, a form parser would read it as a space.
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }

    QNetworkRequest request(m_endpoints.token);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(m_requestTimeoutMs);
    net::refuseRedirects(request);
    net::ReplyHandle reply(m_network->post(request, body));
    co_await reply.get();

    // No status means no HTTP answer came at all, for instance without a connection. An error
    // answer does have one, and its body is read below for the reason.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw GoogleSignInError(GoogleSignInErrorCode::unknown,
            QStringLiteral("Google could not be reached: %1").arg(reply->errorString()));
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    // A body that is not a JSON object gives an empty object here, so a 502 with an HTML page ends
    // as "HTTP status 502".
    const QJsonObject answer = doc.object();
    if (status.toInt() != 200) {
        QString reason = answer.value(QStringLiteral("error_description")).toString();
        if (reason.isEmpty())
            reason = answer.value(QStringLiteral("error")).toString();
        if (reason.isEmpty())
            reason = QStringLiteral("HTTP status %1").arg(status.toInt());
        throw GoogleSignInError(GoogleSignInErrorCode::unknown,
            QStringLiteral("Google did not accept the sign-in: %1").arg(reason));
    }
    const QJsonValue accessToken = answer.value(QStringLiteral("access_token"));
    if (!doc.isObject() || !accessToken.isString())
        throw GoogleSignInError(
            GoogleSignInErrorCode::unknown, QStringLiteral("Google's answer could not be understood."));
    GoogleSignInResult result;
    result.accessToken = accessToken.toString();
    const QJsonValue idToken = answer.value(QStringLiteral("id_token"));
    // The ID token is optional: a missing or empty one leaves the field at its default, while a
    // missing access token has already failed above.
    if (idToken.isString() && !idToken.toString().isEmpty())
        result.idToken = idToken.toString();
    co_return result;
}

} // namespace tovella

#include "OAuthGoogleSignIn.moc"

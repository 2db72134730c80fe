/*
 * Each call to listen() queues a coroutine that loops: read the document, compare the outcome with
 * the last one delivered, call back on a difference, pause, repeat. A read turns whatever happens,
 * from a missing token to a network failure, into an event, so the loop outlives errors. The
 * coroutines may be suspended while the listener is destroyed or a registration is removed, so
 * both are checked again after a wait before members are touched or a callback is made.
 */
#include "FirestoreDocumentListener.h"

#include "platform/Await.h"

#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/JsonInteger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

namespace tovella {

ListenerRegistration::~ListenerRegistration() = default;
DocumentListener::~DocumentListener() = default;

namespace {

// A poll pauses only after its read has finished, so this limit keeps a stalled connection from
// holding up its watch indefinitely.
constexpr int kRequestTimeoutMs = 30'000;

// The handle given to the caller. remove() only raises a flag: a read or pause already under way
// runs on, but the poll sees the flag before its next delivery and ends. Dropping the handle
// without calling remove() does not stop the poll, because the watch shares ownership of it.
struct Registration : ListenerRegistration
{
    bool removed = false;
    void remove() override { removed = true; }
};

// Picks the plain type from the one type key the value object carries. An invalid QVariant means
// the value could not be read, and decodeFields() drops such a field.
QVariant decodeValue(const QJsonObject &value)
{
    if (value.contains(QLatin1String("stringValue")))
        return value.value(QLatin1String("stringValue")).toString();
    if (value.contains(QLatin1String("booleanValue")))
        return value.value(QLatin1String("booleanValue")).toBool();
    if (value.contains(QLatin1String("integerValue"))) {
        // Integers travel as decimal text; a number is accepted too. Either is
        // read only when it is a whole number in range, else the field is absent.
        const QJsonValue v = value.value(QLatin1String("integerValue"));
        std::optional<qint64> integer;
        if (v.isString()) {
            // Text that is not a whole number, or is out of range, leaves the optional empty: "42"
            // gives 42, while "9223372036854775808" is one past the largest qint64 and gives an
            // invalid QVariant.
            bool ok = false;
            const qint64 parsed = v.toString().toLongLong(&ok);
            if (ok)
                integer = parsed;
        } else {
            integer = jsonInteger(v);
        }
        return integer ? QVariant(*integer) : QVariant();
    }
    if (value.contains(QLatin1String("doubleValue")))
        return value.value(QLatin1String("doubleValue")).toDouble();
    // A null holding a type is still a valid QVariant, so the field stays in the map and differs
    // from one that is absent.
    if (value.contains(QLatin1String("nullValue")))
        return QVariant::fromValue(nullptr);
    if (value.contains(QLatin1String("mapValue")))
        return FirestoreDocumentListener::decodeFields(
            value.value(QLatin1String("mapValue")).toObject().value(QLatin1String("fields")).toObject());
    if (value.contains(QLatin1String("arrayValue"))) {
        QVariantList list;
        const QJsonArray values
            = value.value(QLatin1String("arrayValue")).toObject().value(QLatin1String("values")).toArray();
        // Unlike map fields, an unreadable element is appended as an invalid QVariant, so later
        // elements keep their positions.
        for (const QJsonValue &v : values)
            list.append(decodeValue(v.toObject()));
        return list;
    }
    // Timestamps, references, bytes and points: kept as the service's object.
    return value.toVariantMap();
}

// A body that is not JSON, or lacks one of the levels, gives an empty string, and read() then
// reports the status alone.
QString serviceMessage(const QByteArray &body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QLatin1String("error")).toObject();
    return error.value(QLatin1String("message")).toString();
}

bool sameEvent(const DocumentEvent &a, const DocumentEvent &b)
{
    return a.kind == b.kind && a.error == b.error && a.data == b.data;
}

} // namespace

// The state of one listen() call. The poll coroutine holds it by shared pointer, so the address
// and callback last across its waits.
struct FirestoreDocumentListener::Watch
{
    QUrl url;
    Callback callback;
    std::shared_ptr<Registration> registration;
    // Empty until the first delivery, which is why the first outcome is reported whatever it is.
    std::optional<DocumentEvent> last;
};

FirestoreDocumentListener::FirestoreDocumentListener(QString baseUrl, QString projectId, TokenSource token,
    TokenRefresh refresh, Clock *clock, QNetworkAccessManager *network, QObject *parent)
    : DocumentListener(parent)
    , m_baseUrl(std::move(baseUrl))
    , m_projectId(std::move(projectId))
    , m_token(std::move(token))
    , m_refresh(std::move(refresh))
    , m_clock(clock ? clock : Clock::system())
    , m_network(network ? network : new QNetworkAccessManager(this))
{
    while (m_baseUrl.endsWith(QLatin1Char('/')))
        m_baseUrl.chop(1);
}

FirestoreDocumentListener::~FirestoreDocumentListener()
{
    // Raised before any coroutine is woken, so that a resumed poll finds it set and does not begin
    // another round.
    m_closing = true;
    m_replies.cancelAll();
    for (Timer *pause : std::as_const(m_pauses))
        Q_EMIT pause->timeout();
}

QString FirestoreDocumentListener::defaultBaseUrl()
{
    // An unusable address is not an error here; it falls through to the public service.
    const QString emulator = qEnvironmentVariable("FIRESTORE_EMULATOR_HOST").trimmed();
    if (!emulator.isEmpty()) {
        const QUrl url(QStringLiteral("http://") + emulator);
        // Plain HTTP carries the ID token: only to this machine.
        if (url.isValid() && AppConfig::isAcceptableServiceUrl(url))
            return url.toString(QUrl::RemovePath);
    }
    return QStringLiteral("https://firestore.googleapis.com");
}

QUrl FirestoreDocumentListener::documentUrl(const QString &collection, const QString &documentId) const
{
    // A slash inside an identifier is encoded too: "a/b" becomes "a%2Fb" and remains a single
    // segment.
    const auto segment = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    return QUrl(m_baseUrl + QStringLiteral("/v1/projects/") + segment(m_projectId)
            + QStringLiteral("/databases/(default)/documents/") + segment(collection) + QLatin1Char('/')
            + segment(documentId),
        QUrl::StrictMode);
}

QVariantMap FirestoreDocumentListener::decodeFields(const QJsonObject &fields)
{
    QVariantMap data;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QVariant value = decodeValue(it.value().toObject());
        if (value.isValid()) // a value that could not be read is left out
            data.insert(it.key(), std::move(value));
    }
    return data;
}

std::shared_ptr<ListenerRegistration> FirestoreDocumentListener::listen(
    const QString &collection, const QString &documentId, Callback callback)
{
    auto watch = std::make_shared<Watch>();
    watch->url = documentUrl(collection, documentId);
    watch->callback = std::move(callback);
    watch->registration = std::make_shared<Registration>();
    // Started from the event loop so that the first delivery never comes from within listen().
    QMetaObject::invokeMethod(
        this, [this, watch] { poll(watch); }, Qt::QueuedConnection);
    return watch->registration;
}

QCoro::Task<> FirestoreDocumentListener::poll(std::shared_ptr<Watch> watch)
{
    // Tested before any member is used, since a resumed coroutine may find the listener destroyed.
    QPointer<FirestoreDocumentListener> self(this);
    while (self && !m_closing && !watch->registration->removed) {
        const DocumentEvent event = co_await read(watch->url);
        if (!self || m_closing || watch->registration->removed)
            co_return;
        // Errors count as outcomes: reads giving A, A, error, error, A make three callbacks, for
        // A, the error and A again.
        if (!watch->last || !sameEvent(*watch->last, event)) {
            watch->last = event;
            watch->callback(event);
        }
        // The callback itself may have removed the registration or destroyed the listener.
        if (!self || watch->registration->removed)
            co_return;
        // The pause ends early when the listener goes away.
        std::unique_ptr<Timer> pause = m_clock->createTimer();
        // The set only borrows the pointer; the coroutine owns the timer and takes the entry out
        // before the timer is destroyed.
        m_pauses.insert(pause.get());
        pause->start(m_pollIntervalMs);
        co_await nextSignal(pause.get(), &Timer::timeout);
        if (!self)
            co_return;
        m_pauses.remove(pause.get());
    }
}

QCoro::Task<DocumentEvent> FirestoreDocumentListener::read(QUrl url)
{
    QPointer<FirestoreDocumentListener> self(this);
    std::optional<QString> token = m_token ? m_token() : std::nullopt;
    for (int attempt = 0;; ++attempt) {
        // Also reached after a refresh, so an empty renewed token ends here without a second
        // request.
        if (!token || token->isEmpty())
            co_return DocumentEvent {DocumentEvent::Kind::error, QStringLiteral("Not signed in"), {}};
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        request.setTransferTimeout(kRequestTimeoutMs);
        net::refuseRedirects(request);
        net::ReplyHandle reply(m_replies.add(m_network->get(request)));
        co_await reply.get();
        if (!self || m_closing)
            co_return DocumentEvent {DocumentEvent::Kind::error, QStringLiteral("The listener is gone"), {}};
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means no HTTP answer arrived, as when the connection fails or times out.
        if (!statusAttribute.isValid())
            co_return DocumentEvent {DocumentEvent::Kind::error, reply->errorString(), {}};
        const int status = statusAttribute.toInt();
        const QByteArray body = reply->readAll();
        if (status == 200) {
            const QJsonDocument document = QJsonDocument::fromJson(body);
            if (!document.isObject())
                co_return DocumentEvent {DocumentEvent::Kind::error,
                    QStringLiteral("The database answered something that is not a document"), {}};
            // A document without fields has an empty map; it still exists.
            co_return DocumentEvent {DocumentEvent::Kind::fields, {},
                decodeFields(document.object().value(QLatin1String("fields")).toObject())};
        }
        if (status == 404)
            co_return DocumentEvent {DocumentEvent::Kind::noDocument, {}, {}};
        // Only the first attempt may refresh. A second 401 or 403 falls through to the general
        // error below, so one read sends at most two requests.
        if ((status == 401 || status == 403) && attempt == 0 && m_refresh) {
            try {
                auto refresh = m_refresh; // named first: the callable must outlive the await
                token = co_await refresh();
            } catch (const std::exception &) {
                token.reset();
            }
            if (!self)
                co_return DocumentEvent {
                    DocumentEvent::Kind::error, QStringLiteral("The listener is gone"), {}};
            if (!token)
                co_return DocumentEvent {DocumentEvent::Kind::error,
                    QStringLiteral("The database refused access (HTTP %1)").arg(status), {}};
            continue;
        }
        QString message = serviceMessage(body);
        co_return DocumentEvent {DocumentEvent::Kind::error,
            message.isEmpty() ? QStringLiteral("The database answered HTTP %1").arg(status)
                              : QStringLiteral("HTTP %1: %2").arg(status).arg(message),
            {}};
    }
}

} // namespace tovella

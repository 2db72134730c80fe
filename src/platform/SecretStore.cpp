#include "SecretStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <qt6keychain/keychain.h>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace tovella {

SecretStore::~SecretStore() = default;

namespace {

// What the session bus says of the Secret Service before a call.
enum class Presence {
    Answering, // it answered, or some other fault that the call itself will show
    Absent, // no session bus, or nobody owns the name and nothing could start it
    Silent, // the name is owned (or being started) but nothing answers
};

QCoro::Task<Presence> probe(int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return Presence::Absent;
    // Every D-Bus peer answers Ping while it handles its messages; asking for
    // it also starts a keyring that the bus starts on demand.
    const QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    QDBusPendingCallWatcher watcher(bus.asyncCall(ping, timeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    if (!watcher.isError())
        co_return Presence::Answering;
    const QDBusError error = watcher.error();
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        co_return Presence::Silent;
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
        co_return Presence::Absent;
    default:
        break;
    }
    // Starting it on demand failed.
    if (error.name() == u"org.freedesktop.DBus.Error.NameHasNoOwner"
        || error.name().startsWith(u"org.freedesktop.DBus.Error.Spawn."))
        co_return Presence::Absent;
    co_return Presence::Answering;
}

template<typename JobType>
std::unique_ptr<JobType> makeJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<JobType>(service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs the job once the keyring is known to answer. A keyring that is silent
// fails at once, as unavailable, without waiting for the job's own timeout.
QCoro::Task<Presence> run(QKeychain::Job *job, int answerTimeoutMs)
{
    const Presence presence = co_await probe(answerTimeoutMs);
    if (presence == Presence::Silent)
        throw SecretStoreError(QStringLiteral("The keyring does not answer."), true);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return presence;
}

// Throws the job's failure; the keyring counts as unavailable when it is
// missing or locked, whatever the call.
void throwFailure(const QKeychain::Job &job, Presence presence, const QString &what)
{
    bool unavailable = false;
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        unavailable = true;
        break;
    case QKeychain::OtherError:
        // The library names a missing service only in its message text.
        unavailable = presence == Presence::Absent;
        break;
    default:
        break;
    }
    throw SecretStoreError(what.arg(job.errorString()), unavailable);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int answerTimeoutMs)
    : m_service(std::move(service))
    , m_answerTimeoutMs(answerTimeoutMs)
{ }

KeychainSecretStore *KeychainSecretStore::shared()
{
    static KeychainSecretStore store;
    return &store;
}

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const Presence presence = co_await run(job.get(), m_answerTimeoutMs);
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throwFailure(*job, presence, QStringLiteral("The keyring could not be read: %1"));
    co_return job->binaryData();
}

QCoro::Task<> KeychainSecretStore::write(QString key, QByteArray value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setBinaryData(value);
    const Presence presence = co_await run(job.get(), m_answerTimeoutMs);
    if (job->error() != QKeychain::NoError)
        throwFailure(*job, presence, QStringLiteral("The keyring could not be written: %1"));
}

QCoro::Task<> KeychainSecretStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const Presence presence = co_await run(job.get(), m_answerTimeoutMs);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throwFailure(*job, presence, QStringLiteral("The keyring entry could not be removed: %1"));
}

} // namespace tovella

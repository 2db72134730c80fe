/*
 * Decides through one socket connection whether this launch hands its message over or becomes the
 * listening process. start() connects and sends a single line; the reply "ok\n" leads to
 * handedOver(), while an error, a timeout or a different reply goes through finishAttempt() to
 * takeOver(), which listens at the same path. serve() is the other end: it collects the line,
 * acknowledges it and emits messageReceived(). Both ends check the peer's user id before they
 * exchange data.
 */
#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>

#include <sys/socket.h>
#include <unistd.h>

namespace tovella {

qint64 peerUserId(qintptr socketDescriptor)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof credentials;
    if (socketDescriptor < 0
        || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    // User ids are unsigned 32-bit values, so in 64 bits none of them can collide with the -1 for
    // failure.
    return credentials.uid;
}

namespace {

// An unknown peer yields -1, which equals no user id and so counts as foreign.
bool isOurs(const QLocalSocket *socket)
{
    return peerUserId(socket->socketDescriptor()) == qint64(::getuid());
}

} // namespace

SingleInstance::SingleInstance(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{ }

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::defaultPath()
{
    // Qt checks that the folder belongs to the user and only the user can
    // enter it, and makes one when the session has none.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/tovella-instance");
}

void SingleInstance::start(const QByteArray &message)
{
    if (m_path.isEmpty()) {
        Q_EMIT failed(tr("Tovella found no private runtime folder for its instance socket."));
        return;
    }
    // A newline ends the message on the wire, so inner ones become spaces: "a\nb" is sent as "a
    // b\n".
    QByteArray line = message.left(maxMessageBytes);
    line.replace('\n', ' ');
    line += '\n';

    m_reply.clear();
    m_attempt = new QLocalSocket(this);
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // An instance that takes the connection but never answers hangs.
        finishAttempt();
        takeOver();
    });
    connect(m_attempt, &QLocalSocket::connected, this, [this, line] {
        if (!isOurs(m_attempt)) {
            finishAttempt();
            Q_EMIT failed(tr("Another user's program holds Tovella's instance socket at %1.").arg(m_path));
            return;
        }
        m_attempt->write(line);
    });
    connect(m_attempt, &QLocalSocket::readyRead, this, [this] {
        m_reply += m_attempt->readAll();
        // The reply may come in pieces: "o" waits for more, but 64 bytes without a newline count
        // as a wrong answer.
        if (!m_reply.contains('\n') && m_reply.size() < 64)
            return;
        const bool taken = m_reply.startsWith("ok\n");
        finishAttempt();
        taken ? Q_EMIT handedOver() : takeOver();
    });
    // No socket, one left behind by an instance that crashed, or an instance
    // that closed without answering.
    connect(m_attempt, &QLocalSocket::errorOccurred, this, [this] {
        finishAttempt();
        takeOver();
    });
    m_deadline->start(handOverTimeoutMs);
    m_attempt->connectToServer(m_path);
}

// Signals are disconnected before abort(), which could otherwise report back and start a second
// takeover. The objects go through deleteLater() because callers run inside their signals.
void SingleInstance::finishAttempt()
{
    if (m_deadline) {
        m_deadline->stop();
        m_deadline->deleteLater();
        m_deadline = nullptr;
    }
    if (m_attempt) {
        m_attempt->disconnect(this);
        m_attempt->abort();
        m_attempt->deleteLater();
        m_attempt = nullptr;
    }
}

void SingleInstance::takeOver()
{
    // Nobody took the message: whatever socket is left there is stale.
    QLocalServer::removeServer(m_path);
    auto *server = new QLocalServer(this);
    // Must come before listen(), which creates the socket with these access rights.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        const QString reason = server->errorString();
        delete server;
        Q_EMIT failed(tr("Tovella could not open its instance socket at %1: %2").arg(m_path, reason));
        return;
    }
    // Set only once listening has succeeded, because isPrimary() reads this pointer.
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    Q_EMIT becamePrimary();
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!isOurs(socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A peer that never finishes its line is not kept waiting for.
    QTimer::singleShot(handOverTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0) {
            // An unfinished line is kept for the next read up to 8192 bytes; the longest one
            // start() sends is 8192 plus its newline, so it still fits.
            if (buffer.size() > maxMessageBytes)
                socket->abort();
            else
                socket->setProperty("buffer", buffer);
            return;
        }
        const QByteArray message = buffer.left(end);
        socket->write("ok\n");
        // Lets the pending reply go out before closing, which abort() would discard.
        socket->disconnectFromServer();
        // An empty message is acknowledged too, but not announced.
        if (!message.isEmpty() && message.size() <= maxMessageBytes)
            Q_EMIT messageReceived(message);
    });
}

} // namespace tovella

#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

#include <unistd.h>

namespace tovella {

SingleInstance::SingleInstance(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    return QStringLiteral("tovella-%1").arg(::getuid());
}

bool SingleInstance::listen()
{
    if (sendToRunning(QByteArray(), 500))
        return false;
    // No one answered: a socket left by a crashed instance is stale.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
                const qsizetype end = buffer.indexOf('\n');
                if (end < 0) {
                    if (buffer.size() > maxMessageBytes)
                        socket->abort();
                    else
                        socket->setProperty("buffer", buffer);
                    return;
                }
                const QByteArray message = buffer.left(end);
                socket->write("ok\n");
                socket->disconnectFromServer();
                if (!message.isEmpty() && message.size() <= maxMessageBytes)
                    Q_EMIT messageReceived(message);
            });
        }
    });
    return true;
}

bool SingleInstance::sendToRunning(const QByteArray &message, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray line = message;
    line.replace('\n', ' ');
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

} // namespace tovella

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace tovella {

// Keeps one running Tovella per user. The first process listens on a local
// socket in the user's runtime folder, which only the user can enter; a later
// launch hands its message (a reopen request, or a link) to the running one
// and ends. Peers of another user are refused on both sides, and nothing here
// waits synchronously: start-up is driven by the event loop and bounded.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxMessageBytes = 8192;
    // How long a launch waits for a running instance to take its message
    // before it treats that instance as gone and becomes the running one.
    static constexpr int handOverTimeoutMs = 1500;

    // path: the socket's path; by default one per user in the runtime folder.
    explicit SingleInstance(QString path = defaultPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/tovella/instance (Qt makes a private runtime folder
    // when the desktop gives none).
    static QString defaultPath();

    // Offers the message to a running instance. Ends in exactly one of
    // handedOver() (this launch should end), becamePrimary() (this process is
    // the running instance now) or failed().
    void start(const QByteArray &message);
    bool isPrimary() const { return m_server != nullptr; }

Q_SIGNALS:
    void handedOver();
    void becamePrimary();
    void failed(const QString &reason);
    // A later launch's message. It comes from another process: treat it as
    // untrusted input.
    void messageReceived(const QByteArray &message);

private:
    void takeOver();
    void finishAttempt();
    void serve(QLocalSocket *socket);

    QString m_path;
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_attempt = nullptr;
    QTimer *m_deadline = nullptr;
    QByteArray m_reply;
};

// The user id of the process at the other end of a connected local socket;
// -1 when the system does not tell.
qint64 peerUserId(qintptr socketDescriptor);

} // namespace tovella

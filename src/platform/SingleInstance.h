#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace tovella {

// Keeps one running Tovella per user. The first process listens on a local
// socket that only this user can reach; a later launch hands its message (a
// reopen request, or a link) to the running one and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxMessageBytes = 8192;

    // name: the socket's name; by default one per user.
    explicit SingleInstance(QString name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // Becomes the running instance; false when another one already runs.
    bool listen();
    // Sends a message to the running instance; false when none answers.
    bool sendToRunning(const QByteArray &message, int timeoutMs = 2000) const;

Q_SIGNALS:
    // A later launch's message. It comes from another process: treat it as
    // untrusted input.
    void messageReceived(const QByteArray &message);

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace tovella

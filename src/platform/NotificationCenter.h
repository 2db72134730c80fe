#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tovella {

// In-process notifications between parts of the application, keyed by name.
// Posting delivers synchronously, on the posting thread, to every observer.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static NotificationCenter *shared();

    void post(const QString &name);
    // Calls fn for every post of name until context is destroyed or the
    // returned connection is disconnected.
    QMetaObject::Connection observe(const QString &name, QObject *context, std::function<void()> fn);

Q_SIGNALS:
    void posted(const QString &name);
};

} // namespace tovella

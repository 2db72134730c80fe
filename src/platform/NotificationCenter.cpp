/*
 * Sends every post through one signal, and each observer's lambda picks its own name out of the
 * stream.
 */
#include "NotificationCenter.h"

namespace tovella {

NotificationCenter *NotificationCenter::shared()
{
    static NotificationCenter *center = new NotificationCenter;
    return center;
}

void NotificationCenter::post(const QString &name)
{
    Q_EMIT posted(name);
}

QMetaObject::Connection NotificationCenter::observe(
    const QString &name, QObject *context, std::function<void()> fn)
{
    // The lambda keeps its own copy of name, since posts come after observe returns.
    return connect(
        this, &NotificationCenter::posted, context,
        [name, fn = std::move(fn)](const QString &posted) {
            if (posted == name)
                fn();
        },
        Qt::DirectConnection);
}

} // namespace tovella

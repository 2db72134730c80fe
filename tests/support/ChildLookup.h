#pragma once

#include <QObject>
#include <QString>

namespace tovella::test {

// The named child the test cannot go on without: a missing one ends the run
// with its name rather than a crash on a null pointer.
template<typename T>
T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

} // namespace tovella::test

#pragma once

// What the agent's action tests stand up in place of the desktop: a shell
// script where a child program would run, and the application in front; and
// how many files this process holds open, to see that nothing is left behind.

#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace tovella::test {

// Writes an executable shell script with the given body; empty when it cannot.
inline QString writeStandIn(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

inline FrontmostApplication application(
    const QString &id, const QString &name, qint64 pid, quint64 window = 0)
{
    FrontmostApplication app;
    app.id = id;
    app.name = name;
    app.processId = pid;
    app.window = window;
    return app;
}

// The descriptors this process has open now.
inline qsizetype openDescriptorCount()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

} // namespace tovella::test

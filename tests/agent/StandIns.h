#pragma once

// What the agent's action tests stand up in place of the desktop: a shell
// script where a child program would run, and the application in front.

#include "platform/Workspace.h"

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

} // namespace tovella::test

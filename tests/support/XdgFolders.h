#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace tovella::test {

// Application folders laid out in a temporary directory and found through
// the XDG variables, as a desktop session sets them: home/applications for
// the user, system/applications for the system, and a listed folder that
// does not exist.
class XdgFolders
{
public:
    // Empties the folder and points XDG_DATA_HOME and XDG_DATA_DIRS at it.
    void reset()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS",
            (m_dir.filePath(QStringLiteral("system")) + u':' + m_dir.filePath(QStringLiteral("missing")))
                .toUtf8());
    }
    QString root() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString home() const { return m_dir.filePath(QStringLiteral("home/applications")); }
    QString system() const { return m_dir.filePath(QStringLiteral("system/applications")); }

private:
    QTemporaryDir m_dir;
};

// Writes a file, making its folder first.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace tovella::test

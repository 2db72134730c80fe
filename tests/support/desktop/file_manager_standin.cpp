// A file manager as the session bus sees it: it owns
// org.freedesktop.FileManager1 and writes the URIs of each ShowItems call,
// one a line, into the file named by its first argument. With "refuse" as its
// second argument it answers every call with an error. It prints "ready" once
// the name is its own.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

class FileManager final : public QDBusVirtualObject
{
public:
    FileManager(QString record, bool refuse)
        : m_record(std::move(record))
        , m_refuse(refuse)
    { }

    QString introspect(const QString &) const override
    {
        return QStringLiteral(R"(<interface name="org.freedesktop.FileManager1">
  <method name="ShowItems"><arg type="as" name="uris" direction="in"/><arg type="s" name="startupId" direction="in"/></method>
</interface>)");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.FileManager1")
            || message.member() != QLatin1String("ShowItems")) {
            return false;
        }
        if (m_refuse) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("the folder is gone")));
            return true;
        }
        const QStringList uris = message.arguments().value(0).toStringList();
        QSaveFile file(m_record);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(uris.join(u'\n').toUtf8());
            file.commit();
        }
        connection.send(message.createReply());
        return true;
    }

private:
    QString m_record;
    bool m_refuse;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    FileManager manager(QString::fromLocal8Bit(argv[1]), argc > 2 && qstrcmp(argv[2], "refuse") == 0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager)
        || !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        std::fprintf(stderr, "cannot own org.freedesktop.FileManager1\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

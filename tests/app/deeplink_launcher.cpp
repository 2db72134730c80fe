// A later launch of Tovella as its own process: hands its arguments to the
// instance listening under the given name, as the application's entry does.
// Usage: deeplink_launcher <instance socket path> [arguments...]

#include "app/DeepLinks.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    tovella::SingleInstance instance(arguments.takeAt(1));
    QObject::connect(&instance, &tovella::SingleInstance::handedOver, [] { QCoreApplication::exit(0); });
    QObject::connect(&instance, &tovella::SingleInstance::becamePrimary, [] {
        QCoreApplication::exit(3); // nobody was running
    });
    QObject::connect(&instance, &tovella::SingleInstance::failed, [] { QCoreApplication::exit(4); });
    QMetaObject::invokeMethod(
        &instance, [&] { instance.start(tovella::DeepLinks::launchMessage(arguments)); },
        Qt::QueuedConnection);
    return app.exec();
}

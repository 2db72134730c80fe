// A later launch of Tovella as its own process: hands its arguments to the
// instance listening under the given name, as the application's entry does.
// Usage: deeplink_launcher <instance name> [arguments...]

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
    if (instance.listen())
        return 3; // nobody was running
    return instance.sendToRunning(tovella::DeepLinks::launchMessage(arguments)) ? 0 : 4;
}

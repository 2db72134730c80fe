// A link from outside: as a launch argument handed to the running instance
// over its socket and read back from the message there, and as a message
// another process sent. What arrives is the link that was given, whole, or
// nothing that reads as a link; every link is parsed and its invitation
// token read.
#include "app/DeepLinks.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QTemporaryDir *folder = nullptr;
tovella::SingleInstance *running = nullptr;
std::optional<QByteArray> received;

void readLink(const QString &text)
{
    if (const auto link = tovella::DeepLinks::parse(text))
        (void)tovella::DeepLinks::inviteToken(*link);
}

// Starts an instance with its message and runs the event loop until it has
// handed the message over, become the running instance or failed (which may
// happen within start()).
void runUntilSettled(tovella::SingleInstance &instance, const QByteArray &message)
{
    bool settled = false;
    QEventLoop loop;
    const auto settle = [&] {
        settled = true;
        loop.quit();
    };
    QObject::connect(&instance, &tovella::SingleInstance::handedOver, &loop, settle);
    QObject::connect(&instance, &tovella::SingleInstance::becamePrimary, &loop, settle);
    QObject::connect(&instance, &tovella::SingleInstance::failed, &loop, settle);
    instance.start(message);
    if (!settled)
        loop.exec();
}

// Hands message to the running instance as a later launch does; the message
// the running instance received, if any.
std::optional<QByteArray> handOver(const QByteArray &message)
{
    received.reset();
    tovella::SingleInstance later(folder->filePath(QStringLiteral("instance")));
    runUntilSettled(later, message);
    if (later.isPrimary())
        std::abort(); // the running instance was not found
    // The running instance emits after it answered; let it finish.
    for (int i = 0; i < 100 && !received; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return received;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    running = new tovella::SingleInstance(folder->filePath(QStringLiteral("instance")));
    QObject::connect(running, &tovella::SingleInstance::messageReceived,
        [](const QByteArray &message) { received = message; });
    runUntilSettled(*running, tovella::DeepLinks::launchMessage({QStringLiteral("tovella")}));
    if (!running->isPrimary())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    // A message as another process may send it.
    if (const auto link = tovella::DeepLinks::linkFromMessage(bytes))
        readLink(*link);

    // The input as a launch argument, handed to the running instance.
    const QString argument = QString::fromUtf8(bytes);
    readLink(argument);
    const QStringList arguments {QStringLiteral("tovella"), argument};
    const std::optional<QString> given = tovella::DeepLinks::linkArgument(arguments);
    const std::optional<QByteArray> message = handOver(tovella::DeepLinks::launchMessage(arguments));
    const std::optional<QString> arrived
        = message ? tovella::DeepLinks::linkFromMessage(*message) : std::optional<QString>();
    // A link may be lost on the way, or made unreadable (the socket's line
    // breaks become spaces), never changed into another link.
    if (arrived && arrived != given && tovella::DeepLinks::parse(*arrived))
        std::abort();
    if (arrived)
        readLink(*arrived);
    return 0;
}

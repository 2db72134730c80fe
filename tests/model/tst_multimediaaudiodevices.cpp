#include "platform/desktop/MultimediaAudioDevices.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace tovella;

namespace {

// Runs pactl against the session's sound server; its output, or nothing when it fails.
std::optional<QString> pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<AudioInputInfo> inputWithId(const AudioDevices &devices, const QString &id)
{
    for (const AudioInputInfo &input : devices.audioInputs())
        if (input.id == id)
            return input;
    return std::nullopt;
}

} // namespace

// Capture devices of a real sound server (the test session's PulseAudio, with
// a sine-wave source and a null sink): each device is known by the server's
// source name, and devices plugged in and out are announced and listed.
class MultimediaAudioDevicesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !pactl({QStringLiteral("info")}))
            QSKIP("no sound server in this session (scripts/with-test-session starts one)");
    }

    void devicesAreKnownByTheServersSourceName()
    {
        MultimediaAudioDevices devices;
        const auto sine = inputWithId(devices, QStringLiteral("tovella_sine"));
        QVERIFY2(sine, qPrintable(*pactl({"list", "short", "sources"})));
        QVERIFY(!sine->name.isEmpty());
        QVERIFY(sine->name != sine->id); // the description people read, not the name
    }

    void pluggingInAndOutIsAnnouncedAndListed()
    {
        MultimediaAudioDevices devices;
        QSignalSpy changed(&devices, &AudioDevices::audioInputsChanged);
        const QString id = QStringLiteral("tovella_plugged_%1").arg(QCoreApplication::applicationPid());
        const auto module
            = pactl({"load-module", "module-sine-source", "source_name=" + id, "frequency=880"});
        QVERIFY(module);
        const auto unload = qScopeGuard([&] { pactl({"unload-module", *module}); });

        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0 && inputWithId(devices, id), 10000);
        changed.clear();
        QVERIFY(pactl({"unload-module", *module}));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0 && !inputWithId(devices, id), 10000);
        QVERIFY(inputWithId(devices, QStringLiteral("tovella_sine")));
    }
};

QTEST_MAIN(MultimediaAudioDevicesTest)
#include "tst_multimediaaudiodevices.moc"

#include "platform/desktop/MultimediaAudioCapture.h"
#include "platform/desktop/MultimediaAudioDevices.h"
#include "platform/desktop/MultimediaSoundPlayer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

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

const char *const childVariable = "TOVELLA_AUDIO_START_CHILD";
const QString missingServerNotice
    = QStringLiteral("tovella: no sound server or sound device is available: dictation and sounds are off");

// A short silent 16-bit mono WAV file.
QByteArray silentWav()
{
    const QByteArray samples(800, '\0');
    QByteArray file(44, '\0');
    char *h = file.data();
    std::memcpy(h, "RIFF", 4);
    qToLittleEndian<quint32>(36 + samples.size(), h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(1, h + 22);
    qToLittleEndian<quint32>(16000, h + 24);
    qToLittleEndian<quint32>(32000, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(samples.size(), h + 40);
    return file + samples;
}

// What a start does with sound: the device list, the voice sounds and the
// capture, and a sound effect of the shell's own, loaded and played.
int startWithSound()
{
    MultimediaAudioDevices devices;
    MultimediaSoundPlayer sounds;
    MultimediaAudioCapture capture;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("start.wav")));
    if (!file.open(QIODevice::WriteOnly) || file.write(silentWav()) < 0)
        return 2;
    file.close();
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(file.fileName()));
    QDeadlineTimer loading(10000);
    while (effect.status() == QSoundEffect::Loading && !loading.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    effect.play();
    sounds.play(SoundPlayer::Sound::voiceActivate);
    try {
        capture.start({}, [](const float *, qsizetype) {});
        capture.stop();
    } catch (const AudioCaptureError &) { }
    QCoreApplication::processEvents();
    return 0;
}

} // namespace

// Capture devices of a real sound server (the test session's PulseAudio, with
// a sine-wave source and a null sink): each device is known by the server's
// source name, and devices plugged in and out are announced and listed. A
// start without any sound server is watched from outside, in a child.
class MultimediaAudioDevicesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()).startsWith("withoutAServer"))
            return;
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || !pactl({QStringLiteral("info")}))
            QSKIP("no sound server in this session (scripts/with-test-session starts one)");
    }

    // Qt Multimedia's complaints stay off standard error unless the logging
    // rules ask for them, and the missing server is told once.
    void withoutAServerStartsQuietly_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("qtLinesShown");
        QTest::newRow("default") << QString() << false;
        QTest::newRow("rules ask for Qt's lines") << QStringLiteral("tovella.audio.qt.warning=true") << true;
    }

    void withoutAServerStartsQuietly()
    {
        QFETCH(QString, rules);
        QFETCH(bool, qtLinesShown);
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        env.insert(
            QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("none")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!rules.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        const QString output = errors + QString::fromLocal8Bit(child.readAllStandardOutput());

        QCOMPARE(errors.count(missingServerNotice), 1);
        QCOMPARE(output.contains(QLatin1String("pa_context_connect() failed")), qtLinesShown);
        if (!qtLinesShown)
            QCOMPARE(errors.trimmed(), missingServerNotice);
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

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The start that withoutAServerStartsQuietly watches from outside.
    if (qEnvironmentVariableIsSet(childVariable))
        return startWithSound();
    MultimediaAudioDevicesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_multimediaaudiodevices.moc"

// Capture from a real sound server: the test session's PulseAudio. Its sine
// microphone renders two seconds ahead and hands them over in one block, the
// least friendly timing a server has; a second microphone made here from the
// silent output's monitor, with a sine played into it, runs in real time with
// short periods as a sound card does. Skipped where no sound server runs.

#include "platform/desktop/MultimediaAudioCapture.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

using namespace tovella;

namespace {

const QString blockMicrophone = QStringLiteral("tovella_sine");
const QString monitorMicrophone = QStringLiteral("tovella_monitor_mic");

// Runs pactl; answers its output, or a null string when it fails.
QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

bool isListed(const QString &id)
{
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        if (QString::fromUtf8(device.id()) == id)
            return true;
    return false;
}

} // namespace

class TestAudioCapture : public QObject
{
    Q_OBJECT

    QStringList m_modules;
    QProcess m_steadyReader;

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || QMediaDevices::audioInputs().isEmpty())
            QSKIP("no sound server with a capture device");
        // A sine played into the silent output; its monitor carries it as
        // 16-bit stereo. Qt lists no monitors, so the monitor is offered as a
        // capture device of its own.
        for (const QStringList &module :
            {QStringList {QStringLiteral("module-sine"), QStringLiteral("sink=tovella_null"),
                 QStringLiteral("frequency=440")},
                QStringList {QStringLiteral("module-remap-source"),
                    QStringLiteral("master=tovella_null.monitor"),
                    QStringLiteral("source_name=") + monitorMicrophone}}) {
            const QString index = pactl(QStringList {QStringLiteral("load-module")} + module);
            if (index.isEmpty())
                QSKIP("cannot make a microphone from the silent output");
            m_modules.prepend(index);
        }
        // The silent output wakes every two seconds until a reader asks for
        // less; a steady reader keeps it at short periods, as a sound card's
        // microphone is.
        m_steadyReader.setStandardOutputFile(QProcess::nullDevice());
        m_steadyReader.start(QStringLiteral("parec"),
            {QStringLiteral("--latency-msec=10"), QStringLiteral("--device=tovella_null.monitor")});
        if (!m_steadyReader.waitForStarted(10000))
            QSKIP("parec is missing");
        QTRY_VERIFY_WITH_TIMEOUT(isListed(monitorMicrophone), 10000);
    }

    void cleanupTestCase()
    {
        if (m_steadyReader.state() != QProcess::NotRunning) {
            m_steadyReader.kill();
            m_steadyReader.waitForFinished(10000);
        }
        for (const QString &module : std::as_const(m_modules))
            pactl({QStringLiteral("unload-module"), module});
    }

    void capturesTheChosenDeviceOffTheMainThread_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("channels");
        // The sine microphone delivers mono floats; the monitor 16-bit stereo.
        QTest::newRow("float source") << blockMicrophone << 1;
        QTest::newRow("16-bit monitor") << monitorMicrophone << 2;
    }

    void capturesTheChosenDeviceOffTheMainThread()
    {
        QFETCH(QString, device);
        QFETCH(int, channels);
        MultimediaAudioCapture capture;
        QVERIFY(capture.hasInputDevice());
        std::mutex mutex;
        std::vector<float> samples;
        std::atomic<bool> onMainThread = false;
        QThread *main = QThread::currentThread();
        const auto format = capture.start(device, [&](const float *data, qsizetype frames) {
            if (QThread::currentThread() == main)
                onMainThread = true;
            std::lock_guard lock(mutex);
            samples.insert(samples.end(), data, data + frames);
        });
        QVERIFY(format.sampleRate > 0);
        // The device asked for, not the default one.
        QCOMPARE(format.channelCount, channels);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                std::lock_guard lock(mutex);
                return samples.size() >= size_t(format.sampleRate) / 4;
            }(),
            10000);
        capture.stop();
        const size_t stoppedAt = [&] {
            std::lock_guard lock(mutex);
            return samples.size();
        }();
        QVERIFY(!onMainThread);

        // A sine: swings both ways with a clear amplitude, not silence.
        float low = 0, high = 0;
        for (float s : samples) {
            low = std::min(low, s);
            high = std::max(high, s);
        }
        QVERIFY2(high > 0.05f && low < -0.05f, qPrintable(QStringLiteral("range %1..%2").arg(low).arg(high)));
        QVERIFY(high <= 1.0f && low >= -1.0f);

        // Nothing arrives after stop.
        QTest::qWait(200);
        std::lock_guard lock(mutex);
        QCOMPARE(samples.size(), stoppedAt);
    }

    void keepsEveryWordOfAHold_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("realTime");
        QTest::newRow("microphone, 0.5 s") << monitorMicrophone << 500 << true;
        QTest::newRow("microphone, 1.5 s") << monitorMicrophone << 1500 << true;
        QTest::newRow("microphone, 3 s") << monitorMicrophone << 3000 << true;
        // Two seconds handed over at once, ahead of time: a hold shorter than
        // the block still keeps all it lasted.
        QTest::newRow("2-second blocks, 0.5 s") << blockMicrophone << 500 << false;
        QTest::newRow("2-second blocks, 1.5 s") << blockMicrophone << 1500 << false;
        QTest::newRow("2-second blocks, 3 s") << blockMicrophone << 3000 << false;
    }

    void keepsEveryWordOfAHold()
    {
        QFETCH(QString, device);
        QFETCH(int, holdMs);
        QFETCH(bool, realTime);
        constexpr qint64 toleranceMs = 150;
        MultimediaAudioCapture capture;
        std::atomic<qsizetype> frames = 0;
        QElapsedTimer clock;
        clock.start();
        const auto format = capture.start(device, [&](const float *, qsizetype n) { frames += n; });
        const qint64 started = clock.elapsed();
        // The key is held this long: the wait is the test's input.
        QTest::qWait(holdMs);
        const qint64 stopping = clock.elapsed();
        capture.stop();
        const qint64 stopped = clock.elapsed();

        const qint64 recordedMs = frames * 1000 / format.sampleRate;
        const QString report = QStringLiteral("recorded %1 ms of a hold of %2..%3 ms")
                                   .arg(recordedMs)
                                   .arg(stopping - started)
                                   .arg(stopped);
        QVERIFY2(recordedMs >= stopping - started - toleranceMs, qPrintable(report));
        if (realTime)
            QVERIFY2(recordedMs <= stopped + toleranceMs, qPrintable(report));
    }

    void unknownDeviceFallsBackToTheDefaultInput()
    {
        MultimediaAudioCapture capture;
        std::atomic<qsizetype> frames = 0;
        capture.start(QStringLiteral("no-such-device"), [&](const float *, qsizetype n) { frames += n; });
        QTRY_VERIFY_WITH_TIMEOUT(frames > 0, 10000);
        capture.stop();
    }
};

QTEST_MAIN(TestAudioCapture)
#include "tst_audiocapture.moc"

// Capture from a real sound server: the test session's PulseAudio with its
// sine-wave microphone. Skipped where no sound server runs.

#include "platform/desktop/MultimediaAudioCapture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

using namespace tovella;

class TestAudioCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") || QMediaDevices::audioInputs().isEmpty())
            QSKIP("no sound server with a capture device");
    }

    void capturesTheSineSourceOffTheMainThread_data()
    {
        QTest::addColumn<QString>("device");
        // The sine microphone delivers floats; the silent output's monitor
        // delivers 16-bit stereo, fed here by a sine played into that output.
        QTest::newRow("float source") << QStringLiteral("tovella_sine");
        QTest::newRow("16-bit monitor") << QStringLiteral("tovella_null.monitor");
    }

    void capturesTheSineSourceOffTheMainThread()
    {
        QFETCH(QString, device);
        QString module;
        if (device.endsWith(QLatin1String(".monitor"))) {
            QProcess pactl;
            pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("load-module"), QStringLiteral("module-sine"),
                    QStringLiteral("sink=tovella_null"), QStringLiteral("frequency=440")});
            if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
                QSKIP("cannot play into the silent output");
            module = QString::fromLatin1(pactl.readAllStandardOutput()).trimmed();
        }
        auto unload = qScopeGuard([&] {
            if (!module.isEmpty())
                QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("unload-module"), module});
        });
        MultimediaAudioCapture capture;
        QVERIFY(capture.hasInputDevice());
        std::mutex mutex;
        std::vector<float> samples;
        std::atomic<bool> onMainThread = false;
        QThread *main = QThread::currentThread();
        const auto format
            = capture.start(QStringLiteral("tovella_sine"), [&](const float *data, qsizetype frames) {
                  if (QThread::currentThread() == main)
                      onMainThread = true;
                  std::lock_guard lock(mutex);
                  samples.insert(samples.end(), data, data + frames);
              });
        QVERIFY(format.sampleRate > 0);
        QVERIFY(format.channelCount > 0);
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

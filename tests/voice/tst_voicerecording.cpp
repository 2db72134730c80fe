// The recording buffer filled by the capture thread, its sample conversion,
// its size cap, and the WAV file written from it.

#include "voice/AudioRecording.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>
#include <thread>
#include <vector>

using namespace tovella;

// Feeds floats into AudioRecording and checks the 16-bit samples it hands back, the limit on how
// much it keeps, and the WAV bytes and file built from such samples. The conversion runs as a
// table with a fresh recording for each row, so rows cannot affect one another. The cap check
// shares one recording between two threads, while the WAV checks call static functions and need no
// recording.
class TestVoiceRecording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void convertsSamples_data()
    {
        QTest::addColumn<float>("sample");
        QTest::addColumn<int>("stored");
        QTest::newRow("silence") << 0.0f << 0;
        QTest::newRow("full scale") << 1.0f << 32767;
        // The scale is 32767 on both sides, so -32768 is not reached even by clipped input.
        QTest::newRow("negative full scale") << -1.0f << -32767;
        QTest::newRow("clipped above") << 3.5f << 32767;
        QTest::newRow("clipped below") << -2.0f << -32767;
        // 0.5 * 32767 = 16383.5, cut toward zero.
        QTest::newRow("half") << 0.5f << 16383;
        QTest::newRow("negative half") << -0.5f << -16383;
        // A 16-bit device's quietest step, after its conversion to float.
        QTest::newRow("16-bit step") << 1.0f / 32768.0f << 0;
        // 1000 / 32768 * 32767 is about 999.97, and the cut toward zero makes it 999.
        QTest::newRow("16-bit level") << 1000.0f / 32768.0f << 999;
        QTest::newRow("just below full scale") << 0.99999f << 32766;
        // What a float device may hand over: no number is silence.
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
        // An infinity counts as no number and becomes 0, while a finite value beyond the range,
        // however large, is clipped.
        QTest::newRow("+inf") << std::numeric_limits<float>::infinity() << 0;
        QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 0;
        QTest::newRow("1.5") << 1.5f << 32767;
        QTest::newRow("-1.5") << -1.5f << -32767;
        QTest::newRow("largest float") << std::numeric_limits<float>::max() << 32767;
    }

    void convertsSamples()
    {
        QFETCH(float, sample);
        QFETCH(int, stored);
        AudioRecording recording;
        recording.append(&sample, 1);
        const QByteArray data = recording.data();
        QCOMPARE(data.size(), 2);
        QCOMPARE(int(qFromLittleEndian<qint16>(data.constData())), stored);
    }

    void stopsKeepingAtTheCap()
    {
        AudioRecording recording;
        // 4096 samples become 8192 bytes, so the 3600 buffers offer 29,491,200 bytes. That total
        // has to reach the cap, or the reading loop below would never end.
        const std::vector<float> buffer(4096, 0.1f);
        // Buffers arrive from another thread while the main thread reads.
        std::thread audio([&] {
            for (int i = 0; i < 3600; ++i)
                recording.append(buffer.data(), qsizetype(buffer.size()));
        });
        while (recording.size() < AudioRecording::maxAudioDataSize)
            (void)recording.data();
        // The thread uses recording and buffer by reference, so it must end before they do, and
        // before the final size is judged.
        audio.join();
        // Tested before a buffer is added: at most one buffer past the cap.
        QVERIFY(recording.size() >= AudioRecording::maxAudioDataSize);
        QVERIFY(recording.size() < AudioRecording::maxAudioDataSize + 8192);
        // A buffer is kept whole or dropped whole, never cut at the cap.
        QCOMPARE(recording.size() % 8192, 0);
        recording.clear();
        QCOMPARE(recording.size(), 0);
    }

    void writesTheWavHeader()
    {
        // Three little-endian samples: 1, 32767 and -32768.
        const QByteArray samples = QByteArray::fromHex("0100ff7f0080");
        const QByteArray file = AudioRecording::wavFile(samples, 44100);
        // The RIFF size is 42, the 36 header bytes that follow it plus 6 of data. The format
        // fields are a chunk length of 16, PCM, one channel, 44100 Hz, 88200 bytes per second, 2
        // bytes per frame and 16 bits.
        const QByteArray expected = QByteArray("RIFF") + QByteArray::fromHex("2a000000") + "WAVEfmt "
            + QByteArray::fromHex("10000000"
                                  "0100"
                                  "0100"
                                  "44ac0000"
                                  "88580100"
                                  "0200"
                                  "1000")
            + "data" + QByteArray::fromHex("06000000") + samples;
        QCOMPARE(file.toHex(), expected.toHex());
    }

    void writesAUserOnlyFileOrNothing()
    {
        QTemporaryDir dir;
        // Without samples no file is written and no path comes back.
        QVERIFY(!AudioRecording::writeWAVFile({}, 48000, dir.path()));

        const auto path = AudioRecording::writeWAVFile(QByteArray(2000, '\1'), 48000, dir.path());
        QVERIFY(path);
        const QFileInfo info(*path);
        QCOMPARE(info.dir().path(), dir.path());
        QVERIFY(QRegularExpression(
            QStringLiteral(
                "^voice_recording_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.wav$"))
                    .match(info.fileName())
                    .hasMatch());
        // A 44-byte header and the 2000 bytes of samples.
        QCOMPARE(info.size(), 2044);
        QCOMPARE(info.permissions()
                & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());

        // A folder that is not there: nothing, no throw.
        QVERIFY(!AudioRecording::writeWAVFile(QByteArray(2000, '\1'), 48000, dir.filePath("gone/deeper")));
    }
};

QTEST_GUILESS_MAIN(TestVoiceRecording)
#include "tst_voicerecording.moc"

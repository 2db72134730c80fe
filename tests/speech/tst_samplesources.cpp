#include "AudioFixtures.h"
#include "LogCapture.h"
#include "ReferenceConversion.h"

#include "speech/models/AudioConverter.h"
#include "speech/models/StreamingAudioSourceFactory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <numeric>

using namespace voxtide;
using namespace voxtide::test;
using tovella::test::AudioFixtures::tone;

namespace {

constexpr float sentinel = -7.0f;

std::vector<float> ramp(int n)
{
    std::vector<float> samples(n);
    std::iota(samples.begin(), samples.end(), 0.0f);
    return samples;
}

} // namespace

class TestSampleSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copyRules_data();
    void copyRules();
    void diskBackedSourceMatchesTheInMemoryConversion();
    void stereoMatchesThePlainResamplerPath();
    void manyChannelsAreMixedDown();
    void emptyAudioGivesAnEmptySource();
    void failuresRemoveTheTemporaryFile_data();
    void failuresRemoveTheTemporaryFile();

private:
    QStringList temporaryEntries() const
    {
        return QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir m_audio;
    QTemporaryDir m_temp; // the factory's temporary folder
};

void TestSampleSources::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("com.tidewright.StreamingAudioSourceFactory.debug=true"));
}

void TestSampleSources::copyRules_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("firstValue"); // value written to destination[0], -1: nothing written
    QTest::addColumn<int>("written");

    // Sources of 1000 samples whose sample i is i.
    QTest::newRow("middle") << qint64(10) << qint64(5) << 10 << 5;
    QTest::newRow("tail past the end") << qint64(960) << qint64(100) << 960 << 40;
    QTest::newRow("negative start") << qint64(-5) << qint64(3) << 0 << 3;
    QTest::newRow("start at the end") << qint64(1000) << qint64(10) << -1 << 0;
    QTest::newRow("start past the end") << qint64(5000) << qint64(10) << -1 << 0;
    QTest::newRow("count 0") << qint64(0) << qint64(0) << -1 << 0;
    QTest::newRow("negative count") << qint64(0) << qint64(-4) << -1 << 0;
}

void TestSampleSources::copyRules()
{
    QFETCH(qint64, start);
    QFETCH(qint64, count);
    QFETCH(int, firstValue);
    QFETCH(int, written);

    const std::vector<float> samples = ramp(1000);
    const QString raw = m_audio.filePath(QStringLiteral("ramp.raw"));
    QFile file(raw);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char *>(samples.data()), qint64(samples.size() * sizeof(float)));
    file.close();

    const ArrayAudioSampleSource array(samples);
    const DiskBackedAudioSampleSource disk(DiskBackedAudioSampleSource::mapFile(raw), raw);
    QCOMPARE(disk.sampleCount(), 1000);
    for (const StreamingAudioSampleSource *source : {static_cast<const StreamingAudioSampleSource *>(&array),
             static_cast<const StreamingAudioSampleSource *>(&disk)}) {
        std::vector<float> destination(120, sentinel);
        source->copySamples(destination.data(), start, count);
        for (int i = 0; i < 120; ++i) {
            const float expected = i < written ? float(firstValue + i) : sentinel;
            QCOMPARE(destination[i], expected);
        }
    }
}

void TestSampleSources::diskBackedSourceMatchesTheInMemoryConversion()
{
    const QString path = m_audio.filePath(QStringLiteral("minute.wav"));
    QVERIFY2(tone(path, 48000, 1, 60.0, 440, 0.5), qPrintable(tovella::test::AudioFixtures::lastError()));

    ScopedSystemLog log;
    const StreamingAudioSourceFactory factory(m_temp.path());
    const DiskBackedAudioSampleSource source = factory.makeDiskBackedSource(path, 16000);

    QVERIFY(std::abs(source.sampleCount() - 960000) <= 1);
    const QFileInfo file(source.fileURL());
    QVERIFY(QRegularExpression(
        QStringLiteral(
            "^voxtide-streaming-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.raw$"))
                .match(file.fileName())
                .hasMatch());
    QCOMPARE(file.size(), 4 * source.sampleCount());
    QCOMPARE(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    const QFileInfo folder(file.absolutePath());
    QCOMPARE(folder.absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
    QCOMPARE(folder.permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup),
        QFile::Permissions());

    // The same samples as the whole file converted in memory.
    const std::vector<float> expected = AudioConverter().resampleFile(path);
    QCOMPARE(qint64(expected.size()), source.sampleCount());
    std::vector<float> chunk(240000);
    float worst = 0;
    for (qint64 start = 0; start < source.sampleCount(); start += qint64(chunk.size())) {
        std::fill(chunk.begin(), chunk.end(), 0.0f);
        source.copySamples(chunk.data(), start, qint64(chunk.size()));
        for (qint64 i = 0; i < qint64(chunk.size()) && start + i < source.sampleCount(); ++i)
            worst = std::max(worst, std::abs(chunk[size_t(i)] - expected[size_t(start + i)]));
    }
    QVERIFY2(worst < 1e-5f, qPrintable(QString::number(worst)));

    QCOMPARE(log->messages(),
        (QStringList {QStringLiteral("Streaming conversion 48000.0Hz×1ch → 16000.0Hz×1ch"),
            QStringLiteral("Streaming audio temp file size=%1 bytes").arg(file.size()),
            QStringLiteral("Streaming audio total samples=%1").arg(source.sampleCount())}));

    // Cleaning up removes the file and its folder; the mapping stays readable.
    source.cleanup();
    QVERIFY(!QFileInfo::exists(file.absoluteFilePath()));
    QCOMPARE(temporaryEntries(), QStringList());
    float sample = sentinel;
    source.copySamples(&sample, 8000, 1);
    QCOMPARE(sample, expected[8000]);
}

// The one-pass mix of interleaved frames gives, sample for sample, what
// libsndfile plus an average plus libsoxr give.
void TestSampleSources::stereoMatchesThePlainResamplerPath()
{
    const QString path = m_audio.filePath(QStringLiteral("stereo.wav"));
    // Two different channels, long enough for several blocks and an odd tail.
    QVERIFY2(tovella::test::AudioFixtures::sox({QStringLiteral("-n"), QStringLiteral("-r"),
                 QStringLiteral("48000"), QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                 QStringLiteral("16"), path, QStringLiteral("synth"), QStringLiteral("1.2345"),
                 QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("pinknoise"),
                 QStringLiteral("vol"), QStringLiteral("0.4")}),
        qPrintable(tovella::test::AudioFixtures::lastError()));
    bool ok = false;
    const std::vector<float> expected
        = referenceConversion(QFile::encodeName(path).toStdString(), 16000, &ok);
    QVERIFY(ok);

    const DiskBackedAudioSampleSource source
        = StreamingAudioSourceFactory(m_temp.path()).makeDiskBackedSource(path, 16000);
    std::vector<float> samples(size_t(source.sampleCount()));
    source.copySamples(samples.data(), 0, source.sampleCount());
    source.cleanup();
    QCOMPARE(samples.size(), expected.size());
    QVERIFY(std::memcmp(samples.data(), expected.data(), samples.size() * sizeof(float)) == 0);
}

void TestSampleSources::manyChannelsAreMixedDown()
{
    const QString path = m_audio.filePath(QStringLiteral("four.flac"));
    QVERIFY2(tone(path, 44100, 4, 3.0, 440, 0.5), qPrintable(tovella::test::AudioFixtures::lastError()));
    const DiskBackedAudioSampleSource source
        = StreamingAudioSourceFactory(m_temp.path()).makeDiskBackedSource(path, 16000);
    QVERIFY(std::abs(source.sampleCount() - 48000) <= 1);

    std::vector<float> samples(size_t(source.sampleCount()));
    source.copySamples(samples.data(), 0, source.sampleCount());
    double sum = 0;
    for (size_t i = 1600; i < samples.size() - 1600; ++i)
        sum += double(samples[i]) * samples[i];
    QVERIFY(std::abs(std::sqrt(sum / double(samples.size() - 3200)) - 0.5 / std::sqrt(2.0)) < 0.02);
    source.cleanup();
}

void TestSampleSources::emptyAudioGivesAnEmptySource()
{
    const QString path = m_audio.filePath(QStringLiteral("empty.wav"));
    QVERIFY2(tovella::test::AudioFixtures::silence(path, 16000, 1, 0),
        qPrintable(tovella::test::AudioFixtures::lastError()));
    const DiskBackedAudioSampleSource source
        = StreamingAudioSourceFactory(m_temp.path()).makeDiskBackedSource(path, 16000);
    QCOMPARE(source.sampleCount(), 0);
    float sample = sentinel;
    source.copySamples(&sample, 0, 1);
    QCOMPARE(sample, sentinel);
    source.cleanup();
    QCOMPARE(temporaryEntries(), QStringList());
}

void TestSampleSources::failuresRemoveTheTemporaryFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("targetRate");
    QTest::addColumn<QString>("description"); // a prefix
    QTest::addColumn<QString>("errorLine"); // a prefix

    QTest::newRow("missing file")
        << QStringLiteral("missing.wav") << 16000
        << QStringLiteral("Processing failed: Could not open the audio file ")
        << QStringLiteral("Streaming audio source creation failed: Could not open the audio file ");
    // Fails while reading, after the temporary file was made and written to.
    QTest::newRow("file damaged midway")
        << QStringLiteral("damaged.flac") << 16000
        << QStringLiteral("Processing failed: Failed while reading audio: Could not read the audio file ")
        << QStringLiteral("Streaming conversion failed before file mapping: ");
    QTest::newRow("rate no recording uses")
        << QStringLiteral("one-hertz.wav") << 16000
        << QStringLiteral("Processing failed: Unsupported audio format 2 ch, 1 Hz, "
                          "Float32, deinterleaved; failed to create converter")
        << QString();
    QTest::newRow("no converter for the rate")
        << QStringLiteral("tone.wav") << 0
        << QStringLiteral("Processing failed: Unsupported audio format 1 ch, 48000 Hz, "
                          "Float32, deinterleaved; failed to create converter")
        << QString();
}

void TestSampleSources::failuresRemoveTheTemporaryFile()
{
    QFETCH(QString, file);
    QFETCH(int, targetRate);
    QFETCH(QString, description);
    QFETCH(QString, errorLine);

    const QString path = m_audio.filePath(file);
    if (file == QLatin1String("tone.wav"))
        QVERIFY(tone(path, 48000, 1, 1.0));
    if (file == QLatin1String("one-hertz.wav"))
        QVERIFY(tovella::test::AudioFixtures::declaredWav(path, 1, 2, 8, 2048));
    if (file == QLatin1String("damaged.flac")) {
        // Three seconds of FLAC whose middle third is overwritten: the decoder loses sync there.
        QVERIFY(tone(path, 48000, 1, 3.0));
        QFile flac(path);
        QVERIFY(flac.open(QIODevice::ReadWrite));
        QByteArray bytes = flac.readAll();
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 4000; ++i)
            bytes[i] = char(i * 7919);
        QVERIFY(flac.seek(0));
        QCOMPARE(flac.write(bytes), bytes.size());
    }
    ScopedSystemLog log;
    try {
        StreamingAudioSourceFactory(m_temp.path()).makeDiskBackedSource(path, targetRate);
        QFAIL("made a source");
    } catch (const StreamingAudioError &error) {
        QVERIFY2(
            error.localizedDescription().startsWith(description), qPrintable(error.localizedDescription()));
    }
    QCOMPARE(temporaryEntries(), QStringList());
    const QStringList errors = log->messages();
    if (errorLine.isEmpty())
        QVERIFY(!log->contains(QStringLiteral("Streaming audio source creation failed")));
    else
        QVERIFY2(log->contains(errorLine), qPrintable(errors.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestSampleSources)
#include "tst_samplesources.moc"

/*
 * Checks how AudioConverter turns buffers and files into mono float samples at 16 kHz. Buffers are
 * built in memory and files are written by the audio fixtures into one temporary directory; both
 * go to the converter, and the returned vector is compared with arithmetic done by hand. Buffers
 * of one or two channels and buffers of more take different ways through the converter, so the
 * tests cover both. Where exact samples cannot be foretold, as after a compressed format, length
 * and signal level are checked instead. The tests share the directory but use distinct file names,
 * so none depends on another.
 */
#include "AudioFixtures.h"

#include "speech/models/AudioConverter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace voxtide;
using tovella::test::AudioFixtures::tone;

namespace {

// Takes one vector per channel. There must be at least one channel, since the frame count is read
// from the first, and no later channel may be longer than it, because each is copied whole into
// room made for that count.
AudioPCMBuffer floatBuffer(double rate, const std::vector<std::vector<float>> &channels)
{
    const qint64 frames = qint64(channels.front().size());
    auto buffer = AudioPCMBuffer::make(
        AudioFormat {CommonFormat::pcmFloat32, rate, int(channels.size()), false}, frames);
    for (size_t c = 0; c < channels.size(); ++c)
        std::copy(channels[c].begin(), channels[c].end(), buffer->floatChannelData(int(c)));
    buffer->setFrameLength(frames);
    return *buffer;
}

// Root mean square with `skip` samples left out at both ends: 32000 samples and a skip of 1600
// measure indices 1600 to 30399. Writing the bound as `i + skip` avoids the unsigned wrap that
// `size() - skip` would give on a short vector; with nothing left to measure the result is 0
// rather than a division by zero.
double rms(const std::vector<float> &samples, size_t skip = 0)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = skip; i + skip < samples.size(); ++i, ++n)
        sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

} // namespace

class TestAudioConverter : public QObject
{
    Q_OBJECT

private slots:
    void targetFormatIsCopied();
    void manyChannelsAreMixedDownOnly();
    void manyChannelsAreInterpolatedLinearly();
    void manualPathNeedsFloatSamples();
    void filesOfCommonFormats_data();
    void filesOfCommonFormats();
    void speechKeepsItsLengthAndLevel();
    void unreadableFilesFailWithTheReadersError();
    void ratesNoRecordingUsesFailAtOnce_data();
    void ratesNoRecordingUsesFailAtOnce();
    void errorTexts();

private:
    // Removed with its contents when the test object is destroyed, so files stay on disk from one
    // data row to the next.
    QTemporaryDir m_dir;
};

void TestAudioConverter::targetFormatIsCopied()
{
    // QCOMPARE on two vectors compares the elements with ==, so this demands an untouched copy.
    // The 1e-7 would be lost on a detour through 16-bit samples, and -1 sits at full scale.
    const std::vector<float> samples {0.0f, 0.25f, -1.0f, 0.125f, 1e-7f};
    QCOMPARE(AudioConverter().resampleBuffer(floatBuffer(16000, {samples})), samples);
    // The nested braces make one channel of zero frames, not zero channels, which keeps the
    // helper's look at the first channel valid.
    QCOMPARE(AudioConverter().resampleBuffer(floatBuffer(16000, {{}})), std::vector<float>());
}

void TestAudioConverter::manyChannelsAreMixedDownOnly()
{
    // Four channels at the target rate: each sample is the sum of the four times 0.25.
    const std::vector<std::vector<float>> channels {
        {0.1f, 0.5f, -1.0f}, {0.2f, 0.5f, -1.0f}, {0.3f, 0.5f, -1.0f}, {0.4f, -0.5f, 0.6f}};
    // Float addition depends on its order, and the vectors must be equal to the last bit, so the
    // sums are bracketed channel by channel. The second sample is (0.5 + 0.5 + 0.5 - 0.5) * 0.25 =
    // 0.25, the third about -2.4 * 0.25 = -0.6.
    const std::vector<float> expected {
        (((0.1f + 0.2f) + 0.3f) + 0.4f) * 0.25f, 0.25f, (-3.0f + 0.6f) * 0.25f};
    QCOMPARE(AudioConverter().resampleBuffer(floatBuffer(16000, channels)), expected);
}

void TestAudioConverter::manyChannelsAreInterpolatedLinearly()
{
    // 3 channels at 48 kHz, 10 frames: 10 / 3 = 3 samples, sample j at input position 3j.
    std::vector<std::vector<float>> channels(3, std::vector<float>(10));
    // The channels carry i, 2i and 0.5, so a dropped or repeated channel changes the mix. The
    // expected values are (3i + 0.5) / 3 for i = 0, 3 and 6, about 0.167, 3.167 and 6.167. Input 9
    // would fit a fourth output, but 10 / 3 is cut to 3.
    for (int i = 0; i < 10; ++i) {
        channels[0][i] = float(i);
        channels[1][i] = float(i) * 2;
        channels[2][i] = 0.5f;
    }
    // Multiplies by the rounded third instead of dividing by 3, because the two can differ in the
    // last bit and the comparison below is exact.
    auto mono = [&](int i) { return ((channels[0][i] + channels[1][i]) + channels[2][i]) * (1.0f / 3.0f); };
    QCOMPARE(AudioConverter().resampleBuffer(floatBuffer(48000, channels)),
        (std::vector<float> {mono(0), mono(3), mono(6)}));

    // 3 channels at 44.1 kHz: step 2.75625, 8 frames give 2 samples; the second
    // lies between input 2 and 3, three quarters and a bit of the way.
    std::vector<std::vector<float>> odd(3, std::vector<float>(8, 0.0f));
    odd[0] = {0.3f, 0, 0.75f, 2.25f, 0, 0, 0, 0};
    const std::vector<float> result = AudioConverter().resampleBuffer(floatBuffer(44100, odd));
    QCOMPARE(result.size(), size_t(2));
    QCOMPARE(result[0], 0.3f * (1.0f / 3.0f));
    const float f = float(2.75625 - 2.0);
    QCOMPARE(result[1], (1.0f - f) * (0.75f * (1.0f / 3.0f)) + f * (2.25f * (1.0f / 3.0f)));
    // The same value worked out independently: the mono inputs are 0.25 and 0.75, the fraction is
    // 0.75625, and 0.24375 * 0.25 + 0.75625 * 0.75 = 0.628125.
    QVERIFY(std::abs(result[1] - 0.628125f) < 1e-6f);

    // Fewer frames than one output step: nothing.
    QCOMPARE(AudioConverter().resampleBuffer(floatBuffer(48000, {{1}, {1}, {1}})), std::vector<float>());
}

void TestAudioConverter::manualPathNeedsFloatSamples()
{
    // Three channels rule out the resampler, and the mixing done by hand reads float samples,
    // which a 16-bit buffer does not offer.
    auto buffer = AudioPCMBuffer::make(AudioFormat {CommonFormat::pcmInt16, 48000, 3, true}, 30);
    buffer->setFrameLength(30);
    try {
        AudioConverter().resampleBuffer(*buffer);
        QFAIL("converted without float samples");
    } catch (const AudioConverterError &error) {
        QCOMPARE(error.kind(), AudioConverterError::Kind::failedToCreateBuffer);
    }

    // One or two channels of 16-bit samples go through the resampler.
    auto stereo = AudioPCMBuffer::make(AudioFormat {CommonFormat::pcmInt16, 16000, 2, true}, 4);
    for (int c = 0; c < 2; ++c)
        std::fill_n(stereo->int16ChannelData(c), 4, qint16(16384));
    stereo->setFrameLength(4);
    const auto samples = AudioConverter().resampleBuffer(*stereo);
    QCOMPARE(samples.size(), size_t(4));
    // 16384 / 32768 is 0.5, and the mean of two equal channels stays there. Adding the channels
    // without halving would give 1.0, far outside the tolerance.
    QVERIFY(std::abs(samples[2] - 0.5f) < 0.05f);
}

void TestAudioConverter::filesOfCommonFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("tolerance"); // samples; compressed formats pad their frames

    // Two seconds make 32000 samples at the target rate. A file already at that rate must hit the
    // number exactly, a resampled one may be a sample off, and the compressed formats with padding
    // get 1600 samples, a tenth of a second.
    QTest::newRow("wav 16 kHz mono") << QStringLiteral("a.wav") << 16000 << 1 << 0;
    QTest::newRow("wav 44.1 kHz mono") << QStringLiteral("b.wav") << 44100 << 1 << 1;
    QTest::newRow("wav 48 kHz stereo") << QStringLiteral("c.wav") << 48000 << 2 << 1;
    QTest::newRow("wav 48 kHz 4 channels") << QStringLiteral("d.wav") << 48000 << 4 << 1;
    QTest::newRow("flac 44.1 kHz 4 channels") << QStringLiteral("e.flac") << 44100 << 4 << 1;
    QTest::newRow("flac 48 kHz mono") << QStringLiteral("f.flac") << 48000 << 1 << 1;
    QTest::newRow("mp3 44.1 kHz stereo") << QStringLiteral("g.mp3") << 44100 << 2 << 1600;
    QTest::newRow("ogg 48 kHz mono") << QStringLiteral("h.ogg") << 48000 << 1 << 1600;
}

void TestAudioConverter::filesOfCommonFormats()
{
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, tolerance);

    const QString path = m_dir.filePath(name);
    // A fixture that cannot be written fails here with its own message, before the converter is
    // involved.
    QVERIFY2(
        tone(path, rate, channels, 2.0, 440, 0.5), qPrintable(tovella::test::AudioFixtures::lastError()));
    const std::vector<float> samples = AudioConverter().resampleFile(path);

    // The size is made signed before the subtraction; an unsigned difference would wrap to a huge
    // number for a result shorter than 32000.
    QVERIFY2(
        std::abs(qint64(samples.size()) - 32000) <= tolerance, qPrintable(QString::number(samples.size())));
    // A sine of amplitude 0.5 keeps its level (0.5 / sqrt 2) through every path.
    const double level = rms(samples, 1600);
    // The level should be about 0.354. The tenth of a second skipped at both ends keeps padding
    // and filter edges from pulling it down.
    QVERIFY2(std::abs(level - 0.5 / std::sqrt(2.0)) < 0.02, qPrintable(QString::number(level)));
}

void TestAudioConverter::speechKeepsItsLengthAndLevel()
{
    const QString path = m_dir.filePath(QStringLiteral("speech.wav"));
    QVERIFY2(
        tovella::test::AudioFixtures::speech(path, QStringLiteral("Please rewrite this sentence for me.")),
        qPrintable(tovella::test::AudioFixtures::lastError()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 frames = (file.size() - 44) / 2; // 16-bit mono at 22050 Hz

    const std::vector<float> samples = AudioConverter().resampleFile(path);
    QVERIFY(std::abs(double(samples.size()) - double(frames) * 16000.0 / 22050.0) <= 2);
    // Compares magnitudes, so a deep negative swing counts as a peak too. The result must not be
    // empty, as the end iterator may not be dereferenced.
    const float peak = *std::max_element(
        samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
    QVERIFY(std::abs(peak) > 0.1f);
}

void TestAudioConverter::unreadableFilesFailWithTheReadersError()
{
    QFile text(m_dir.filePath(QStringLiteral("notes.wav")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("these are not samples");
    text.close();

    // One path that does not exist and one that exists but holds plain text: both must surface as
    // the reader's PlatformError, naming the file.
    for (const QString &path : {m_dir.filePath(QStringLiteral("missing.wav")), text.fileName()}) {
        try {
            AudioConverter().resampleFile(path);
            QFAIL("read an unreadable file");
        } catch (const PlatformError &error) {
            QCOMPARE(error.domain(), QStringLiteral("Audio"));
            QCOMPARE(error.filePath(), path);
            QVERIFY(error.localizedDescription().contains(path));
        }
    }
}

void TestAudioConverter::ratesNoRecordingUsesFailAtOnce_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<qint64>("expectedLength"); // -1: fails
    // A 2 KB file declaring 1 Hz stereo would ask the resampler for a
    // 16,000-fold upsampling through an enormous filter.
    QTest::newRow("1 Hz stereo file") << 1.0 << 2 << true << qint64(-1);
    // These rows sit right beside the limits: 1,000 Hz and 768,000 Hz still convert, one hertz
    // further out fails, and more than two channels get no exemption. The accepted lengths come
    // from 16000 frames: 16000 * 16000 / 1000 = 256000 and 16000 * 16000 / 768000 = 333.3.
    QTest::newRow("999 Hz buffer") << 999.0 << 1 << false << qint64(-1);
    QTest::newRow("768,001 Hz buffer") << 768001.0 << 2 << false << qint64(-1);
    QTest::newRow("4 channels at 500 Hz") << 500.0 << 4 << false << qint64(-1);
    QTest::newRow("1,000 Hz buffer") << 1000.0 << 1 << false << qint64(256000);
    QTest::newRow("768,000 Hz buffer") << 768000.0 << 2 << false << qint64(333);
}

void TestAudioConverter::ratesNoRecordingUsesFailAtOnce()
{
    QFETCH(double, rate);
    QFETCH(int, channels);
    QFETCH(bool, fromFile);
    QFETCH(qint64, expectedLength);
    const qint64 frames = 16000;
    try {
        std::vector<float> samples;
        if (fromFile) {
            const QString path = m_dir.filePath(QStringLiteral("declared.wav"));
            QVERIFY(
                tovella::test::AudioFixtures::declaredWav(path, quint32(rate), quint16(channels), 8, 2048));
            samples = AudioConverter().resampleFile(path);
        } else {
            samples = AudioConverter().resampleBuffer(floatBuffer(rate,
                std::vector<std::vector<float>>(size_t(channels), std::vector<float>(size_t(frames), 0.1f))));
        }
        // Reached when nothing was thrown, so a row that expects failure ends here; the handler
        // below holds the opposite check for rows that expect a length.
        QVERIFY2(expectedLength >= 0, "converted");
        QVERIFY2(std::abs(qint64(samples.size()) - expectedLength) <= 1,
            qPrintable(QString::number(samples.size())));
    } catch (const AudioConverterError &error) {
        QVERIFY2(expectedLength < 0, qPrintable(error.localizedDescription()));
        QCOMPARE(error.kind(), AudioConverterError::Kind::conversionFailed);
        QVERIFY2(error.localizedDescription().startsWith(
                     QStringLiteral("Audio conversion failed: Unsupported sample rate %1 Hz")
                         .arg(rate, 0, 'g', 17)),
            qPrintable(error.localizedDescription()));
    }
}

void TestAudioConverter::errorTexts()
{
    QCOMPARE(AudioConverterError::conversionFailed().localizedDescription(),
        QStringLiteral("Audio conversion failed: Unknown error"));
    // The text of a wrapped exception can be had only by rethrowing it, so the description must go
    // through the pointer to find "bad ratio"; without one it falls back to "Unknown error".
    QCOMPARE(AudioConverterError::conversionFailed(
                 std::make_exception_ptr(
                     PlatformError(QStringLiteral("Resampler"), 0, QStringLiteral("bad ratio"))))
                 .localizedDescription(),
        QStringLiteral("Audio conversion failed: bad ratio"));
    QCOMPARE(AudioConverterError::failedToCreateConverter().localizedDescription(),
        QStringLiteral("Failed to create audio converter"));
    QCOMPARE(AudioConverterError::failedToCreateBuffer().localizedDescription(),
        QStringLiteral("Failed to create conversion buffer"));
}

QTEST_GUILESS_MAIN(TestAudioConverter)
#include "tst_audioconverter.moc"

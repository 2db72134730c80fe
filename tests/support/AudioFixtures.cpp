/*
 * Creates audio files for tests: tones and silence with sox, speech with espeak-ng, and a PCM WAV
 * written byte by byte from given header fields. The external programs go through run(), which
 * waits for them to end. Each function returns false on failure and leaves the reason in one
 * shared string, which lastError() returns.
 */
#include "AudioFixtures.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace tovella::test {

namespace {

// Set on failure only and not cleared by a success, so it is meaningful right after a false
// result.
QString g_lastError;

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        g_lastError = program + QStringLiteral(" did not start: ") + process.errorString();
        return false;
    }
    // Closes the child's standard input, so a program that reads it sees the end instead of
    // waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        g_lastError = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))
            + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

bool AudioFixtures::sox(const QStringList &arguments)
{
    return run(QStringLiteral("sox"), arguments);
}

namespace {
// Output options: 16-bit samples where the format has a sample size.
QStringList outputOptions(const QString &path, int rate, int channels)
{
    // sox applies format options to the file named after them, so the path must come last.
    QStringList options {
        QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"), QString::number(channels)};
    if (path.endsWith(QLatin1String(".wav")) || path.endsWith(QLatin1String(".flac")))
        options << QStringLiteral("-b") << QStringLiteral("16");
    return options << path;
}
} // namespace

bool AudioFixtures::tone(
    const QString &path, int rate, int channels, double seconds, double frequency, double volume)
{
    // For example, 2 seconds of 440 Hz becomes: sox -n -r 16000 -c 1 -b 16 a.wav synth 2 sine 440
    // vol 0.5.
    return sox(QStringList {QStringLiteral("-n")} + outputOptions(path, rate, channels)
        + QStringList {QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
            QString::number(frequency), QStringLiteral("vol"), QString::number(volume)});
}

bool AudioFixtures::silence(const QString &path, int rate, int channels, double seconds)
{
    // The null input has no end of its own; trim sets the length.
    return sox(QStringList {QStringLiteral("-n")} + outputOptions(path, rate, channels)
        + QStringList {QStringLiteral("trim"), QStringLiteral("0"), QString::number(seconds)});
}

bool AudioFixtures::speech(const QString &path, const QString &text)
{
    return run(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path, text});
}

bool AudioFixtures::declaredWav(
    const QString &path, quint32 rate, quint16 channels, quint16 bits, quint32 dataBytes)
{
    QByteArray bytes;
    // v is the lambda's own copy, so it can be overwritten with its little-endian form before its
    // bytes are appended.
    const auto u32
        = [&](quint32 v) { bytes.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 4); };
    const auto u16
        = [&](quint16 v) { bytes.append(reinterpret_cast<const char *>(&(v = qToLittleEndian(v))), 2); };
    // Sample sizes round up to whole bytes: 2 channels of 24 bits give 6.
    const quint16 blockAlign = quint16(channels * ((bits + 7) / 8));
    bytes.append("RIFF");
    // 36 is "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8).
    u32(36 + dataBytes);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(channels);
    u32(rate);
    u32(rate * blockAlign);
    u16(blockAlign);
    u16(bits);
    bytes.append("data");
    u32(dataBytes);
    // A repeatable pattern of low bytes: 0, 37, 74, and 259 wraps to 3 at i = 7.
    for (quint32 i = 0; i < dataBytes; ++i)
        bytes.append(char(i * 37));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        g_lastError = QStringLiteral("Could not write ") + path;
        return false;
    }
    return true;
}

QString AudioFixtures::lastError()
{
    return g_lastError;
}

} // namespace tovella::test

#pragma once

#include <QString>
#include <QStringList>

namespace tovella::test {

// Audio files made at test time with sox and espeak-ng. Each function returns
// false (and lastError() says why) when the tool fails.
namespace AudioFixtures {

// A sine tone: sox -n -r <rate> -c <channels> -b 16 <path> synth <seconds> sine <frequency> vol <volume>.
// The file type follows the path's extension (wav, flac, mp3, ogg).
bool tone(
    const QString &path, int rate, int channels, double seconds, double frequency = 440, double volume = 0.5);
// Silence of the given length.
bool silence(const QString &path, int rate, int channels, double seconds);
// Spoken text, 16-bit mono WAV as espeak-ng writes it (22050 Hz).
bool speech(const QString &path, const QString &text);
// A PCM WAV file written byte by byte with whatever header values are given
// (no tool would write a rate of 1 Hz); the data is dataBytes of a ramp.
bool declaredWav(const QString &path, quint32 rate, quint16 channels, quint16 bits, quint32 dataBytes);
// Any sox invocation.
bool sox(const QStringList &arguments);
QString lastError();

} // namespace AudioFixtures

} // namespace tovella::test

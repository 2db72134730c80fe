/*
 * Captures sound from an input device on a dedicated thread and hands channel 0 to the tap as
 * floats. start and close run their work on m_worker through blocking queued calls, so the source,
 * its buffer and the tap are touched only on the capture thread, and the caller waits for the
 * outcome. While a capture runs, readyRead drives deliverAvailable, which converts whole frames
 * and calls the tap. The tap must not call start or stop, since a blocking call into its own
 * thread would never return.
 */
#include "MultimediaAudioCapture.h"

#include "MultimediaAudioDevices.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tovella {

namespace {

// Channel 0 of whole frames as floats in [-1, 1].
std::vector<float> firstChannel(const QAudioFormat &format, const char *data, qsizetype frames)
{
    std::vector<float> out(static_cast<size_t>(frames));
    const int frameBytes = format.bytesPerFrame();
    for (qsizetype i = 0; i < frames; ++i) {
        // Stepping by whole frames picks channel 0: in 16-bit stereo a frame has 4 bytes, so frame
        // 3 starts at byte 12. The bytes may not be aligned for the sample type, hence the memcpy
        // below.
        const char *p = data + i * frameBytes;
        switch (format.sampleFormat()) {
        case QAudioFormat::UInt8:
            // Unsigned samples are centred on 128: 0 becomes -1, 128 becomes 0 and 255 about
            // 0.992.
            out[size_t(i)] = (float(static_cast<unsigned char>(*p)) - 128.0f) / 128.0f;
            break;
        case QAudioFormat::Int16: {
            qint16 v;
            std::memcpy(&v, p, sizeof v);
            out[size_t(i)] = float(v) / 32768.0f;
            break;
        }
        case QAudioFormat::Int32: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            out[size_t(i)] = float(double(v) / 2147483648.0);
            break;
        }
        case QAudioFormat::Float:
            std::memcpy(&out[size_t(i)], p, sizeof(float));
            break;
        default:
            out[size_t(i)] = 0;
        }
    }
    return out;
}

// The period asked of the device: 4096 frames or 50 ms, whichever is shorter.
// A sound server left to choose may hand over seconds at once.
int periodFrames(int sampleRate)
{
    // At 16000 Hz this gives 800 frames, and at 96000 Hz 4800 is cut to 4096; the lower limit
    // keeps a rate below 20 from giving none.
    return std::clamp(sampleRate / 20, 1, 4096);
}

} // namespace

MultimediaAudioCapture::MultimediaAudioCapture(QObject *parent)
    : AudioCapture(parent)
    , m_worker(new QObject)
{
    MultimediaAudioDevices::quietenMissingServer();
    m_thread.setObjectName(QStringLiteral("audio capture"));
    // An object with a parent cannot be moved to another thread, so the worker has none and is
    // deleted when the thread finishes.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

MultimediaAudioCapture::~MultimediaAudioCapture()
{
    // Whatever the tap writes to may be gone already: nothing more is handed over.
    close(false);
    // Only after close: its blocking call needs the thread's event loop still running.
    m_thread.quit();
    m_thread.wait();
}

bool MultimediaAudioCapture::hasInputDevice() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

AudioCapture::Format MultimediaAudioCapture::start(const QString &deviceId, Tap tap)
{
    stop();
    Format result;
    QString failure;
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            QAudioDevice device = QMediaDevices::defaultAudioInput();
            // An id that matches no present device leaves the default one in place.
            if (!deviceId.isEmpty()) {
                for (const QAudioDevice &candidate : QMediaDevices::audioInputs())
                    if (QString::fromUtf8(candidate.id()) == deviceId)
                        device = candidate;
            }
            const QAudioFormat format = device.preferredFormat();
            if (device.isNull() || format.sampleRate() <= 0 || format.channelCount() <= 0
                || format.sampleFormat() == QAudioFormat::Unknown) {
                failure = QStringLiteral("No audio input device is available");
                return;
            }
            m_source = new QAudioSource(device, format);
            // Read as the period ends, not when the server's own buffer is full.
            m_source->setBufferSize(format.bytesForFrames(periodFrames(format.sampleRate())));
            m_partial.clear();
            m_tap = std::move(tap);
            m_io = m_source->start();
            if (!m_io || m_source->error() != QAudio::NoError) {
                failure = QStringLiteral("The audio input device could not be opened");
                delete m_source;
                m_source = nullptr;
                m_io = nullptr;
                m_tap = nullptr;
                return;
            }
            QObject::connect(m_io, &QIODevice::readyRead, m_worker, [this] { deliverAvailable(); });
            result = {format.sampleRate(), format.channelCount()};
        },
        Qt::BlockingQueuedConnection);
    // The failure is carried out of the lambda and thrown here, on the caller's thread, because an
    // exception must not pass through Qt's event loop.
    if (!failure.isEmpty())
        throw AudioCaptureError(failure);
    return result;
}

void MultimediaAudioCapture::deliverAvailable()
{
    if (!m_io || !m_source)
        return;
    m_partial += m_io->readAll();
    const QAudioFormat format = m_source->format();
    const int frameBytes = format.bytesPerFrame();
    const qsizetype frames = m_partial.size() / frameBytes;
    if (frames == 0)
        return;
    const std::vector<float> samples = firstChannel(format, m_partial.constData(), frames);
    // Bytes of an unfinished frame wait for the next read: of 10 bytes in 4-byte frames, 8 are
    // handed over and 2 stay.
    m_partial.remove(0, frames * frameBytes);
    m_tap(samples.data(), frames);
}

void MultimediaAudioCapture::stop()
{
    close(true);
}

void MultimediaAudioCapture::close(bool drain)
{
    QMetaObject::invokeMethod(
        m_worker,
        [this, drain] {
            if (!m_source)
                return;
            // Hold the stream where it is, then take what the server has
            // already sent: closing at once would throw the last period away.
            if (drain) {
                m_source->suspend();
                deliverAvailable();
            }
            m_source->stop();
            delete m_source;
            m_source = nullptr;
            m_io = nullptr;
            m_partial.clear();
            m_tap = nullptr;
        },
        Qt::BlockingQueuedConnection);
}

} // namespace tovella

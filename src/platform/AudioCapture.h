#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

namespace tovella {

// Why a capture could not start; description() is the sound system's own words.
class AudioCaptureError : public std::runtime_error
{
public:
    explicit AudioCaptureError(const QString &description)
        : std::runtime_error(description.toStdString())
        , m_description(description)
    { }
    QString description() const { return m_description; }

private:
    QString m_description;
};

// Microphone capture in the device's own format. The tap receives every buffer
// as float samples in [-1, 1] (whatever the device delivers), channel 0 only,
// on the capture thread, never on the main thread.
class AudioCapture : public QObject
{
    Q_OBJECT
public:
    struct Format
    {
        int sampleRate = 0;
        int channelCount = 0;
    };
    // samples: frames values of channel 0. Runs on the capture thread.
    using Tap = std::function<void(const float *samples, qsizetype frames)>;

    using QObject::QObject;
    ~AudioCapture() override;

    // Whether the machine has any capture device at all.
    virtual bool hasInputDevice() const = 0;
    // Starts capturing from the device of that id, or from the default input
    // when the id is empty or names no present device. Throws
    // AudioCaptureError when no usable device exists or the stream fails to
    // start. Returns the capture format; the tap is called until stop().
    virtual Format start(const QString &deviceId, Tap tap) = 0;
    // Stops capturing. What the device captured up to the stop reaches the
    // tap before this returns; after that the tap is not called again.
    virtual void stop() = 0;
};

} // namespace tovella

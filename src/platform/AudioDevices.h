#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace tovella {

// One audio capture device as the sound system reports it.
struct AudioInputInfo
{
    // Stable across restarts and reconnections of the same device; what the
    // settings keep as the chosen microphone.
    QString id;
    // The name the sound system shows for the device.
    QString name;

    bool operator==(const AudioInputInfo &) const = default;
};

// The audio capture devices of the machine and word of their coming and going.
class AudioDevices : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioDevices() override;

    // The capture devices in the sound system's order; the system's default
    // input is not marked among them.
    virtual QList<AudioInputInfo> audioInputs() const = 0;

    // The process-wide implementation, installed by the application at start-up
    // (the sound system needs the desktop library); null until then.
    static AudioDevices *shared();
    static void setShared(AudioDevices *devices);

Q_SIGNALS:
    // A device was connected or disconnected. May be emitted on any thread.
    void audioInputsChanged();
};

} // namespace tovella

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tovella {

class AudioDevices;

// One entry of the microphone choice: a capture device, or the system's
// default input under the id "system_default".
struct AudioInputDevice
{
    QString id;
    QString name;
    bool isDefault = false;

    bool operator==(const AudioInputDevice &) const = default;
};

size_t qHash(const AudioInputDevice &device, size_t seed = 0);

// The microphones voice input can record from: the system-default entry first,
// then the capture devices in the sound system's order. Rebuilt on the main
// thread whenever a device comes or goes.
class AudioDeviceManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *systemDefaultId = "system_default";
    static constexpr const char *systemDefaultName = "System Default (Auto)";

    // Lists the devices at once and follows their connections from then on.
    // devices may be null: then only the system-default entry is listed.
    explicit AudioDeviceManager(AudioDevices *devices, QObject *parent = nullptr);

    // Over AudioDevices::shared(), which the application installs at start-up.
    static AudioDeviceManager *shared();

    QList<AudioInputDevice> availableDevices() const { return m_availableDevices; }

    // Rebuilds and publishes the list, also when nothing changed.
    void refreshDevices();
    // A device came or went, on any thread: queues one refresh on this object's thread.
    void devicesChanged();

Q_SIGNALS:
    // After every refresh.
    void availableDevicesChanged();

private:
    QPointer<AudioDevices> m_devices;
    QList<AudioInputDevice> m_availableDevices;
};

} // namespace tovella

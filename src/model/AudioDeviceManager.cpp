/*
 * Builds the microphone list from scratch on each refresh and publishes it. A change notice from
 * the sound system passes through devicesChanged(), which only queues a refresh, so the list is
 * replaced on the thread this object lives in.
 */
#include "AudioDeviceManager.h"

#include "platform/AudioDevices.h"

#include <QHashFunctions>

namespace tovella {

size_t qHash(const AudioInputDevice &device, size_t seed)
{
    return qHashMulti(seed, device.id, device.name, device.isDefault);
}

AudioDeviceManager::AudioDeviceManager(AudioDevices *devices, QObject *parent)
    : QObject(parent)
    , m_devices(devices)
{
    refreshDevices();
    // Direct, so the slot runs on the emitting thread; it must therefore not touch the list
    // itself.
    if (devices)
        connect(devices, &AudioDevices::audioInputsChanged, this, &AudioDeviceManager::devicesChanged,
            Qt::DirectConnection);
}

AudioDeviceManager *AudioDeviceManager::shared()
{
    static AudioDeviceManager *manager = new AudioDeviceManager(AudioDevices::shared());
    return manager;
}

void AudioDeviceManager::refreshDevices()
{
    QList<AudioInputDevice> devices {
        {QLatin1String(systemDefaultId), QLatin1String(systemDefaultName), true},
    };
    // The guarded pointer turns null once the device source is destroyed; a later refresh then
    // lists only the default entry.
    if (m_devices) {
        for (const AudioInputInfo &input : m_devices->audioInputs())
            devices.append({input.id, input.name, false});
    }
    m_availableDevices = std::move(devices);
    Q_EMIT availableDevicesChanged();
}

void AudioDeviceManager::devicesChanged()
{
    QMetaObject::invokeMethod(this, &AudioDeviceManager::refreshDevices, Qt::QueuedConnection);
}

} // namespace tovella

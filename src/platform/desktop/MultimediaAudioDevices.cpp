#include "MultimediaAudioDevices.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace tovella {

MultimediaAudioDevices::MultimediaAudioDevices(QObject *parent)
    : AudioDevices(parent)
    , m_devices(new QMediaDevices(this))
{
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, &AudioDevices::audioInputsChanged);
}

QList<AudioInputInfo> MultimediaAudioDevices::audioInputs() const
{
    QList<AudioInputInfo> inputs;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        inputs << AudioInputInfo {QString::fromUtf8(device.id()), device.description()};
    return inputs;
}

} // namespace tovella

#include "MultimediaAudioDevices.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTimer>

namespace tovella {

MultimediaAudioDevices::MultimediaAudioDevices(QObject *parent)
    : AudioDevices(parent)
    , m_devices(new QMediaDevices(this))
{
    m_lastSeen = audioInputs();
    connect(m_devices, &QMediaDevices::audioInputsChanged, this, [this] {
        m_lastSeen = audioInputs();
        Q_EMIT audioInputsChanged();
    });
    auto *timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &MultimediaAudioDevices::checkForChanges);
    timer->start();
}

void MultimediaAudioDevices::checkForChanges()
{
    QList<AudioInputInfo> now = audioInputs();
    if (now == m_lastSeen)
        return;
    m_lastSeen = std::move(now);
    Q_EMIT audioInputsChanged();
}

QList<AudioInputInfo> MultimediaAudioDevices::audioInputs() const
{
    QList<AudioInputInfo> inputs;
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        inputs << AudioInputInfo {QString::fromUtf8(device.id()), device.description()};
    return inputs;
}

} // namespace tovella

/*
 * Holds a list of inputs behind a mutex, so it can be queried and changed from different threads.
 * Changes that are announced update the list first and then emit the signal, so a listener that
 * queries again sees the new devices.
 */
#include "FakeAudioDevices.h"

#include <thread>

namespace tovella::test {

QList<AudioInputInfo> FakeAudioDevices::audioInputs() const
{
    QMutexLocker lock(&m_mutex);
    ++m_queries;
    return m_inputs;
}

int FakeAudioDevices::queries() const
{
    QMutexLocker lock(&m_mutex);
    return m_queries;
}

void FakeAudioDevices::setInputs(const QList<AudioInputInfo> &inputs)
{
    QMutexLocker lock(&m_mutex);
    m_inputs = inputs;
}

void FakeAudioDevices::connectDevice(const AudioInputInfo &input)
{
    {
        QMutexLocker lock(&m_mutex);
        m_inputs.append(input);
    }
    // Emitted after the lock is released: a directly connected slot may call audioInputs(), which
    // takes the same non-recursive mutex.
    Q_EMIT audioInputsChanged();
}

void FakeAudioDevices::disconnectDevice(const QString &id)
{
    {
        QMutexLocker lock(&m_mutex);
        m_inputs.removeIf([&](const AudioInputInfo &input) { return input.id == id; });
    }
    Q_EMIT audioInputsChanged();
}

void FakeAudioDevices::announceFromOtherThread()
{
    // The join waits for the emission and direct slots, not for slots queued to another thread.
    std::thread([this] { Q_EMIT audioInputsChanged(); }).join();
}

} // namespace tovella::test

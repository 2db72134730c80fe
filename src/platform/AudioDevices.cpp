/*
 * Holds the process-wide device list without owning it; the QPointer turns null when that object
 * is destroyed.
 */
#include "AudioDevices.h"

#include <QPointer>

namespace tovella {

namespace {
QPointer<AudioDevices> g_shared;
}

AudioDevices::~AudioDevices() = default;

AudioDevices *AudioDevices::shared()
{
    return g_shared;
}

void AudioDevices::setShared(AudioDevices *devices)
{
    g_shared = devices;
}

} // namespace tovella

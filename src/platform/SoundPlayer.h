#pragma once

#include <QObject>

namespace tovella {

// The short sounds of voice input. A sound that could not be loaded is
// silently absent.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    enum class Sound { voiceActivate, voiceError };

    using QObject::QObject;
    ~SoundPlayer() override;

    virtual void play(Sound sound) = 0;
};

} // namespace tovella

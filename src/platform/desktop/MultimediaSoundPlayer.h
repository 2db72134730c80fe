#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>

class QSoundEffect;

namespace tovella {

// Voice input's sounds from the application's own resources: "voice-activate"
// (else "notification") and "notification-error".
class MultimediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    explicit MultimediaSoundPlayer(QObject *parent = nullptr);

    void play(Sound sound) override;

private:
    QSoundEffect *load(const QStringList &names);
    QHash<Sound, QSoundEffect *> m_effects;
};

} // namespace tovella

/*
 * Plays short sounds held in the application's resources. The constructor prepares an effect for
 * each sound it knows, from the first name that exists, and play looks it up by key; a sound with
 * no file stays silent.
 */
#include "MultimediaSoundPlayer.h"

#include "MultimediaAudioDevices.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

namespace tovella {

MultimediaSoundPlayer::MultimediaSoundPlayer(QObject *parent)
    : SoundPlayer(parent)
{
    MultimediaAudioDevices::quietenMissingServer();
    m_effects.insert(
        Sound::voiceActivate, load({QStringLiteral("voice-activate"), QStringLiteral("notification")}));
    m_effects.insert(Sound::voiceError, load({QStringLiteral("notification-error")}));
}

QSoundEffect *MultimediaSoundPlayer::load(const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = QStringLiteral(":/sounds/%1.wav").arg(name);
        if (!QFile::exists(path))
            continue;
        auto *effect = new QSoundEffect(this);
        // QFile takes ":/sounds/x.wav", but QUrl needs the scheme in front, giving
        // "qrc:/sounds/x.wav".
        effect->setSource(QUrl(QStringLiteral("qrc") + path));
        return effect;
    }
    return nullptr;
}

void MultimediaSoundPlayer::play(Sound sound)
{
    if (QSoundEffect *effect = m_effects.value(sound))
        effect->play();
}

} // namespace tovella

#pragma once

#include "model/RawEnum.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tovella {

class ActivationPolicy;
class DefaultsStore;
class NotificationCenter;

enum class VoiceHotkey { controlHold, fnKey };
enum class VoiceInputLanguage {
    auto_,
    english,
    spanish,
    french,
    german,
    italian,
    portuguese,
    dutch,
    russian,
    polish,
    ukrainian,
    other
};
enum class VoiceOutputLanguage {
    sameAsInput,
    english,
    french,
    german,
    spanish,
    italian,
    portuguese,
    dutch,
    polish,
    russian
};

template<>
struct RawEnumTraits<VoiceHotkey>
{
    static constexpr RawCase<VoiceHotkey> cases[]
        = {{VoiceHotkey::controlHold, u"control"}, {VoiceHotkey::fnKey, u"fn"}};
};

template<>
struct RawEnumTraits<VoiceInputLanguage>
{
    static constexpr RawCase<VoiceInputLanguage> cases[] = {
        {VoiceInputLanguage::auto_, u"auto"},
        {VoiceInputLanguage::english, u"en"},
        {VoiceInputLanguage::spanish, u"es"},
        {VoiceInputLanguage::french, u"fr"},
        {VoiceInputLanguage::german, u"de"},
        {VoiceInputLanguage::italian, u"it"},
        {VoiceInputLanguage::portuguese, u"pt"},
        {VoiceInputLanguage::dutch, u"nl"},
        {VoiceInputLanguage::russian, u"ru"},
        {VoiceInputLanguage::polish, u"pl"},
        {VoiceInputLanguage::ukrainian, u"uk"},
        {VoiceInputLanguage::other, u"other"},
    };
};

template<>
struct RawEnumTraits<VoiceOutputLanguage>
{
    static constexpr RawCase<VoiceOutputLanguage> cases[] = {
        {VoiceOutputLanguage::sameAsInput, u"same"},
        {VoiceOutputLanguage::english, u"en"},
        {VoiceOutputLanguage::french, u"fr"},
        {VoiceOutputLanguage::german, u"de"},
        {VoiceOutputLanguage::spanish, u"es"},
        {VoiceOutputLanguage::italian, u"it"},
        {VoiceOutputLanguage::portuguese, u"pt"},
        {VoiceOutputLanguage::dutch, u"nl"},
        {VoiceOutputLanguage::polish, u"pl"},
        {VoiceOutputLanguage::russian, u"ru"},
    };
};

// Each language's own name for itself.
QString displayName(VoiceInputLanguage language);
QString displayName(VoiceOutputLanguage language);
// The two-letter code; none for auto and other.
std::optional<QString> languageCode(VoiceInputLanguage language);
// The English name used in translation requests; "same" for sameAsInput.
QString englishName(VoiceOutputLanguage language);

// The user's preferences that are not tied to the account. Every property is
// read once at creation and written to the defaults on every assignment, also
// when the value does not change.
class ShortcutSettings : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *memoryManagementSettingsChanged = "memoryManagementSettingsChanged";

    ShortcutSettings(DefaultsStore *defaults, NotificationCenter *notifications,
        ActivationPolicy *activationPolicy = nullptr, QObject *parent = nullptr);

    // The process-wide settings over the shared defaults; setSharedActivationPolicy
    // wires the platform hook before or after first use.
    static ShortcutSettings *shared();
    static void setSharedActivationPolicy(ActivationPolicy *policy);
    void setActivationPolicy(ActivationPolicy *policy) { m_activationPolicy = policy; }

    bool soundEnabled() const { return m_soundEnabled; }
    bool voiceSoundEnabled() const { return m_voiceSoundEnabled; }
    VoiceInputLanguage voiceInputLanguage() const { return m_voiceInputLanguage; }
    std::optional<QString> customLanguageCode() const { return m_customLanguageCode; }
    VoiceOutputLanguage voiceOutputLanguage() const { return m_voiceOutputLanguage; }
    VoiceHotkey voiceHotkey() const { return m_voiceHotkey; }
    QString selectedMicrophoneId() const { return m_selectedMicrophoneId; }
    QString userName() const { return m_userName; }
    bool showDockIcon() const { return m_showDockIcon; }
    bool memoryManagementEnabled() const { return m_memoryManagementEnabled; }
    int speechModelTimeout() const { return m_speechModelTimeout; }

    void setSoundEnabled(bool value);
    void setVoiceSoundEnabled(bool value);
    void setVoiceInputLanguage(VoiceInputLanguage value);
    void setCustomLanguageCode(const std::optional<QString> &value);
    void setVoiceOutputLanguage(VoiceOutputLanguage value);
    void setVoiceHotkey(VoiceHotkey value);
    void setSelectedMicrophoneId(const QString &value);
    void setUserName(const QString &value);
    void setShowDockIcon(bool value);
    void setMemoryManagementEnabled(bool value);
    void setSpeechModelTimeout(int minutes);

    // The text with "[Your Name]", "[your name]", "[YOUR NAME]", "[Name]" and
    // "[name]" replaced, in that order, by the user's name; unchanged when the
    // name is empty.
    QString replaceNamePlaceholders(const QString &text) const;

Q_SIGNALS:
    // Before every assignment of any property.
    void aboutToChange();
    // After every assignment of any property.
    void changed();

private:
    template<typename T, typename Write>
    void assign(T &field, T value, Write &&write);

    DefaultsStore *m_defaults;
    NotificationCenter *m_notifications;
    ActivationPolicy *m_activationPolicy;

    bool m_soundEnabled = true;
    bool m_voiceSoundEnabled = true;
    VoiceInputLanguage m_voiceInputLanguage = VoiceInputLanguage::auto_;
    std::optional<QString> m_customLanguageCode;
    VoiceOutputLanguage m_voiceOutputLanguage = VoiceOutputLanguage::sameAsInput;
    VoiceHotkey m_voiceHotkey = VoiceHotkey::controlHold;
    QString m_selectedMicrophoneId = QStringLiteral("system_default");
    QString m_userName;
    bool m_showDockIcon = true;
    bool m_memoryManagementEnabled = false;
    int m_speechModelTimeout = 2;
};

} // namespace tovella

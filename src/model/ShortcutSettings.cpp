/*
 * Loads the user's local preferences from the defaults store into memory and keeps both in step
 * from then on. The constructor reads each stored value once, putting a fallback where nothing
 * usable is stored; getters then answer from the fields alone. The property setters go through
 * assign(), which brackets the field update and the store write with two signals. A few of them
 * also tell the platform or the notification centre. The free functions above the class turn
 * language choices into labels and codes.
 */
#include "ShortcutSettings.h"

#include "platform/ActivationPolicy.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

namespace tovella {

// Gives the label for a choice. The two entries that name no language, auto_ and other, get
// English wording instead.
QString displayName(VoiceInputLanguage language)
{
    switch (language) {
    case VoiceInputLanguage::auto_:
        return QStringLiteral("Auto-detect");
    case VoiceInputLanguage::english:
        return QStringLiteral("English");
    case VoiceInputLanguage::spanish:
        return QStringLiteral("Español");
    case VoiceInputLanguage::french:
        return QStringLiteral("Français");
    case VoiceInputLanguage::german:
        return QStringLiteral("Deutsch");
    case VoiceInputLanguage::italian:
        return QStringLiteral("Italiano");
    case VoiceInputLanguage::portuguese:
        return QStringLiteral("Português");
    case VoiceInputLanguage::dutch:
        return QStringLiteral("Nederlands");
    case VoiceInputLanguage::russian:
        return QStringLiteral("Русский");
    case VoiceInputLanguage::polish:
        return QStringLiteral("Polski");
    case VoiceInputLanguage::ukrainian:
        return QStringLiteral("Українська");
    case VoiceInputLanguage::other:
        return QStringLiteral("Other...");
    }
    // Reached only by a value outside the enumerators, such as a bad cast. With no default case, a
    // compiler can warn when a new language is added without a label.
    return {};
}

QString displayName(VoiceOutputLanguage language)
{
    switch (language) {
    case VoiceOutputLanguage::sameAsInput:
        return QStringLiteral("Same as input");
    case VoiceOutputLanguage::english:
        return QStringLiteral("English");
    case VoiceOutputLanguage::french:
        return QStringLiteral("Français");
    case VoiceOutputLanguage::german:
        return QStringLiteral("Deutsch");
    case VoiceOutputLanguage::spanish:
        return QStringLiteral("Español");
    case VoiceOutputLanguage::italian:
        return QStringLiteral("Italiano");
    case VoiceOutputLanguage::portuguese:
        return QStringLiteral("Português");
    case VoiceOutputLanguage::dutch:
        return QStringLiteral("Nederlands");
    case VoiceOutputLanguage::polish:
        return QStringLiteral("Polski");
    case VoiceOutputLanguage::russian:
        return QStringLiteral("Русский");
    }
    return {};
}

// The raw value doubles as the language code, so german gives "de". The raw values of auto_ and
// other, "auto" and "other", are stored choices and not codes, so they are held back here.
std::optional<QString> languageCode(VoiceInputLanguage language)
{
    if (language == VoiceInputLanguage::auto_ || language == VoiceInputLanguage::other)
        return std::nullopt;
    return rawValue(language);
}

// Unlike displayName(), this gives "German" where the label is "Deutsch". The word for sameAsInput
// equals its raw value, a marker that a caller must tell apart from a language name.
QString englishName(VoiceOutputLanguage language)
{
    switch (language) {
    case VoiceOutputLanguage::sameAsInput:
        return QStringLiteral("same");
    case VoiceOutputLanguage::english:
        return QStringLiteral("English");
    case VoiceOutputLanguage::french:
        return QStringLiteral("French");
    case VoiceOutputLanguage::german:
        return QStringLiteral("German");
    case VoiceOutputLanguage::spanish:
        return QStringLiteral("Spanish");
    case VoiceOutputLanguage::italian:
        return QStringLiteral("Italian");
    case VoiceOutputLanguage::portuguese:
        return QStringLiteral("Portuguese");
    case VoiceOutputLanguage::dutch:
        return QStringLiteral("Dutch");
    case VoiceOutputLanguage::polish:
        return QStringLiteral("Polish");
    case VoiceOutputLanguage::russian:
        return QStringLiteral("Russian");
    }
    return {};
}

namespace {
// Kept for the first shared() call, which hands it to the constructor. It is a plain pointer that
// this code never deletes.
ActivationPolicy *g_sharedPolicy = nullptr;

// These strings are the keys under which preferences persist. Renaming one makes the constructor
// miss the saved value and take its fallback.
const QString kSoundEnabled = QStringLiteral("soundEnabled");
const QString kVoiceSoundEnabled = QStringLiteral("voiceSoundEnabled");
const QString kVoiceInputLanguage = QStringLiteral("voiceInputLanguage");
const QString kCustomLanguageCode = QStringLiteral("customLanguageCode");
const QString kVoiceOutputLanguage = QStringLiteral("voiceOutputLanguage");
const QString kVoiceHotkey = QStringLiteral("voiceHotkey");
const QString kSelectedMicrophoneId = QStringLiteral("selectedMicrophoneId");
const QString kUserName = QStringLiteral("userName");
const QString kShowDockIcon = QStringLiteral("showDockIcon");
const QString kMemoryManagementEnabled = QStringLiteral("memoryManagementEnabled");
const QString kSpeechModelTimeout = QStringLiteral("speechModelTimeout");
} // namespace

// Fills the fields directly and not through the setters, so loading emits no signal, writes
// nothing back and leaves the dock icon policy untouched.
ShortcutSettings::ShortcutSettings(DefaultsStore *defaults, NotificationCenter *notifications,
    ActivationPolicy *activationPolicy, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_notifications(notifications)
    , m_activationPolicy(activationPolicy)
{
    // Asking contains() first tells a stored false from a missing key; otherwise the settings that
    // default to true could not do so.
    auto boolOr = [this](const QString &key, bool fallback) {
        return m_defaults->contains(key) ? m_defaults->boolValue(key) : fallback;
    };
    m_soundEnabled = boolOr(kSoundEnabled, true);
    m_voiceSoundEnabled = boolOr(kVoiceSoundEnabled, true);
    // Missing text and text that matches no known raw value both end at auto_, so an unknown
    // stored language does not stop the loading.
    m_voiceInputLanguage
        = fromRawValue<VoiceInputLanguage>(m_defaults->stringValue(kVoiceInputLanguage).value_or(QString()))
              .value_or(VoiceInputLanguage::auto_);
    m_customLanguageCode = m_defaults->stringValue(kCustomLanguageCode);
    m_voiceOutputLanguage
        = fromRawValue<VoiceOutputLanguage>(m_defaults->stringValue(kVoiceOutputLanguage).value_or(QString()))
              .value_or(VoiceOutputLanguage::sameAsInput);
    // Only the exact text "fn" selects the fn key. A missing value or any other text gives
    // controlHold.
    m_voiceHotkey = m_defaults->stringValue(kVoiceHotkey) == QStringLiteral("fn") ? VoiceHotkey::fnKey
                                                                                  : VoiceHotkey::controlHold;
    m_selectedMicrophoneId
        = m_defaults->stringValue(kSelectedMicrophoneId).value_or(QStringLiteral("system_default"));
    m_userName = m_defaults->stringValue(kUserName).value_or(QString());
    m_memoryManagementEnabled = boolOr(kMemoryManagementEnabled, false);
    // The clamp runs on the 64-bit value before it is narrowed to int, so a huge number cannot
    // wrap. A stored 0 or -5 becomes 1, 3000000000 becomes 2147483647, and a missing key gives 2.
    m_speechModelTimeout = m_defaults->contains(kSpeechModelTimeout)
        ? int(std::clamp<qint64>(
            m_defaults->integerValue(kSpeechModelTimeout), 1, std::numeric_limits<int>::max()))
        : 2;
    m_showDockIcon = boolOr(kShowDockIcon, true);
}

// Created on the first call and held by a static pointer, so no destructor runs for it during
// program exit.
ShortcutSettings *ShortcutSettings::shared()
{
    static ShortcutSettings *settings
        = new ShortcutSettings(DefaultsStore::shared(), NotificationCenter::shared(), g_sharedPolicy);
    return settings;
}

void ShortcutSettings::setSharedActivationPolicy(ActivationPolicy *policy)
{
    // Set before shared() is called: if that call creates the object, the constructor already
    // receives this policy. The next line covers an object that existed before.
    g_sharedPolicy = policy;
    shared()->setActivationPolicy(policy);
}

// The common path of the property setters. The value arrives as a copy, so moving it into the
// field leaves the caller's own value intact for the write callback.
template<typename T, typename Write>
void ShortcutSettings::assign(T &field, T value, Write &&write)
{
    // Slots called directly here still read the old value from the getters; at changed() both the
    // field and the store hold the new one.
    Q_EMIT aboutToChange();
    field = std::move(value);
    write();
    Q_EMIT changed();
}

void ShortcutSettings::setSoundEnabled(bool value)
{
    assign(m_soundEnabled, value, [&] { m_defaults->setBool(kSoundEnabled, value); });
}

void ShortcutSettings::setVoiceSoundEnabled(bool value)
{
    assign(m_voiceSoundEnabled, value, [&] { m_defaults->setBool(kVoiceSoundEnabled, value); });
}

void ShortcutSettings::setVoiceInputLanguage(VoiceInputLanguage value)
{
    assign(m_voiceInputLanguage, value, [&] { m_defaults->setString(kVoiceInputLanguage, rawValue(value)); });
}

// An empty optional removes the key, so the next start reads it back as no code and not as an
// empty one.
void ShortcutSettings::setCustomLanguageCode(const std::optional<QString> &value)
{
    assign(m_customLanguageCode, value, [&] {
        if (value)
            m_defaults->setString(kCustomLanguageCode, *value);
        else
            m_defaults->remove(kCustomLanguageCode);
    });
}

void ShortcutSettings::setVoiceOutputLanguage(VoiceOutputLanguage value)
{
    assign(
        m_voiceOutputLanguage, value, [&] { m_defaults->setString(kVoiceOutputLanguage, rawValue(value)); });
}

void ShortcutSettings::setVoiceHotkey(VoiceHotkey value)
{
    assign(m_voiceHotkey, value, [&] { m_defaults->setString(kVoiceHotkey, rawValue(value)); });
}

void ShortcutSettings::setSelectedMicrophoneId(const QString &value)
{
    assign(m_selectedMicrophoneId, value, [&] { m_defaults->setString(kSelectedMicrophoneId, value); });
}

void ShortcutSettings::setUserName(const QString &value)
{
    assign(m_userName, value, [&] { m_defaults->setString(kUserName, value); });
}

// The platform is switched after the choice is saved and before changed() goes out. Without a
// policy the choice is only stored.
void ShortcutSettings::setShowDockIcon(bool value)
{
    assign(m_showDockIcon, value, [&] {
        m_defaults->setBool(kShowDockIcon, value);
        if (m_activationPolicy)
            m_activationPolicy->setPolicy(
                value ? ActivationPolicy::Policy::Regular : ActivationPolicy::Policy::Accessory);
    });
}

void ShortcutSettings::setMemoryManagementEnabled(bool value)
{
    assign(m_memoryManagementEnabled, value, [&] {
        m_defaults->setBool(kMemoryManagementEnabled, value);
        // Posted from inside the write step, so observers that read the settings find the new
        // value in the field and the store, though changed() has not been emitted yet.
        m_notifications->post(QLatin1String(memoryManagementSettingsChanged));
    });
}

void ShortcutSettings::setSpeechModelTimeout(int minutes)
{
    assign(m_speechModelTimeout, minutes, [&] {
        m_defaults->setInteger(kSpeechModelTimeout, minutes);
        m_notifications->post(QLatin1String(memoryManagementSettingsChanged));
    });
}

// With the name "Ana", "Regards, [Your Name]" becomes "Regards, Ana".
QString ShortcutSettings::replaceNamePlaceholders(const QString &text) const
{
    // Without this check an empty name would delete the placeholders from the text.
    if (m_userName.isEmpty())
        return text;
    QString result = text;
    // Matching is by exact case, so a spelling outside this list, such as "[NAME]", stays as it
    // is. Each pass replaces all occurrences in the result of the pass before.
    for (const char *placeholder : {"[Your Name]", "[your name]", "[YOUR NAME]", "[Name]", "[name]"})
        result.replace(QLatin1String(placeholder), m_userName, Qt::CaseSensitive);
    return result;
}

} // namespace tovella

#pragma once

#include "model/RawEnum.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTranslator;

namespace tovella {

class DefaultsStore;

// The interface language: the system's own, or one of the four the
// application is translated into.
enum class AppLanguage { system, english, spanish, french, german };

template<>
struct RawEnumTraits<AppLanguage>
{
    static constexpr RawCase<AppLanguage> cases[] = {
        {AppLanguage::system, u"system"},
        {AppLanguage::english, u"en"},
        {AppLanguage::spanish, u"es"},
        {AppLanguage::french, u"fr"},
        {AppLanguage::german, u"de"},
    };
};

// The name shown in the language choice: each language in itself, never
// translated; "System Default" in the interface language.
QString displayName(AppLanguage language);

// Keeps the user's interface language in the defaults and applies it to the
// running application at once: the application's translations (Qt Linguist
// catalogues, English source texts as keys) and Qt's own are swapped, which
// sends every widget a LanguageChange event, and languageChanged() tells every
// other view to translate itself again.
class LanguageManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *languageKey = "appLanguage";
    // The chosen language's code as a one-element list while a language is
    // chosen; absent for the system's own.
    static constexpr const char *appleLanguagesKey = "AppleLanguages";

    // Reads the stored choice (anything but a known raw value means system)
    // and applies it. translationsPath: where the catalogues
    // tovella_<code>.qm lie (the built-in resources by default).
    explicit LanguageManager(DefaultsStore *defaults, QString translationsPath = QStringLiteral(":/i18n"),
        QObject *parent = nullptr);
    ~LanguageManager() override;

    static LanguageManager *shared();

    AppLanguage selectedLanguage() const { return m_selectedLanguage; }
    // Every assignment, also of the current value, stores the raw value under
    // "appLanguage" and applies the language.
    void setSelectedLanguage(AppLanguage language);

    // The chosen language's locale; none for the system's own.
    std::optional<QLocale> currentLocale() const;

    // Applies the selected language to the defaults and the translations.
    void applyLanguage();
    // Installs the catalogues of the language code, or of the system's
    // languages when there is none or the code has no catalogue.
    void setBundleLanguage(const std::optional<QString> &code);

Q_SIGNALS:
    // Before every assignment of selectedLanguage.
    void aboutToChange();
    // After every application of the language, once the translations are in
    // place: views translate their texts again and take currentLocale().
    void languageChanged();
    // After an assignment that really changed the choice.
    void selectedLanguageChanged(tovella::AppLanguage language);

private:
    void removeTranslators();

    DefaultsStore *m_defaults;
    QString m_translationsPath;
    AppLanguage m_selectedLanguage = AppLanguage::system;
    std::unique_ptr<QTranslator> m_appTranslator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

// Keeps one view tree in the chosen interface language: apply runs at once and
// again after every change of language, with the chosen locale (none: the
// system's own locale stays in force). It ends with the view.
class LanguageEnvironmentModifier : public QObject
{
    Q_OBJECT
public:
    using Apply = std::function<void(const std::optional<QLocale> &locale)>;

    LanguageEnvironmentModifier(LanguageManager *languageManager, QObject *view, Apply apply);

private:
    LanguageManager *m_languageManager;
    Apply m_apply;
};

} // namespace tovella

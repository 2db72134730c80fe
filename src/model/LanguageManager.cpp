#include "LanguageManager.h"

#include "platform/DefaultsStore.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tovella {

QString displayName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::system:
        return QCoreApplication::translate("AppLanguage", "System Default");
    case AppLanguage::english:
        return QStringLiteral("English");
    case AppLanguage::spanish:
        return QStringLiteral("Español");
    case AppLanguage::french:
        return QStringLiteral("Français");
    case AppLanguage::german:
        return QStringLiteral("Deutsch");
    }
    return {};
}

LanguageManager::LanguageManager(DefaultsStore *defaults, QString translationsPath, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_translationsPath(std::move(translationsPath))
{
    m_selectedLanguage
        = fromRawValue<AppLanguage>(m_defaults->stringValue(QLatin1String(languageKey)).value_or(QString()))
              .value_or(AppLanguage::system);
    applyLanguage();
}

LanguageManager::~LanguageManager()
{
    removeTranslators();
}

LanguageManager *LanguageManager::shared()
{
    static LanguageManager *manager = new LanguageManager(DefaultsStore::shared());
    return manager;
}

void LanguageManager::setSelectedLanguage(AppLanguage language)
{
    Q_EMIT aboutToChange();
    const bool changed = language != m_selectedLanguage;
    m_selectedLanguage = language;
    m_defaults->setString(QLatin1String(languageKey), rawValue(language));
    applyLanguage();
    if (changed)
        Q_EMIT selectedLanguageChanged(language);
}

std::optional<QLocale> LanguageManager::currentLocale() const
{
    if (m_selectedLanguage == AppLanguage::system)
        return std::nullopt;
    return QLocale(rawValue(m_selectedLanguage));
}

void LanguageManager::applyLanguage()
{
    if (m_selectedLanguage == AppLanguage::system) {
        m_defaults->remove(QLatin1String(appleLanguagesKey));
        setBundleLanguage(std::nullopt);
    } else {
        const QString code = rawValue(m_selectedLanguage);
        m_defaults->setStringList(QLatin1String(appleLanguagesKey), {code});
        setBundleLanguage(code);
    }
    Q_EMIT languageChanged();
}

void LanguageManager::removeTranslators()
{
    for (auto *translator : {&m_appTranslator, &m_qtTranslator}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}

void LanguageManager::setBundleLanguage(const std::optional<QString> &code)
{
    removeTranslators();

    // The application's texts: the chosen catalogue, else the one of the
    // system's languages, else the English source texts.
    auto app = std::make_unique<QTranslator>();
    bool loaded = code && app->load(QStringLiteral("tovella_") + *code, m_translationsPath);
    if (!loaded)
        loaded = app->load(
            QLocale::system(), QStringLiteral("tovella"), QStringLiteral("_"), m_translationsPath);
    if (loaded) {
        QCoreApplication::installTranslator(app.get());
        m_appTranslator = std::move(app);
    }

    // Qt's own texts (standard buttons, dialogs) where the system has them;
    // their source texts are English.
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    const bool qtLoaded = code
        ? qt->load(QStringLiteral("qtbase_") + *code, qtPath)
        : qt->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"), qtPath);
    if (qtLoaded) {
        QCoreApplication::installTranslator(qt.get());
        m_qtTranslator = std::move(qt);
    }
}

LanguageEnvironmentModifier::LanguageEnvironmentModifier(
    LanguageManager *languageManager, QObject *view, Apply apply)
    : QObject(view)
    , m_languageManager(languageManager)
    , m_apply(std::move(apply))
{
    connect(m_languageManager, &LanguageManager::languageChanged, this,
        [this] { m_apply(m_languageManager->currentLocale()); });
    m_apply(m_languageManager->currentLocale());
}

} // namespace tovella

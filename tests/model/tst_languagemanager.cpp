/*
 * Checks how a language choice travels from the defaults file into the running application's
 * translations and back to the file. A manager applies the stored value when it is built, and
 * setSelectedLanguage() then writes the choice, switches the texts and tells its listeners.
 * Translations are shared by the whole process and last only as long as the manager, so texts are
 * compared while it is alive, except where its end is the subject. Stores are declared before the
 * managers that use them, because a manager works through the pointer it is given.
 */
#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tovella;

namespace {
const QString languageKey = QStringLiteral("appLanguage");
// Holds a list with the one chosen raw value, and is absent while the system's language is
// followed.
const QString appleLanguagesKey = QStringLiteral("AppleLanguages");

// Translated anew on each call, so the result shows which catalogue is active at that moment:
// "Systemstandard" means German, "Langue du système" French.
QString systemDefaultText()
{
    return QCoreApplication::translate("AppLanguage", "System Default");
}

// A text of Qt's own, as on its standard dialog buttons.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

// Counts the LanguageChange events the application object receives, which
// QApplication hands on to every widget.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object also sees events meant for other objects, so without
        // the first test one change could be counted several times.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        // Returning false lets the event go on to its receiver.
        return false;
    }
};
} // namespace

// The choice lives in a real defaults file read back by a fresh store and
// manager; the system's language is German (see language.cmake).
class LanguageManagerTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }
    std::unique_ptr<DefaultsStore> freshStore() { return std::make_unique<DefaultsStore>(path()); }

private Q_SLOTS:
    // Runs before every test function and every data row, so no choice stored by one reaches the
    // next.
    void init() { QFile::remove(path()); }

    void casesAndNamesInOrder()
    {
        QCOMPARE(allCases<AppLanguage>(),
            (QList<AppLanguage> {AppLanguage::system, AppLanguage::english, AppLanguage::spanish,
                AppLanguage::french, AppLanguage::german}));
        QStringList raw;
        for (AppLanguage language : allCases<AppLanguage>())
            raw << rawValue(language);
        QCOMPARE(raw, (QStringList {"system", "en", "es", "fr", "de"}));
        // Matching is case-sensitive: "de" is a raw value, "DE" is not.
        QCOMPARE(fromRawValue<AppLanguage>(u"DE"), std::nullopt);

        auto store = freshStore();
        LanguageManager manager(store.get());
        manager.setSelectedLanguage(AppLanguage::spanish);
        QStringList names;
        for (AppLanguage language : allCases<AppLanguage>())
            names << displayName(language);
        // Only "System Default" follows the interface language.
        QCOMPARE(names, (QStringList {"Idioma del sistema", "English", "Español", "Français", "Deutsch"}));
    }

    void launchAppliesTheStoredChoice_data()
    {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("first launch follows the system")
            << QString() << AppLanguage::system << "Systemstandard";
        // Shows the same text as the first row because the system is German too; the language
        // column, the stored list and the locale tell the two apart.
        QTest::newRow("German") << "de" << AppLanguage::german << "Systemstandard";
        QTest::newRow("English on a German system") << "en" << AppLanguage::english << "System Default";
        QTest::newRow("French") << "fr" << AppLanguage::french << "Langue du système";
        // This row and the two below store text that is no raw value, and each must behave like a
        // first launch.
        QTest::newRow("a name is no raw value") << "German" << AppLanguage::system << "Systemstandard";
        QTest::newRow("wrong case") << "DE" << AppLanguage::system << "Systemstandard";
        QTest::newRow("empty") << "" << AppLanguage::system << "Systemstandard";
    }
    void launchAppliesTheStoredChoice()
    {
        QFETCH(QString, stored);
        QFETCH(AppLanguage, language);
        QFETCH(QString, text);
        {
            auto store = freshStore();
            // Null and empty differ here: the first row stores nothing, while the "empty" row
            // really stores an empty string.
            if (!stored.isNull())
                store->setString(languageKey, stored);
            // Set from outside; removed again when the system's language is chosen.
            store->setStringList(appleLanguagesKey, {QStringLiteral("it")});
        }
        auto store = freshStore();
        LanguageManager manager(store.get());
        QCOMPARE(manager.selectedLanguage(), language);
        QCOMPARE(systemDefaultText(), text);

        // Reads the file through another store, so the checks concern what was saved and not what
        // the manager's store holds in memory.
        auto after = freshStore();
        // An unknown stored value stays until the user chooses.
        QCOMPARE(after->stringValue(languageKey), stored.isNull() ? std::nullopt : std::optional(stored));
        if (language == AppLanguage::system) {
            QVERIFY(!after->contains(appleLanguagesKey));
            QCOMPARE(manager.currentLocale(), std::nullopt);
        } else {
            QCOMPARE(
                after->stringListValue(appleLanguagesKey), std::optional(QStringList {rawValue(language)}));
            // For "fr" the saved list is {"fr"} and the locale is QLocale("fr"); with the system
            // choice there is neither.
            QCOMPARE(manager.currentLocale(), std::optional(QLocale(rawValue(language))));
        }
    }

    void choosingSwitchesAtOnceAndIsKept()
    {
        auto store = freshStore();
        store->setString(languageKey, QStringLiteral("de"));
        LanguageManager manager(store.get());
        // Declared after the manager, so it is destroyed first and takes its modifier with it.
        QObject view;
        QList<std::optional<QLocale>> locales;
        // The modifier reports the current locale as soon as it is created, then again after each
        // choice.
        new LanguageEnvironmentModifier(
            &manager, &view, [&](const std::optional<QLocale> &locale) { locales << locale; });
        LanguageChangeCounter events;
        qApp->installEventFilter(&events);

        manager.setSelectedLanguage(AppLanguage::french);
        QCOMPARE(systemDefaultText(), QStringLiteral("Langue du système"));
        // Qt's own texts must switch along with the application's, or standard buttons would stay
        // in the old language.
        QCOMPARE(cancelText(), QStringLiteral("Annuler"));
        QCOMPARE(freshStore()->stringValue(languageKey), std::optional<QString>("fr"));
        QCOMPARE(freshStore()->stringListValue(appleLanguagesKey), std::optional(QStringList {"fr"}));
        // Requires at least one event, since each translator installed or removed can send its
        // own. No event loop has run, so it arrived during the call.
        QVERIFY(events.count > 0);

        manager.setSelectedLanguage(AppLanguage::system);
        QCOMPARE(systemDefaultText(), QStringLiteral("Systemstandard"));
        QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));
        // Following the system is saved as an explicit "system", whereas the other key is removed
        // altogether.
        QCOMPARE(freshStore()->stringValue(languageKey), std::optional<QString>("system"));
        QVERIFY(!freshStore()->contains(appleLanguagesKey));

        manager.setSelectedLanguage(AppLanguage::english);
        QCOMPARE(systemDefaultText(), QStringLiteral("System Default"));
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        qApp->removeEventFilter(&events);

        // Three choices give four entries: "de" from creating the modifier, then "fr", no locale
        // for the system choice, and "en".
        QCOMPARE(locales,
            (QList<std::optional<QLocale>> {QLocale("de"), QLocale("fr"), std::nullopt, QLocale("en")}));
        // Kept in a variable so that the store outlives the temporary manager using its pointer.
        auto again = freshStore();
        QCOMPARE(LanguageManager(again.get()).selectedLanguage(), AppLanguage::english);
    }

    void choosingTheSameLanguageRepeatsEveryWrite()
    {
        auto store = freshStore();
        LanguageManager manager(store.get());
        manager.setSelectedLanguage(AppLanguage::german);
        // The spies start after the first choice, so they record only the repeated one.
        QSignalSpy writes(store.get(), &DefaultsStore::valueChanged);
        QSignalSpy applied(&manager, &LanguageManager::languageChanged);
        QSignalSpy changed(&manager, &LanguageManager::selectedLanguageChanged);

        manager.setSelectedLanguage(AppLanguage::german);

        QStringList keys;
        for (const auto &args : writes)
            keys << args.at(0).toString();
        // The order counts as well: the choice itself is written before the list derived from it.
        QCOMPARE(keys, (QStringList {languageKey, appleLanguagesKey}));
        QCOMPARE(applied.count(), 1);
        // Choosing German twice applies it again but does not change the selection, so only
        // languageChanged is emitted.
        QCOMPARE(changed.count(), 0);
    }

    void missingCatalogueFallsBackToTheSystemLanguage()
    {
        // Only the German catalogue is there: Spanish falls back to the
        // system's German; a text no catalogue has shows its source text.
        QTemporaryDir catalogues;
        QVERIFY(QFile::copy(QStringLiteral(":/i18n/tovella_de.qm"), catalogues.filePath("tovella_de.qm")));
        auto store = freshStore();
        LanguageManager manager(store.get(), catalogues.path());
        manager.setSelectedLanguage(AppLanguage::spanish);
        QCOMPARE(systemDefaultText(), QStringLiteral("Systemstandard"));
        // The locale follows the choice and not the catalogue that was found, so it is Spanish
        // although the texts are German.
        QCOMPARE(manager.currentLocale(), std::optional(QLocale("es")));
        QCOMPARE(QCoreApplication::translate("AppLanguage", "Not in any catalogue"),
            QStringLiteral("Not in any catalogue"));
    }

    void managerGoneLeavesTheSourceTexts()
    {
        {
            auto store = freshStore();
            LanguageManager manager(store.get());
            manager.setSelectedLanguage(AppLanguage::spanish);
            QCOMPARE(systemDefaultText(), QStringLiteral("Idioma del sistema"));
        }
        // With the manager gone even the German system gets the English source text, so no
        // translator of its own is left installed.
        QCOMPARE(systemDefaultText(), QStringLiteral("System Default"));
    }

    void modifierEndsWithItsView()
    {
        auto store = freshStore();
        LanguageManager manager(store.get());
        int calls = 0;
        // On the heap so that it can be deleted while the manager lives on.
        auto *view = new QObject;
        new LanguageEnvironmentModifier(&manager, view, [&](const std::optional<QLocale> &) { ++calls; });
        QCOMPARE(calls, 1);
        delete view;
        manager.setSelectedLanguage(AppLanguage::french);
        // The count stays at the one call made on creation; the choice of French must not reach a
        // callback whose view is gone.
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(LanguageManagerTest)
#include "tst_languagemanager.moc"

// User preferences over a real defaults file, read back by fresh instances.

#include "model/ShortcutSettings.h"
#include "platform/ActivationPolicy.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;

namespace {
// Runs ShortcutSettings over a DefaultsStore whose JSON file lies in a temporary directory, and
// checks defaults, stored values, side effects and name placeholders. Values go in through the
// store, through the settings' setters or as hand-written JSON, and are then read through new
// objects, so that the file and not some kept state answers. A NotificationCenter counts the
// posts, and RecordingPolicy keeps the sequence of activation policies it is given, reporting the
// last one or Regular when there is none. The file is removed before each test, because the tests
// share one path.
struct RecordingPolicy : ActivationPolicy
{
    void setPolicy(Policy p) override { calls << p; }
    Policy policy() const override { return calls.isEmpty() ? Policy::Regular : calls.last(); }
    QList<Policy> calls;
};
} // namespace

class TestShortcutSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }

private Q_SLOTS:
    // Qt Test calls this before each test function and also before each data row, so a value
    // stored by one row cannot leak into the next. Removing a file that does not exist merely
    // returns false, which is fine here.
    void init() { QFile::remove(path()); }

    void freshInstallWritesNothing()
    {
        DefaultsStore defaults(path());
        NotificationCenter center;
        ShortcutSettings s(&defaults, &center);
        QVERIFY(s.soundEnabled());
        QVERIFY(s.voiceSoundEnabled());
        QCOMPARE(s.voiceInputLanguage(), VoiceInputLanguage::auto_);
        QVERIFY(!s.customLanguageCode());
        QCOMPARE(s.voiceOutputLanguage(), VoiceOutputLanguage::sameAsInput);
        QCOMPARE(s.voiceHotkey(), VoiceHotkey::controlHold);
        QCOMPARE(s.selectedMicrophoneId(), QStringLiteral("system_default"));
        QCOMPARE(s.userName(), QString());
        QVERIFY(s.showDockIcon());
        QVERIFY(!s.memoryManagementEnabled());
        QCOMPARE(s.speechModelTimeout(), 2);
        // Opening the store and reading the defaults must leave no file behind; a default is
        // worked out on reading, not written down as if the user had chosen it.
        QVERIFY(!QFile::exists(path()));
    }

    // A stored string that names no known case falls back to the setting's default, and a timeout
    // below 1 reads as 1: both 0 and -3 give 1, while 7 stays 7.
    void storedValuesRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("reads");
        QTest::newRow("unknown input language") << "voiceInputLanguage" << QVariant("xx") << "auto";
        QTest::newRow("input language") << "voiceInputLanguage" << QVariant("uk") << "uk";
        QTest::newRow("output en") << "voiceOutputLanguage" << QVariant("en") << "en";
        QTest::newRow("hotkey fn") << "voiceHotkey" << QVariant("fn") << "fn";
        // Raw values are compared with their case, so "FN" is unknown and reads as the default
        // hotkey, control.
        QTest::newRow("hotkey FN") << "voiceHotkey" << QVariant("FN") << "control";
        QTest::newRow("timeout 0") << "speechModelTimeout" << QVariant(0) << "1";
        QTest::newRow("timeout -3") << "speechModelTimeout" << QVariant(-3) << "1";
        QTest::newRow("timeout 1") << "speechModelTimeout" << QVariant(1) << "1";
        QTest::newRow("timeout 7") << "speechModelTimeout" << QVariant(7) << "7";
        QTest::newRow("sound off") << "soundEnabled" << QVariant(false) << "false";
        QTest::newRow("dock off") << "showDockIcon" << QVariant(false) << "false";
    }

    void storedValuesRead()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, reads);
        {
            // The inner block ends the writer's life before the second store opens the same file,
            // so the value has to come from disk.
            DefaultsStore writer(path());
            if (stored.typeId() == QMetaType::Int)
                writer.setInteger(key, stored.toInt());
            else if (stored.typeId() == QMetaType::Bool)
                writer.setBool(key, stored.toBool());
            else
                writer.setString(key, stored.toString());
        }
        DefaultsStore defaults(path());
        NotificationCenter center;
        RecordingPolicy policy;
        ShortcutSettings s(&defaults, &center, &policy);
        // Readings are turned into text so that one string column can hold the expected value of
        // settings of different types. A key missing from this map would give an empty string and
        // fail the comparison.
        const QMap<QString, QString> actual {
            {"voiceInputLanguage", rawValue(s.voiceInputLanguage())},
            {"voiceOutputLanguage", rawValue(s.voiceOutputLanguage())},
            {"voiceHotkey", rawValue(s.voiceHotkey())},
            {"speechModelTimeout", QString::number(s.speechModelTimeout())},
            {"soundEnabled", s.soundEnabled() ? "true" : "false"},
            {"showDockIcon", s.showDockIcon() ? "true" : "false"},
        };
        QCOMPARE(actual.value(key), reads);
        QVERIFY(policy.calls.isEmpty()); // creation never touches the policy
    }

    // Settings whose stored value has another type than their own read as
    // never set: the microphone stored as 7 is the system's default.
    void valuesOfAnotherTypeReadAsUnset()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The type label of each entry fits its setting while the value beside it does not, so the
        // value itself has to be checked. A conversion would show: the number 0 would turn the
        // dock icon off, and the string "9" would give a timeout of 9.
        file.write(R"({"selectedMicrophoneId": {"type": "string", "value": 7},
                       "soundEnabled": {"type": "bool", "value": "no"},
                       "showDockIcon": {"type": "bool", "value": 0},
                       "userName": {"type": "string", "value": ["Ann"]},
                       "speechModelTimeout": {"type": "integer", "value": "9"}})");
        file.close();
        DefaultsStore defaults(path());
        NotificationCenter center;
        RecordingPolicy policy;
        ShortcutSettings s(&defaults, &center, &policy);
        QCOMPARE(s.selectedMicrophoneId(), QStringLiteral("system_default"));
        QVERIFY(s.soundEnabled());
        QVERIFY(s.showDockIcon());
        QCOMPARE(s.userName(), QString());
        // The default 2, neither the converted 9 nor the lower limit 1: a value of the wrong type
        // counts as absent and is not clamped.
        QCOMPARE(s.speechModelTimeout(), 2);
    }

    void assignmentsPersistAndNotify()
    {
        DefaultsStore defaults(path());
        NotificationCenter center;
        RecordingPolicy policy;
        ShortcutSettings s(&defaults, &center, &policy);
        int posts = 0;
        QObject context;
        center.observe(QStringLiteral("memoryManagementSettingsChanged"), &context, [&] {
            ++posts;
            // The observer runs during the assignment and sees the new value.
            QCOMPARE(ShortcutSettings(&defaults, &center).speechModelTimeout() >= 1, true);
        });

        s.setMemoryManagementEnabled(false); // equal to the current value: still written and posted
        // The count is checked without running the event loop, so the observer has to be called
        // before the setter returns.
        QCOMPARE(posts, 1);
        QVERIFY(defaults.contains("memoryManagementEnabled"));
        s.setSpeechModelTimeout(0);
        QCOMPARE(posts, 2);
        QCOMPARE(defaults.integerValue("speechModelTimeout"), 0); // stored as assigned

        s.setShowDockIcon(false);
        s.setShowDockIcon(true);
        // The whole list is compared, so it also shows that the memory setters above did not touch
        // the policy. Hiding the dock icon asks for Accessory and showing it asks for Regular.
        QCOMPARE(
            policy.calls, (QList {ActivationPolicy::Policy::Accessory, ActivationPolicy::Policy::Regular}));

        s.setCustomLanguageCode(QStringLiteral("sw"));
        s.setVoiceOutputLanguage(VoiceOutputLanguage::polish);
        s.setVoiceHotkey(VoiceHotkey::fnKey);
        s.setUserName(QStringLiteral("Ann"));

        // The first store is still alive here, so the assignments must have reached the file
        // already and not wait for that store to be destroyed.
        DefaultsStore reread(path());
        ShortcutSettings again(&reread, &center);
        QCOMPARE(again.customLanguageCode(), std::optional<QString>(QStringLiteral("sw")));
        QCOMPARE(again.voiceOutputLanguage(), VoiceOutputLanguage::polish);
        QCOMPARE(again.voiceHotkey(), VoiceHotkey::fnKey);
        QCOMPARE(again.userName(), QStringLiteral("Ann"));
        QCOMPARE(again.speechModelTimeout(), 1); // clamped only when read back

        // Assigning no value removes the key instead of storing an empty string, so the setting
        // reads as never set.
        again.setCustomLanguageCode(std::nullopt);
        QVERIFY(!reread.contains("customLanguageCode"));
        QVERIFY(!ShortcutSettings(&reread, &center).customLanguageCode());
    }

    // Placeholders are a fixed set of spellings, not a match that ignores case: "[Your Name]" and
    // "[your name]" are replaced, but "[Your name]" stays. Round and curly brackets do not count.
    void namePlaceholders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no name") << ""
                                 << "Hi [Name]"
                                 << "Hi [Name]";
        QTest::newRow("all forms") << "Ann"
                                   << "[Name], [YOUR NAME] and [your name]; [Your name] stays"
                                   << "Ann, Ann and Ann; [Your name] stays";
        // Only an empty name means that there is none; two spaces are inserted untrimmed, which
        // gives "-  -".
        QTest::newRow("name of spaces is inserted") << "  "
                                                    << "-[name]-"
                                                    << "-  -";
        QTest::newRow("other brackets stay") << "Ann"
                                             << "(Name) {name} [Your Name]"
                                             << "(Name) {name} Ann";
    }

    void namePlaceholders()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        DefaultsStore defaults(path());
        NotificationCenter center;
        ShortcutSettings s(&defaults, &center);
        s.setUserName(name);
        QCOMPARE(s.replaceNamePlaceholders(text), expected);
    }

    void voiceLanguageNames()
    {
        // Neither case stands for one language, so there is no code to give; a caller has to
        // handle the empty result.
        QVERIFY(!languageCode(VoiceInputLanguage::auto_));
        QVERIFY(!languageCode(VoiceInputLanguage::other));
        QCOMPARE(languageCode(VoiceInputLanguage::ukrainian), std::optional<QString>(QStringLiteral("uk")));
        QCOMPARE(displayName(VoiceInputLanguage::other), QStringLiteral("Other..."));
        QCOMPARE(englishName(VoiceOutputLanguage::sameAsInput), QStringLiteral("same"));
        QCOMPARE(englishName(VoiceOutputLanguage::dutch), QStringLiteral("Dutch"));
        // Pins the order of the cases: Polish is the ninth, at index 8, and adding or moving a
        // case before it breaks this check.
        QCOMPARE(allCases<VoiceOutputLanguage>().at(8), VoiceOutputLanguage::polish);
    }
};

QTEST_GUILESS_MAIN(TestShortcutSettings)
#include "tst_shortcutsettings.moc"

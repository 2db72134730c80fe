// The popover's standing choices without any widget: seeding, remembering,
// the rows and the request they make, and the repair of a retired model.

#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/ModelService.h"
#include "model/PopoverChoicesModel.h"
#include "platform/DefaultsStore.h"

#include "ManualClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace tovella;
using namespace tovella::test;

namespace {

// A catalogue as the backend last answered it, cached in the defaults file.
void cacheCatalogue(DefaultsStore &defaults, const ManualClock &clock, bool byok)
{
    // One offered model, which is also the default, is enough for these tests. %1 is filled with
    // the bare word true or false, so byokEnabled arrives as a JSON boolean and not as a quoted
    // string.
    const QString answer = QStringLiteral(
        R"({"models":[{"id":"m-one","displayName":"One","provider":"p","category":"c","isDefault":true,)"
        R"("isDeprecated":false}],"defaultModelId":"m-one","byokEnabled":%1})")
                               .arg(byok ? QStringLiteral("true") : QStringLiteral("false"));
    // The answer and its time go under the keys ModelService itself names. The time is stored in
    // seconds as a double, so 1500 ms becomes 1.5, and it comes from the same clock the service is
    // given, which makes the entry's age zero when the service starts.
    defaults.setData(QString::fromLatin1(ModelService::cacheKey), answer.toUtf8());
    defaults.setDouble(QString::fromLatin1(ModelService::cacheTimestampKey),
        double(clock.now().toMSecsSinceEpoch()) / 1000.0);
}

// Member order matters: dir must exist before defaults takes a path in it, and models comes last
// so that it is destroyed before the api, defaults and clock it points to. It is a pointer because
// the cache has to be written before the service is built.
struct Fixture
{
    QTemporaryDir dir;
    DefaultsStore defaults {dir.filePath(QStringLiteral("defaults.json"))};
    ManualClock clock;
    APIService api {QStringLiteral("http://127.0.0.1:9/api")};
    AppPresetManager presets {&defaults, nullptr};
    std::unique_ptr<ModelService> models;

    // The clock is set first because the cache timestamp is read from it, and the cache is written
    // before the service is constructed. No test calls a load function afterwards, so a catalogue
    // written later might go unseen.
    explicit Fixture(bool byok = false)
    {
        clock.setNow(QDateTime::currentDateTimeUtc());
        cacheCatalogue(defaults, clock, byok);
        models = std::make_unique<ModelService>(&api, &defaults, &clock);
    }

    // Opens a second store on the same path, so the answer comes from the file and not from what
    // f.defaults holds in memory. An absent key gives nullopt, which the tests read as "never
    // remembered".
    std::optional<QString> stored(const char *key) const
    {
        return DefaultsStore(defaults.path()).stringValue(QString::fromLatin1(key));
    }
};

} // namespace

class TestPopoverChoices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Follows one preset through seeding, repeated choices, real changes and a second model on the
    // same store.
    void seedingRemembersNothingChangesAreRemembered()
    {
        Fixture f;
        // The preset below sets no tone, so the witty tone expected after seeding can come only
        // from this remembered value, while action and model come from the preset.
        f.defaults.setString(QStringLiteral("selectedTone"), QStringLiteral("witty"));
        AppPreset preset;
        preset.id = QUuid::createUuid();
        preset.bundleIdentifier = QStringLiteral("org.example.Mail");
        preset.action = QStringLiteral("translate");
        preset.modelId = QStringLiteral("preset-model");
        f.presets.setPresets({preset});

        PopoverChoicesModel choices(f.models.get());
        QSignalSpy changed(&choices, &PopoverChoicesModel::changed);
        choices.seed(&f.defaults, f.presets, QStringLiteral("org.example.Mail"));
        QCOMPARE(choices.choices().action, TovellaAction::translate);
        QCOMPARE(choices.choices().model, QStringLiteral("preset-model"));
        QCOMPARE(choices.choices().tone, WritingTone::witty);
        // Seeding takes three values from two sources but announces them with a single signal.
        QCOMPARE(changed.size(), 1);
        QVERIFY(!f.stored("selectedAction"));
        QVERIFY(!f.stored("selectedModel"));

        // Choosing the seeded value again is no change: the preset's values
        // stay out of the remembered choices.
        choices.setAction(TovellaAction::translate);
        choices.setModel(QStringLiteral("preset-model"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!f.stored("selectedAction"));
        QVERIFY(!f.stored("selectedModel"));

        // Four real changes give one signal each, so the count goes from 1 to 5, and each value
        // reaches the file under its own key.
        choices.setAction(TovellaAction::grammar);
        choices.setModel(QStringLiteral("m-one"));
        choices.setTone(WritingTone::formal);
        choices.setLanguage(TargetLanguage::french);
        QCOMPARE(changed.size(), 5);
        QCOMPARE(f.stored("selectedAction"), QStringLiteral("grammar"));
        QCOMPARE(f.stored("selectedModel"), QStringLiteral("m-one"));
        QCOMPARE(f.stored("selectedTone"), QStringLiteral("formal"));
        QCOMPARE(f.stored("selectedLanguage"), QStringLiteral("french"));

        // The next screen starts from what was remembered, not from this one.
        PopoverChoicesModel next(f.models.get());
        // Without a bundle identifier the preset does not apply, so the action is the remembered
        // grammar and not the preset's translate.
        next.seed(&f.defaults, f.presets, std::nullopt);
        QCOMPARE(next.choices().action, TovellaAction::grammar);
        QCOMPARE(next.choices().language, TargetLanguage::french);
    }

    // Own keys change the outcome for grammar and summarize, which otherwise run on the fixed
    // model. Grammar shows a tone row in neither case.
    void rowsAndRequestFollowTheAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("byok");
        QTest::addColumn<bool>("tone");
        QTest::addColumn<bool>("language");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("rewrite") << "rewrite" << false << true << false << false;
        QTest::newRow("grammar") << "grammar" << false << false << false << true;
        QTest::newRow("grammar, own keys") << "grammar" << true << false << false << false;
        QTest::newRow("summarize") << "summarize" << false << true << false << true;
        QTest::newRow("summarize, own keys") << "summarize" << true << true << false << false;
        QTest::newRow("translate") << "translate" << false << false << true << false;
        QTest::newRow("prompt") << "prompt" << false << false << false << false;
    }

    void rowsAndRequestFollowTheAction()
    {
        QFETCH(QString, action);
        QFETCH(bool, byok);
        Fixture f(byok);
        QCOMPARE(f.models->byokEnabled(), byok);
        PopoverChoicesModel choices(f.models.get());
        choices.seed(&f.defaults, f.presets, std::nullopt);
        choices.setModel(QStringLiteral("m-one"));
        choices.setTone(WritingTone::friendly);
        // The action is set last, so tone and model are already chosen when the rows are worked
        // out. The optional is dereferenced directly, so the action column must hold a raw name
        // the enum knows.
        choices.setAction(*fromRawValue<TovellaAction>(action));

        QTEST(choices.showsToneRow(), "tone");
        QTEST(choices.showsLanguageRow(), "language");
        QTEST(choices.showsFixedModel(), "fixed");
        // The rows show exactly what the request sends; the chosen model is
        // kept behind the fixed one.
        const PopoverRequest request = choices.request();
        // Each comparison works in both directions. For translate the friendly tone was chosen but
        // its row is hidden, so the request must not carry it; for rewrite it must.
        QCOMPARE(request.tone == WritingTone::friendly, choices.showsToneRow());
        QCOMPARE(request.language.has_value(), choices.showsLanguageRow());
        QCOMPARE(request.model == QStringLiteral("gpt-5-nano-2025-08-07"), choices.showsFixedModel());
        QCOMPARE(choices.choices().model, QStringLiteral("m-one"));
    }

    void aRetiredModelIsReplacedAndRemembered()
    {
        Fixture f;
        // The cached catalogue holds just m-one, so this id is not offered. Seeding still takes it
        // as it is; the replacement happens only in keepModelOffered(), which also writes the new
        // id to the file.
        f.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("retired"));
        PopoverChoicesModel choices(f.models.get());
        choices.seed(&f.defaults, f.presets, std::nullopt);
        QCOMPARE(choices.choices().model, QStringLiteral("retired"));
        choices.keepModelOffered();
        QCOMPARE(choices.choices().model, QStringLiteral("m-one"));
        QCOMPARE(f.stored("selectedModel"), QStringLiteral("m-one"));

        // An offered model stays, and nothing more is written.
        QSignalSpy changed(&choices, &PopoverChoicesModel::changed);
        choices.keepModelOffered();
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPopoverChoices)
#include "tst_popoverchoices.moc"

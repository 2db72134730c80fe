/*
 * Runs the preset summary, the editor's load and save mapping and the app filter on small tables
 * of inputs and expected results. The helpers build presets and apps from plain literals, with
 * null standing for an absent value. Before every test function and every data row, init() makes a
 * new store and model service and fills the catalogue through the service's own cache. The _data
 * functions run before init(), so they use just the helpers and never the members.
 */
#include "model/AppPresetEditing.h"
#include "model/ModelService.h"
#include "model/Models.h"
#include "platform/DefaultsStore.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "ManualClock.h"
#include "RemoteModels.h"

using namespace tovella;
using tovella::test::model;

// Lets the two types travel through QVariant, which addColumn and QFETCH rely on. The macro has to
// stand at global scope, hence outside the namespace below.
Q_DECLARE_METATYPE(tovella::AppPreset)
Q_DECLARE_METATYPE(tovella::PresetChoices)

namespace {

// Null means absent, while an empty literal would give a present but empty string.
std::optional<QString> opt(const char *text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

// The arguments run action, tone, model, but the struct is filled model, action, tone. The id is
// constant so that the save tests can compare the whole JSON object.
AppPreset preset(const char *action, const char *tone, const char *modelId)
{
    return AppPreset {QUuid::fromString(QStringLiteral("6f1c2a4e-8b3d-4c5f-9a7e-1d2b3c4d5e6f")),
        QStringLiteral("org.example.Notes"), QStringLiteral("Notes"), opt(modelId), opt(action), opt(tone)};
}

InstalledApp app(const char *id, const char *name)
{
    return InstalledApp {QString::fromUtf8(id), QString::fromUtf8(name), QString(), QUrl()};
}

} // namespace

// The preset summary, the editor's load and save mapping and the picker's
// filter, over a catalogue kept in a real defaults file.
class PresetEditingTest : public QObject
{
    Q_OBJECT
private:
    // The directory lasts for the whole run, so defaults.json carries over from one test to the
    // next; init() writes the catalogue again each time.
    QTemporaryDir m_dir;
    std::unique_ptr<DefaultsStore> m_store;
    test::ManualClock m_clock;
    std::unique_ptr<ModelService> m_models;

    // Saving comes before loading because the service takes its list back from the cache. This way
    // the models pass through the store as they would in use, and no network answer is needed.
    void useCatalogue(const QList<RemoteModel> &models)
    {
        ModelsResponse response;
        response.models = models;
        m_models->saveModelsCache(response);
        m_models->loadCachedModels();
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<DefaultsStore>(m_dir.filePath(QStringLiteral("defaults.json")));
        m_clock.setNow(QDateTime::currentDateTimeUtc());
        // No API service is passed, since the catalogue comes from the cache alone.
        m_models = std::make_unique<ModelService>(nullptr, m_store.get(), &m_clock);
        useCatalogue({model("fast-1", "Fast One", QStringLiteral("standard")),
            model("big-1", "Big One", QStringLiteral("premium"), true)});
    }

    void summaryText_data()
    {
        QTest::addColumn<AppPreset>("preset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("action only, tone none") << preset("rewrite", "none", nullptr) << "Rewrite";
        QTest::newRow("all three in order")
            << preset("grammar", "formal", "fast-1") << QStringLiteral("Grammar Check · Formal · Fast One");
        // The deprecation mark belongs to the menus, not the summary.
        QTest::newRow("deprecated model by plain name") << preset(nullptr, nullptr, "big-1") << "Big One";
        QTest::newRow("prompt has a label") << preset("prompt", nullptr, nullptr) << "Prompt";
        QTest::newRow("nothing set") << preset(nullptr, nullptr, nullptr) << "Default settings";
        // Raw values are matched with their case: "rewrite" is known but "Rewrite" is not. With
        // every part unknown nothing is left to join, and the default text appears.
        QTest::newRow("only unknown values")
            << preset("Rewrite", "Formal", "missing-model") << "Default settings";
        QTest::newRow("tone none alone") << preset(nullptr, "none", nullptr) << "Default settings";
        QTest::newRow("model missing from catalogue left out")
            << preset("concise", "witty", "missing-model") << QStringLiteral("Make Concise · Witty");
    }
    void summaryText()
    {
        QFETCH(AppPreset, preset);
        QFETCH(QString, expected);
        // The qualifier is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(tovella::summaryText(preset, *m_models), expected);
    }

    // The name is looked up at each call and not kept in the preset: the same p gives "Expand"
    // first and "Expand · Late Model" after the catalogue changes.
    void summaryGainsTheModelOnceTheCatalogueHoldsIt()
    {
        const AppPreset p = preset("expand", "none", "late-model");
        QCOMPARE(tovella::summaryText(p, *m_models), QStringLiteral("Expand"));
        useCatalogue({model("late-model", "Late Model", std::nullopt)});
        QCOMPARE(tovella::summaryText(p, *m_models), QStringLiteral("Expand · Late Model"));
    }

    void choicesLoad_data()
    {
        QTest::addColumn<AppPreset>("preset");
        QTest::addColumn<PresetChoices>("expected");
        QTest::newRow("new preset") << AppPreset::makeNew(QStringLiteral("a"), QStringLiteral("A"))
                                    << PresetChoices {
                                           QString(), QStringLiteral("rewrite"), QStringLiteral("none")};
        QTest::newRow("absent values take the defaults") << preset(nullptr, nullptr,
            nullptr) << PresetChoices {QString(), QStringLiteral("rewrite"), QStringLiteral("none")};
        // Loading does not check values against the menus, so opening and saving a preset cannot
        // silently change them. An absent model, by contrast, loads as an empty string.
        QTest::newRow("values no menu offers are kept")
            << preset("prompt", "Formal", "gone")
            << PresetChoices {QStringLiteral("gone"), QStringLiteral("prompt"), QStringLiteral("Formal")};
    }
    void choicesLoad()
    {
        QFETCH(AppPreset, preset);
        QFETCH(PresetChoices, expected);
        QCOMPARE(PresetChoices::load(preset), expected);
    }

    void choicesSave_data()
    {
        QTest::addColumn<AppPreset>("preset");
        QTest::addColumn<PresetChoices>("choices");
        QTest::addColumn<QJsonObject>("expected");
        // The id is expected in capitals and without braces, although the helper parses it from
        // lower case.
        const QJsonObject base {{"id", "6F1C2A4E-8B3D-4C5F-9A7E-1D2B3C4D5E6F"},
            {"bundleIdentifier", "org.example.Notes"}, {"appName", "Notes"}};
        // Each call copies base before adding keys, so rows do not affect one another.
        const auto with = [&](std::initializer_list<std::pair<const char *, const char *>> keys) {
            QJsonObject o = base;
            for (const auto &[k, v] : keys)
                o.insert(QString::fromUtf8(k), QString::fromUtf8(v));
            return o;
        };
        QTest::newRow("defaults are written, the model key left out")
            << preset(nullptr, nullptr, nullptr)
            << PresetChoices {QString(), QStringLiteral("rewrite"), QStringLiteral("none")}
            << with({{"action", "rewrite"}, {"tone", "none"}});
        // The preset starts with big-1 and the empty choice must remove it. The whole object is
        // compared, so a leftover or empty modelId key would fail.
        QTest::newRow("choosing the default model drops the key")
            << preset("grammar", "casual", "big-1")
            << PresetChoices {QString(), QStringLiteral("grammar"), QStringLiteral("casual")}
            << with({{"action", "grammar"}, {"tone", "casual"}});
        QTest::newRow("prompt and an unknown model survive unchanged")
            << preset("prompt", "witty", "gone") << PresetChoices::load(preset("prompt", "witty", "gone"))
            << with({{"action", "prompt"}, {"tone", "witty"}, {"modelId", "gone"}});
    }
    void choicesSave()
    {
        QFETCH(AppPreset, preset);
        QFETCH(PresetChoices, choices);
        QFETCH(QJsonObject, expected);
        // QFETCH made a local copy, so saving changes neither the table nor other rows.
        choices.saveInto(preset);
        QCOMPARE(preset.toJson(), expected);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty search keeps all in order")
            << "" << QStringList {"vim", "Firefox", "GIMP", "Text Editor"};
        QTest::newRow("capitals find lower case") << "VIM" << QStringList {"vim"};
        QTest::newRow("inside the name") << "fox" << QStringList {"Firefox"};
        QTest::newRow("ids are not searched") << "org.mozilla" << QStringList {};
        // Only "Text Editor" contains a space. In the next row the trailing space makes "gimp "
        // miss GIMP, which "gimp" alone would match.
        QTest::newRow("space is searched as typed") << " " << QStringList {"Text Editor"};
        QTest::newRow("not trimmed") << "gimp " << QStringList {};
        QTest::newRow("apostrophe") << "'" << QStringList {};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // The list is deliberately not alphabetical, so the empty search also shows that the
        // filter keeps the input order.
        const QList<InstalledApp> apps = {app("vim", "vim"), app("org.mozilla.firefox", "Firefox"),
            app("gimp", "GIMP"), app("org.gnome.TextEditor", "Text Editor")};
        QStringList names;
        for (const InstalledApp &a : filterInstalledApps(apps, search))
            names << a.name;
        QCOMPARE(names, expected);
    }

    // Folding only A to Z would miss both: "éDI" has to match the start of "Éditeur", and "αθ" the
    // start of "ΑΘΗΝΑ". A count of 1 also shows that the other app is left out.
    void filterFoldsCaseBeyondAscii()
    {
        const QList<InstalledApp> apps = {app("a", "Éditeur"), app("b", "ΑΘΗΝΑ")};
        QCOMPARE(filterInstalledApps(apps, QStringLiteral("éDI")).size(), 1);
        QCOMPARE(filterInstalledApps(apps, QStringLiteral("αθ")).size(), 1);
    }
};

// Runs under a core application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PresetEditingTest)
#include "tst_presetediting.moc"

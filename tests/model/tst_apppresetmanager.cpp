/*
 * Checks how presets are loaded, changed, saved and looked up, and how installed applications are
 * found from desktop entries. A manager takes its list from the store it is given; adding,
 * updating and removing write the list back, while setPresets() changes memory only until
 * savePresets(). Tests therefore write through one store and open another on the same file to see
 * what was really saved. A stored value that cannot be read counts as an empty list and is copied
 * to a backup key before the next save replaces it. The scan leaves out applications that already
 * have a preset.
 */
#include "model/AppPresetManager.h"
#include "platform/DefaultsStore.h"
#include "platform/XdgWorkspace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "XdgFolders.h"

#include <qcoro/qcorotask.h>

#include <memory>

using namespace tovella;
using tovella::test::writeFile;

namespace {
// The keys are spelled out here because the tests put raw values under them and read them back
// without the manager. Renaming one in the manager alone makes these tests fail.
const QString storageKey = QStringLiteral("appPresets");
const QString overrideKey = QStringLiteral("overrideAppPresets");
// Holds the first unreadable value set aside; a further, different one goes to the same key with
// ".2" added.
const QString backupKey = QStringLiteral("appPresets.unreadable");

// Written in lower case on purpose: the stored form is upper case, so a round trip also shows that
// the case of an id does not matter.
const QUuid firstId = QUuid::fromString(QStringLiteral("6f1c2a4e-8b3d-4c5f-9a7e-1d2b3c4d5e6f"));
const QUuid secondId = QUuid::fromString(QStringLiteral("0a0b0c0d-1111-2222-3333-444455556666"));

// Fills the fields by position, so their order in AppPreset matters here. The display name is
// derived: "firefox" gives "firefox App". The model and the tone stay unset.
AppPreset preset(QUuid id, const QString &bundleId, std::optional<QString> action = std::nullopt)
{
    return AppPreset {id, bundleId, bundleId + QStringLiteral(" App"), std::nullopt, action, std::nullopt};
}

// A null name leaves the Name line out altogether, while an empty but non-null one would write
// "Name=". For the icon, null and empty are treated alike.
QByteArray entry(const QByteArray &name, const QByteArray &icon = {})
{
    QByteArray text = "[Desktop Entry]\nType=Application\n";
    if (!name.isNull())
        text += "Name=" + name + "\n";
    if (!icon.isEmpty())
        text += "Icon=" + icon + "\n";
    return text;
}
} // namespace

// Presets kept in a real defaults file and read back by a fresh store and
// manager; installed applications laid out as desktop entries in temporary
// XDG folders.
class AppPresetManagerTest : public QObject
{
    Q_OBJECT
private:
    test::XdgFolders m_dir;
    XdgWorkspace m_workspace;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }
    // Each call opens the file anew, so what the returned store holds comes from disk and not from
    // an earlier store's memory.
    std::unique_ptr<DefaultsStore> freshStore() { return std::make_unique<DefaultsStore>(path()); }
    QString home() const { return m_dir.home(); }
    QString system() const { return m_dir.system(); }

private Q_SLOTS:
    // Runs before every test and every data row, so desktop entries and defaults written by one do
    // not show up in the next.
    void init() { m_dir.reset(); }

    void presetsAreWrittenCompactWithOnlyPresentKeys()
    {
        auto store = freshStore();
        AppPresetManager manager(store.get(), &m_workspace);
        manager.addOrUpdatePreset(preset(firstId, QStringLiteral("firefox")));
        AppPreset full {secondId, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
            QStringLiteral("gpt-4o"), QStringLiteral("grammar"), QStringLiteral("formal")};
        manager.addOrUpdatePreset(full);

        // If the key is missing this gives empty bytes, which pass the two text checks but fail on
        // the array size.
        const QByteArray bytes = freshStore()->dataValue(storageKey).value_or(QByteArray());
        QVERIFY(!bytes.contains('\n'));
        // None of the values used here contains a line break or a colon followed by a space, so
        // either one could only come from indented output.
        QVERIFY(!bytes.contains(": "));
        const QJsonArray array = QJsonDocument::fromJson(bytes).array();
        QCOMPARE(array.size(), 2);
        const QJsonObject bare = array[0].toObject();
        // QJsonObject lists its keys in sorted order, so this says nothing about the order in the
        // file. What counts is that unset optionals are left out and not written as null.
        QCOMPARE(bare.keys(), (QStringList {"appName", "bundleIdentifier", "id"}));
        // Upper case and without braces, whereas QUuid::toString() by default gives lower case
        // with braces.
        QCOMPARE(bare["id"].toString(), QStringLiteral("6F1C2A4E-8B3D-4C5F-9A7E-1D2B3C4D5E6F"));
        QCOMPARE(array[1].toObject()["tone"].toString(), QStringLiteral("formal"));

        auto again = freshStore();
        AppPresetManager reread(again.get(), &m_workspace);
        QCOMPARE(reread.presets(), (QList<AppPreset> {preset(firstId, QStringLiteral("firefox")), full}));
    }

    // Each row changes a valid entry or list in one respect. Both 0 and -1 end in an empty list;
    // -1 marks input that is rejected as a whole.
    void storedListIsReadByTheRules_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("count"); // -1: the list does not load at all
        // Shared pieces of a valid entry, so that a row shows only what is different about it.
        const QByteArray id = "\"id\":\"6f1c2a4e-8b3d-4c5f-9a7e-1d2b3c4d5e6f\"";
        const QByteArray names = "\"bundleIdentifier\":\"firefox\",\"appName\":\"Firefox\"";
        QTest::newRow("lower-case id, null and absent optionals, unknown key")
            << "[{" + id + "," + names + ",\"modelId\":null,\"color\":\"red\"}]" << 1;
        QTest::newRow("empty array") << QByteArray("[]") << 0;
        // The first object is complete, yet it is not kept: one bad element rejects the whole
        // list.
        QTest::newRow("one object lacks bundleIdentifier") << "[{" + id + "," + names
                + "},{\"id\":\"0A0B0C0D-1111-2222-3333-444455556666\",\"appName\":\"X\"}]"
                                                           << -1;
        QTest::newRow("id is not a UUID") << "[{\"id\":\"firefox\"," + names + "}]" << -1;
        // QUuid::fromString() accepts braces, so the manager's rule for ids is stricter than the
        // parser Qt offers.
        QTest::newRow("id in braces")
            << "[{\"id\":\"{6f1c2a4e-8b3d-4c5f-9a7e-1d2b3c4d5e6f}\"," + names + "}]" << -1;
        // A wrong type in an optional field is an error and is not treated as if the field were
        // absent.
        QTest::newRow("optional of the wrong type") << "[{" + id + "," + names + ",\"tone\":3}]" << -1;
        QTest::newRow("an object, not an array") << "{" + id + "," + names + "}" << -1;
        QTest::newRow("an element that is no object") << QByteArray("[1]") << -1;
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << -1;
    }
    void storedListIsReadByTheRules()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, count);
        freshStore()->setData(storageKey, stored);
        auto store = freshStore();
        // Placed between the store and the manager, so that a write made while the manager is
        // being constructed would be counted.
        QSignalSpy writes(store.get(), &DefaultsStore::valueChanged);
        AppPresetManager manager(store.get(), &m_workspace);
        QCOMPARE(manager.presets().size(), qMax(count, 0));
        if (count == 1) {
            const AppPreset read = manager.presets().first();
            QCOMPARE(read.id, firstId);
            // The row has modelId as null and no tone at all; both must read as unset.
            QCOMPARE(read.modelId, std::nullopt);
            QCOMPARE(read.tone, std::nullopt);
        }
        // Loading never writes, whatever it found.
        QCOMPARE(writes.count(), 0);
        // Read from the file again, byte for byte, so even a rewrite with the same meaning would
        // be noticed.
        QCOMPARE(freshStore()->dataValue(storageKey), std::optional<QByteArray>(stored));
    }

    void unreadableListIsKeptAsideBeforeTheNextSave()
    {
        const QByteArray unreadable
            = "[{\"id\":\"not-a-uuid\",\"bundleIdentifier\":\"a\",\"appName\":\"A\"}]";
        freshStore()->setData(storageKey, unreadable);
        {
            auto store = freshStore();
            AppPresetManager manager(store.get(), &m_workspace);
            QVERIFY(manager.presets().isEmpty());
            // The first save sets the unreadable value aside. The second one, below, finds a list
            // the manager wrote itself and must not make another copy, which is why ".2" is
            // checked to be absent.
            manager.addOrUpdatePreset(preset(firstId, QStringLiteral("firefox")));
            manager.addOrUpdatePreset(preset(secondId, QStringLiteral("kate")));
        }
        auto store = freshStore();
        QCOMPARE(store->dataValue(backupKey), std::optional<QByteArray>(unreadable));
        QVERIFY(!store->contains(backupKey + QStringLiteral(".2")));
        AppPresetManager manager(store.get(), &m_workspace);
        QCOMPARE(manager.presets().size(), 2);

        // A second unreadable list does not replace the first one kept aside,
        // and a value of another type is kept as it was.
        store->setString(storageKey, QStringLiteral("hand-edited"));
        AppPresetManager second(store.get(), &m_workspace);
        QVERIFY(second.presets().isEmpty());
        // Nothing was added, so this saves an empty list; even that must first set the hand-edited
        // value aside.
        second.savePresets();
        QCOMPARE(store->dataValue(backupKey), std::optional<QByteArray>(unreadable));
        // Read back as a string: the copy keeps the type of the original and is not turned into
        // data.
        QCOMPARE(store->stringValue(backupKey + QStringLiteral(".2")), std::optional<QString>("hand-edited"));

        // The same unreadable value again is not kept twice.
        store->setData(storageKey, unreadable);
        AppPresetManager third(store.get(), &m_workspace);
        // This value already lies under the first backup key, so the save only replaces the stored
        // list.
        third.savePresets();
        QVERIFY(!store->contains(backupKey + QStringLiteral(".3")));
        // An empty list is stored as an empty array; the key is not removed.
        QCOMPARE(store->dataValue(storageKey), std::optional<QByteArray>("[]"));
    }

    void addOrUpdateKeepsPlaceOrAppendsAndStores()
    {
        auto store = freshStore();
        AppPresetManager manager(store.get(), &m_workspace);
        const QUuid thirdId = QUuid::createUuid();
        manager.addOrUpdatePreset(preset(firstId, QStringLiteral("firefox")));
        manager.addOrUpdatePreset(preset(secondId, QStringLiteral("kate")));
        manager.addOrUpdatePreset(preset(thirdId, QStringLiteral("gedit")));
        // The id is already in the list, so the entry is replaced at index 1 and not moved to the
        // end behind "gedit".
        manager.addOrUpdatePreset(preset(secondId, QStringLiteral("kate"), QStringLiteral("concise")));

        const QList<AppPreset> expected = {preset(firstId, QStringLiteral("firefox")),
            preset(secondId, QStringLiteral("kate"), QStringLiteral("concise")),
            preset(thirdId, QStringLiteral("gedit"))};
        QCOMPARE(manager.presets(), expected);
        auto again = freshStore();
        // The store is held in a variable here; in the one-line forms below, the temporary store
        // lives until the end of the full expression, long enough for the manager that uses it.
        QCOMPARE(AppPresetManager(again.get(), &m_workspace).presets(), expected);

        // A direct change is not stored until savePresets().
        QList<AppPreset> fewer = expected;
        fewer.removeAt(1);
        manager.setPresets(fewer);
        QCOMPARE(AppPresetManager(freshStore().get(), &m_workspace).presets(), expected);
        manager.savePresets();
        QCOMPARE(AppPresetManager(freshStore().get(), &m_workspace).presets(), fewer);

        // Removing takes every entry with the id, keeps the others in order, and stores.
        manager.setPresets(
            {preset(thirdId, QStringLiteral("gedit")), preset(firstId, QStringLiteral("firefox")),
                preset(thirdId, QStringLiteral("gedit"), QStringLiteral("grammar")),
                preset(secondId, QStringLiteral("kate"))});
        // Attached after setPresets(), so it counts the removal alone. Two entries go, but the
        // change is announced once.
        QSignalSpy changed(&manager, &AppPresetManager::presetsChanged);
        manager.removePreset(thirdId);
        const QList<AppPreset> rest
            = {preset(firstId, QStringLiteral("firefox")), preset(secondId, QStringLiteral("kate"))};
        QCOMPARE(manager.presets(), rest);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(AppPresetManager(freshStore().get(), &m_workspace).presets(), rest);
        // An id that is not in the list is no error and leaves the stored list as it was.
        manager.removePreset(QUuid::createUuid());
        QCOMPARE(AppPresetManager(freshStore().get(), &m_workspace).presets(), rest);
    }

    // Both presets name the same application, so the answer depends on list order. Matching
    // respects case, and neither a missing nor a null identifier finds a preset.
    void presetForBundleIdTakesTheFirstExactMatch()
    {
        auto store = freshStore();
        AppPresetManager manager(store.get(), &m_workspace);
        manager.setPresets({preset(firstId, QStringLiteral("firefox"), QStringLiteral("grammar")),
            preset(secondId, QStringLiteral("firefox"), QStringLiteral("expand"))});
        QCOMPARE(manager.presetForBundleId(QStringLiteral("firefox"))->id, firstId);
        QVERIFY(!manager.presetForBundleId(std::nullopt));
        QVERIFY(!manager.presetForBundleId(QStringLiteral("Firefox")));
        QVERIFY(!manager.presetForBundleId(QString()));
        // The switch is the readers' business.
        manager.setOverridePresets(true);
        QVERIFY(manager.presetForBundleId(QStringLiteral("firefox")));
    }

    // Three runs on one file: never set, switched on, switched off. Each run uses its own store,
    // so the value has to pass through the file.
    void overrideSwitchIsStoredOnEveryChange()
    {
        {
            auto store = freshStore();
            AppPresetManager manager(store.get(), &m_workspace);
            QCOMPARE(manager.overridePresets(), false);
            // The default of false is not written down just by building a manager or reading the
            // switch.
            QVERIFY(!store->contains(overrideKey));
            manager.setOverridePresets(true);
        }
        {
            auto store = freshStore();
            QCOMPARE(store->typeOf(overrideKey), std::optional(DefaultsStore::Type::Bool));
            AppPresetManager manager(store.get(), &m_workspace);
            QCOMPARE(manager.overridePresets(), true);
            manager.setOverridePresets(false);
        }
        auto store = freshStore();
        QCOMPARE(AppPresetManager(store.get(), &m_workspace).overridePresets(), false);
        // Switching off stores false and does not remove the key, so "off by choice" and "never
        // set" stay distinct in the file.
        QVERIFY(store->contains(overrideKey));
    }

    void scanOffersUnpresetApplicationsSortedByLowerCaseName()
    {
        writeFile(system() + "/us.zoom.Zoom.desktop", entry("Zoom", "Zoom"));
        writeFile(system() + "/org.example.iMovie.desktop", entry("iMovie", "/opt/imovie/icon.png"));
        // This entry has no Name line, so the application is listed under its file name without
        // the suffix, "notes".
        writeFile(system() + "/notes.desktop", entry(QByteArray()));
        // The same file name is written to the system's and the user's folder with different
        // icons, so the icon in the result shows which of the two was taken.
        writeFile(system() + "/org.example.Twice.desktop", entry("Twice", "twice-system"));
        writeFile(home() + "/org.example.Twice.desktop", entry("Twice", "twice-home"));
        writeFile(system() + "/firefox.desktop", entry("Firefox", "firefox"));
        // Lies in a subfolder and is absent from the expected lists: the scan does not offer it.
        writeFile(system() + "/Utilities/org.example.Inner.desktop", entry("Inner"));

        auto store = freshStore();
        AppPresetManager manager(store.get(), &m_workspace);
        // The identifier equals the file name of firefox.desktop without the suffix; this match is
        // what keeps Firefox out of the result.
        manager.addOrUpdatePreset(preset(firstId, QStringLiteral("firefox")));

        // The scan is a coroutine; waitFor() runs an event loop until it has finished and hands
        // back its result.
        const QList<InstalledApp> apps = QCoro::waitFor(manager.loadInstalledApps());
        QStringList names, ids, icons;
        for (const InstalledApp &app : apps) {
            names << app.name;
            ids << app.id;
            icons << app.icon;
        }
        // A plain comparison puts capitals first and would give Twice, Zoom, iMovie, notes.
        // Comparing in lower case gives this order, while the names keep their own spelling.
        QCOMPARE(names, (QStringList {"iMovie", "notes", "Twice", "Zoom"}));
        // Only the ".desktop" ending is cut off; the other dots belong to the id.
        QCOMPARE(ids, (QStringList {"org.example.iMovie", "notes", "org.example.Twice", "us.zoom.Zoom"}));
        // The user's entry replaces the system's one with the same id.
        QCOMPARE(icons, (QStringList {"/opt/imovie/icon.png", "", "twice-home", "Zoom"}));
        // The URL points to the desktop entry itself, not to the program it starts.
        QCOMPARE(apps.first().url, QUrl::fromLocalFile(system() + "/org.example.iMovie.desktop"));
    }

    // No desktop entry is written after init(), and the scan must then end normally with an empty
    // list.
    void scanOfNoFoldersIsEmpty()
    {
        auto store = freshStore();
        AppPresetManager manager(store.get(), &m_workspace);
        QVERIFY(QCoro::waitFor(manager.loadInstalledApps()).isEmpty());
    }

    void appIconFindsTheApplicationWhereverItIsInstalled()
    {
        writeFile(home() + "/org.example.Local.desktop", entry("Local", "local-icon"));
        writeFile(system() + "/org.example.Shared.desktop", entry("Shared", "/usr/share/pixmaps/shared.png"));
        writeFile(system() + "/org.example.Plain.desktop", entry("Plain"));
        auto store = freshStore();
        AppPresetManager manager(store.get(), &m_workspace);
        // The Icon value is handed back as it stands in the entry, be it a theme icon name as here
        // or a full path as in the next check.
        QCOMPARE(manager.appIcon(QStringLiteral("org.example.Local")), std::optional<QString>("local-icon"));
        QCOMPARE(manager.appIcon(QStringLiteral("org.example.Shared")),
            std::optional<QString>("/usr/share/pixmaps/shared.png"));
        // An entry without an Icon line and an application that is not installed give the same
        // result, so a caller cannot tell them apart. In the scan, an entry without an icon
        // carries an empty string instead.
        QCOMPARE(manager.appIcon(QStringLiteral("org.example.Plain")), std::nullopt);
        QCOMPARE(manager.appIcon(QStringLiteral("org.example.Missing")), std::nullopt);
    }
};

// No GUI application is created, so icons are tested as names and paths and never loaded as
// images.
QTEST_GUILESS_MAIN(AppPresetManagerTest)
#include "tst_apppresetmanager.moc"

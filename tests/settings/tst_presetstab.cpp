/*
 * Drives the Presets tab, its application picker and its preset editor through simulated clicks,
 * key presses and direct calls, and checks both what the widgets show and what reaches the
 * defaults file. Before each test, init resets the folders and builds a store, then a preset
 * manager and a model service on top of it; the test adds desktop entries and presets as it needs
 * them. The picker's scans run in the global thread pool and report back through the event loop,
 * so checks that depend on them must let events run first. Where a test has to catch a scan
 * halfway, GatedWorkspace holds the worker until a permit is released. Writes are checked through
 * a second store opened on the same file, which sees nothing that was merely kept in memory.
 */
#include "model/AppPresetManager.h"
#include "model/LanguageManager.h"
#include "model/ModelService.h"
#include "platform/DefaultsStore.h"
#include "platform/Workspace.h"
#include "platform/XdgWorkspace.h"
#include "settings/AppPicker.h"
#include "settings/PresetEditor.h"
#include "settings/PresetsTab.h"
#include "ui/ElidedLabel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextLayout>
#include <QThreadPool>
#include <QToolButton>

#include "ManualClock.h"
#include "RemoteModels.h"
#include "Screenshots.h"
#include "XdgFolders.h"

#include <atomic>
#include <memory>

using namespace tovella;
using tovella::test::model;
using tovella::test::saveShot;
using tovella::test::writeFile;

namespace {

// Builds a minimal desktop entry. The extra text follows the Exec line's newline, so it is one or
// more whole key lines that end in their own newline: entry("Helper", "NoDisplay=true\n") gives
// the group header and then Type, Name, Exec and NoDisplay.
QByteArray entry(const QByteArray &name, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/false\n" + extra;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// selection.
QStringList names(const QList<InstalledApp> &apps)
{
    QStringList out;
    for (const InstalledApp &app : apps)
        out << app.name;
    return out;
}

// Reads the names from the row widgets instead of the manager, so a comparison fails if the tab
// was not redrawn. The order is that in which findChildren meets the rows in the object tree.
QStringList rowNames(const PresetsTab &tab)
{
    QStringList out;
    for (QWidget *row : tab.findChildren<QWidget *>(QStringLiteral("presetRow")))
        out << row->findChild<QLabel *>(QStringLiteral("appName"))->text();
    return out;
}

// The menu as text: sections as "[title]", separators as "-", checked
// entries (those with the check mark) with a leading "*".
QStringList menuText(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        // QMenu keeps a section as a separator action that carries a text; an empty text therefore
        // means a plain line.
        if (a->isSeparator())
            out << (a->text().isEmpty() ? QStringLiteral("-") : u'[' + a->text() + u']');
        else
            out << (!a->icon().isNull() ? QStringLiteral("*") : QString()) + a->text();
    }
    return out;
}

// Compares the raw action text, so an ampersand has to be given doubled, as in "R&&D", and the
// warning sign has to be included. Separators are skipped so that a section title cannot be taken
// for an entry. The result is null when nothing matches, and the callers trigger it at once
// instead of keeping the pointer across menu changes.
QAction *menuEntry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->text() == text)
            return a;
    return nullptr;
}

// The desktop's workspace, whose scans wait until the test lets them go on.
class GatedWorkspace final : public Workspace
{
public:
    // Takes one permit per call and blocks the calling thread until there is one. A scan asks for
    // the folders once, so one permit equals one scan; a call from the test's own thread without a
    // permit would hang it.
    QStringList applicationFolders() const override
    {
        m_gate.acquire();
        return m_real.applicationFolders();
    }
    QList<DesktopApplication> applicationsIn(const QString &folder) const override
    {
        // Counted past the gate, so the number stays put while the scans are still waiting.
        ++m_listed;
        return m_real.applicationsIn(folder);
    }
    // Folders the scans have listed so far.
    int listed() const { return m_listed; }
    // Not gated: looking up a single application neither waits nor uses up a permit meant for a
    // scan.
    std::optional<DesktopApplication> applicationForId(const QString &id) const override
    {
        return m_real.applicationForId(id);
    }
    // Permits add up and are kept, so they can be released ahead of the scan that will use them:
    // open(2) lets a waiting scan go on and leaves one permit for the next.
    void open(int scans = 1) { m_gate.release(scans); }

private:
    XdgWorkspace m_real;
    // Mutable because the interface's scanning methods are const, yet each scan has to take a
    // permit.
    mutable QSemaphore m_gate;
    // Atomic because scans in worker threads raise it while the test's thread reads it.
    mutable std::atomic<int> m_listed = 0;
};

} // namespace

// The Presets tab with its picker and editor over desktop entries in temporary
// XDG folders and presets in a real defaults file, read back by a fresh store.
class PresetsTabTest : public QObject
{
    Q_OBJECT
private:
    // Declared first and so destroyed last: the members below work on files inside these folders.
    test::XdgFolders m_xdg;
    XdgWorkspace m_workspace;
    test::ManualClock m_clock;
    // Declared before the manager and the service, which hold a raw pointer to it, so that it
    // outlives both when the fixture is destroyed.
    std::unique_ptr<DefaultsStore> m_store;
    std::unique_ptr<AppPresetManager> m_presets;
    std::unique_ptr<ModelService> m_models;

    QString storePath() const { return m_xdg.filePath(QStringLiteral("defaults.json")); }

    // Replaces the whole catalogue by way of the service's cache: the response is saved and then
    // loaded back, in that order, so no network is involved. Tests call it again with widgets open
    // to check that these follow the change.
    void useCatalogue(const QList<RemoteModel> &models)
    {
        ModelsResponse response;
        response.models = models;
        m_models->saveModelsCache(response);
        m_models->loadCachedModels();
    }

    // What a fresh manager reads from the file.
    QList<AppPreset> storedPresets()
    {
        // A second store on the same path, so the result reflects what m_store has already written
        // out and not what it holds in memory.
        DefaultsStore store(storePath());
        return AppPresetManager(&store, &m_workspace).presets();
    }

    // Adds a preset through the shared manager and returns it, so that a test can later compare
    // the stored one with it, id included. Presets keep the order of the calls.
    AppPreset stored(const char *bundleId, const char *name, const char *action = nullptr,
        const char *tone = nullptr, const char *modelId = nullptr)
    {
        AppPreset p = AppPreset::makeNew(QString::fromUtf8(bundleId), QString::fromUtf8(name));
        // Assigned in both cases, so a null argument replaces whatever makeNew set with no value.
        // A preset can thus have a model but no action or tone, as Coyote does further down.
        p.action = action ? std::optional<QString>(QString::fromUtf8(action)) : std::nullopt;
        p.tone = tone ? std::optional<QString>(QString::fromUtf8(tone)) : std::nullopt;
        p.modelId = modelId ? std::optional<QString>(QString::fromUtf8(modelId)) : std::nullopt;
        m_presets->addOrUpdatePreset(p);
        return p;
    }

    // Lets events run until the picker has its result. The macros return from this helper alone:
    // after a failure the calling test carries on with its next line.
    static void waitForScan(AppPicker *picker)
    {
        QVERIFY(picker);
        QTRY_VERIFY(!picker->isLoading());
    }

    // Picks an application the way a user does, by clicking its row; the first row with that name
    // is taken.
    static void clickApp(AppPicker *picker, const QString &name)
    {
        auto *list = picker->findChild<QListView *>();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == name) {
                // Has to come before visualRect, because a row scrolled out of view has its
                // rectangle outside the viewport and the click would miss. The rectangle is in
                // viewport coordinates, which is why the viewport gets the click and not the list.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row for ") + name));
    }

    // The picker shows its state by switching pages: the loading text, the list, or a message when
    // there is nothing to list. Labels are looked up on the current page so that text on a hidden
    // page is not read by mistake.
    static QWidget *contentPage(AppPicker *picker)
    {
        return picker->findChild<QStackedWidget *>()->currentWidget();
    }

    // Lays out one entry for each rule of the scan. With no presets stored, a picker over these
    // folders offers Alpha, beta, Preset and Twice, in that order.
    void layOutApplications()
    {
        const QString icon = m_xdg.filePath(QStringLiteral("icons/alpha.png"));
        // QImage::save does not create missing folders.
        QDir().mkpath(QFileInfo(icon).absolutePath());
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(QColor(30, 140, 220));
        QVERIFY(image.save(icon));
        writeFile(
            m_xdg.system() + "/org.example.Alpha.desktop", entry("Alpha", "Icon=" + icon.toUtf8() + "\n"));
        // Lower case on purpose: sorted by character code, beta would come after Twice, while the
        // tests expect it right after Alpha.
        writeFile(m_xdg.system() + "/org.example.beta.desktop", entry("beta"));
        // One folder deeper than the rest, so it must not be offered.
        writeFile(m_xdg.system() + "/Utilities/org.example.Inner.desktop", entry("Inner"));
        writeFile(m_xdg.system() + "/org.example.Twice.desktop", entry("Twice"));
        // The same file name in the user's folder as in the system's, hence the same id; it must
        // give one row, not two.
        writeFile(m_xdg.home() + "/org.example.Twice.desktop", entry("Twice"));
        writeFile(m_xdg.system() + "/org.example.Preset.desktop", entry("Preset"));
        writeFile(m_xdg.system() + "/org.example.Gone.desktop", entry("Gone"));
        // Hidden=true in the user's folder cancels the system entry of the same id, although that
        // one on its own would be offered.
        writeFile(
            m_xdg.home() + "/org.example.Gone.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
        writeFile(m_xdg.system() + "/org.example.Helper.desktop", entry("Helper", "NoDisplay=true\n"));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function. The folders are reset first because the store's
    // file lies inside them, and the store comes before the two objects that are given a pointer
    // to it.
    void init()
    {
        m_xdg.reset();
        m_store = std::make_unique<DefaultsStore>(storePath());
        m_presets = std::make_unique<AppPresetManager>(m_store.get(), &m_workspace);
        m_clock.setNow(QDateTime::currentDateTimeUtc());
        m_models = std::make_unique<ModelService>(nullptr, m_store.get(), &m_clock);
        // One model for each case of the model menu: a standard tier, no tier, a premium tier, a
        // premium model with the extra flag that earns it a warning sign, and a tier spelled
        // "Premium". The last one appears in no section, because the tier is compared with its
        // case.
        useCatalogue({model("fast-1", "Fast One", QStringLiteral("standard")),
            model("plain-1", "Plain One", std::nullopt), model("big-1", "Big One", QStringLiteral("premium")),
            model("old-1", "Old One", QStringLiteral("premium"), true),
            model("odd-1", "Odd One", QStringLiteral("Premium"))});
    }

    void cleanup()
    {
        // No scan may outlive the folders it reads.
        QThreadPool::globalInstance()->waitForDone();
        // Delivers what the finished scans have posted now, so that it does not turn up in the
        // middle of the next test.
        QCoreApplication::processEvents();
    }

    void pickerOffersTopLevelEntriesWithoutAPreset()
    {
        layOutApplications();
        // A workspace and a manager of its own, so that the scan can be held back; the manager
        // still shares the fixture's store.
        GatedWorkspace workspace;
        AppPresetManager presets(m_store.get(), &workspace);
        presets.addOrUpdatePreset(
            AppPreset::makeNew(QStringLiteral("org.example.Preset"), QStringLiteral("Preset")));
        PresetsTab tab(&presets, m_models.get());
        tab.resize(560, 450);
        tab.show();
        tab.showAppPicker();
        AppPicker *picker = tab.appPicker();
        QVERIFY(picker && picker->isVisible());
        // Cannot race with the scan, which has no permit yet.
        QVERIFY(picker->isLoading());
        QCOMPARE(contentPage(picker)->findChild<QLabel *>()->text(), QStringLiteral("Loading apps..."));
        // Lets the widgets lay out and paint before the picture is taken; the scan stays blocked
        // meanwhile.
        QCoreApplication::processEvents();
        saveShot(picker, QStringLiteral("presets-picker-loading"));
        // One permit is for this picker, the other for the one opened at the end of the test.
        workspace.open(2);
        waitForScan(picker);
        // Subfolders are not entered, a hidden or NoDisplay entry is never
        // offered, and an id in two folders is one application.
        QCOMPARE(names(picker->filteredApps()), (QStringList {"Alpha", "beta", "Twice"}));
        auto *list = picker->findChild<QListView *>();
        QCOMPARE(contentPage(picker), list);
        // Row 0 is Alpha, whose entry names the image written by layOutApplications.
        QVERIFY(!list->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
        QCOMPARE(picker->width(), 340);
        QCOMPARE(list->height(), 280);
        QCoreApplication::processEvents();
        saveShot(picker, QStringLiteral("presets-picker"));
        picker->reject();
        // The tab lets go of a closed picker once events have run, not within reject itself.
        QTRY_VERIFY(!tab.appPicker());

        // Once its preset is gone, the application is offered again.
        tab.deletePreset(presets.presets().first());
        // A new picker scans again, which uses up the second permit.
        tab.showAppPicker();
        waitForScan(tab.appPicker());
        QCOMPARE(names(tab.appPicker()->filteredApps()), (QStringList {"Alpha", "beta", "Preset", "Twice"}));
    }

    void pickerFiltersNamesAndSaysWhenNothingMatches()
    {
        layOutApplications();
        AppPicker picker(m_presets.get());
        picker.show();
        waitForScan(&picker);
        // The clear button is found by position, as the last tool button in the picker, and is
        // hidden while the search is empty.
        auto *clear = picker.findChildren<QToolButton *>().last();
        QVERIFY(!clear->isVisible());

        // Upper case on purpose: "TW" has to find Twice.
        QTest::keyClicks(picker.findChild<QLineEdit *>(), QStringLiteral("TW"));
        QCOMPARE(names(picker.filteredApps()), QStringList {"Twice"});
        QVERIFY(clear->isVisible());

        // Each id in the layout contains this text but no name does, so an empty result shows that
        // ids are not searched.
        picker.setSearchText(QStringLiteral("org.example"));
        QVERIFY(picker.filteredApps().isEmpty());
        // The apostrophe has to come through unchanged inside the quotes of the message.
        picker.setSearchText(QStringLiteral("Bob's"));
        QCOMPARE(contentPage(&picker)->findChildren<QLabel *>().last()->text(),
            QStringLiteral("No apps match 'Bob's'"));
        QCoreApplication::processEvents();
        saveShot(&picker, QStringLiteral("presets-picker-nomatch"));

        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(picker.searchText(), QString());
        QVERIFY(!clear->isVisible());
        QCOMPARE(names(picker.filteredApps()), (QStringList {"Alpha", "beta", "Preset", "Twice"}));
    }

    // Writes no desktop entries. The message must differ from the one for a search without
    // matches, which names the search text.
    void pickerWithoutApplicationsSaysSo()
    {
        AppPicker picker(m_presets.get());
        picker.show();
        waitForScan(&picker);
        QCOMPARE(contentPage(&picker)->findChildren<QLabel *>().last()->text(),
            QStringLiteral("No apps available"));
    }

    void scanArrivingAfterThePickerClosedIsDropped()
    {
        layOutApplications();
        GatedWorkspace workspace;
        AppPresetManager presets(m_store.get(), &workspace);
        AppPicker picker(&presets);
        QSignalSpy loaded(&picker, &AppPicker::appsLoaded);
        picker.show();
        // Closed while its scan still waits at the gate, so the result is certain to arrive after
        // closing.
        picker.reject();
        workspace.open();
        // Waits for the worker to finish, after which its result can only be pending in the event
        // loop. The two rounds of events then give it, and work set off by the first round, a
        // chance to arrive before the picker is found still loading.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(picker.isLoading());
        QVERIFY(picker.installedApps().isEmpty());
        QCOMPARE(loaded.count(), 0);

        // A picker deleted before its scan delivers is not touched either:
        // the scan runs to its end and its result goes nowhere, not to the
        // picker opened after it, which shows its own scan's result once.
        const int listedBefore = workspace.listed();
        auto *gone = new AppPicker(&presets);
        gone->show();
        // Deleted with its scan still waiting, so that scan has no picker to return to.
        delete gone;
        AppPicker next(&presets);
        QSignalSpy nextLoaded(&next, &AppPicker::appsLoaded);
        next.show();
        // Two permits, because the deleted picker's scan still needs one besides that of the new
        // picker. Which scan goes first does not matter to the checks.
        workspace.open(2);
        QThreadPool::globalInstance()->waitForDone();
        QTRY_COMPARE(nextLoaded.count(), 1);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Checked a second time after more events, since a late result from the deleted picker's
        // scan would raise the count to 2.
        QCOMPARE(nextLoaded.count(), 1);
        QVERIFY(workspace.listed() > listedBefore);
        QVERIFY(!next.isLoading());
        QVERIFY(!next.installedApps().isEmpty());
        QVERIFY(picker.isLoading());
        QCOMPARE(loaded.count(), 0);
    }

    void pickedApplicationJoinsTheListOnlyWhenSaved()
    {
        layOutApplications();
        const AppPreset first = stored("org.example.Preset", "Preset", "summarize");
        PresetsTab tab(m_presets.get(), m_models.get());
        tab.resize(560, 450);
        tab.show();

        // Cancelled: no trace.
        tab.showAppPicker();
        waitForScan(tab.appPicker());
        clickApp(tab.appPicker(), QStringLiteral("Alpha"));
        QTRY_VERIFY(!tab.appPicker());
        PresetEditor *editor = tab.presetEditor();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->preset().appName, QStringLiteral("Alpha"));
        QCOMPARE(editor->preset().bundleIdentifier, QStringLiteral("org.example.Alpha"));
        // What the editor proposes for a newly picked application: no model, the action "rewrite"
        // and the tone "none".
        QCOMPARE(editor->choices(),
            (PresetChoices {QString(), QStringLiteral("rewrite"), QStringLiteral("none")}));
        QVERIFY(!editor->findChild<QLabel *>(QStringLiteral("iconTile"))->pixmap().isNull());
        QCOMPARE(rowNames(tab), QStringList {"Preset"});
        // A change made before Escape, so that cancelling has something to discard.
        editor->setSelectedTone(QStringLiteral("witty"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!tab.presetEditor());
        QCOMPARE(storedPresets(), QList<AppPreset> {first});

        // Saved with Return: appended, with action and tone written.
        tab.showAppPicker();
        waitForScan(tab.appPicker());
        clickApp(tab.appPicker(), QStringLiteral("Twice"));
        // Choosing a row closes the picker and opens the editor, which may take a turn of the
        // event loop.
        QTRY_VERIFY(tab.presetEditor());
        QTest::keyClick(tab.presetEditor(), Qt::Key_Return);
        QTRY_VERIFY(!tab.presetEditor());
        const QList<AppPreset> saved = storedPresets();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0), first);
        QCOMPARE(saved.at(1).appName, QStringLiteral("Twice"));
        // The proposed action and tone are written out even though the user touched neither, while
        // a preset without a model has no modelId key at all.
        const QJsonObject json = saved.at(1).toJson();
        QCOMPARE(json.value("action").toString(), QStringLiteral("rewrite"));
        QCOMPARE(json.value("tone").toString(), QStringLiteral("none"));
        QVERIFY(!json.contains("modelId"));
        // The tab still reports the preset last edited after its editor has closed.
        QCOMPARE(tab.editingPreset(), saved.at(1));
        QCOMPARE(rowNames(tab), (QStringList {"Preset", "Twice"}));
    }

    // Three presets cover the summary line: all parts set, a tone of "none", and a model id that
    // the catalogue does not know.
    void rowsShowSummariesAndEditOrRemoveInPlace()
    {
        const AppPreset a = stored("org.example.A", "Aardvark", "grammar", "formal", "fast-1");
        const AppPreset b = stored("org.example.B", "Badger", "rewrite", "none");
        const AppPreset c = stored("org.example.C", "Coyote", nullptr, nullptr, "unknown");
        PresetsTab tab(m_presets.get(), m_models.get());
        tab.resize(560, 450);
        tab.show();
        QVERIFY(!tab.findChild<QWidget *>(QStringLiteral("emptyState"))->isVisible());
        QStringList summaries;
        for (QWidget *row : tab.findChildren<QWidget *>(QStringLiteral("presetRow")))
            summaries << row->findChild<QLabel *>(QStringLiteral("summary"))->text();
        // A tone of "none" and an unknown model are left out of the line; when no part is left, as
        // for Coyote, the line reads "Default settings".
        QCOMPARE(
            summaries, (QStringList {"Grammar Check · Formal · Fast One", "Rewrite", "Default settings"}));
        QCoreApplication::processEvents();
        saveShot(&tab, QStringLiteral("presets-tab"));

        // The catalogue learning the model redraws the line.
        useCatalogue({model("unknown", "Now Known", std::nullopt)});
        // The rows are looked up anew on each try, so the check also holds if the tab replaces its
        // row widgets on a catalogue change.
        QTRY_COMPARE(tab.findChildren<QWidget *>(QStringLiteral("presetRow"))
                         .at(2)
                         ->findChild<QLabel *>(QStringLiteral("summary"))
                         ->text(),
            QStringLiteral("Now Known"));

        // Editing keeps the row's place.
        QTest::mouseClick(tab.findChildren<QWidget *>(QStringLiteral("presetRow"))
                              .at(0)
                              ->findChild<QToolButton *>(QStringLiteral("editButton")),
            Qt::LeftButton);
        PresetEditor *editor = tab.presetEditor();
        QVERIFY(editor);
        QCOMPARE(editor->preset(), a);
        // The combo boxes are found by position: the action is first, the tone second.
        auto *tone = editor->findChildren<QComboBox *>().at(1);
        // Setting the index from code does not emit activated, which Qt sends for a user's choice,
        // so the signal is emitted directly.
        Q_EMIT tone->activated(tone->findData(QStringLiteral("casual")));
        // The editor's last push button is the one that saves.
        QTest::mouseClick(editor->findChildren<QPushButton *>().last(), Qt::LeftButton);
        QTRY_VERIFY(!tab.presetEditor());
        QList<AppPreset> saved = storedPresets();
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(0).tone, std::optional<QString>("casual"));
        // The id stays the same through an edit; it ties the saved values to the existing preset,
        // so the count remains 3.
        QCOMPARE(saved.at(0).id, a.id);
        QCOMPARE(rowNames(tab), (QStringList {"Aardvark", "Badger", "Coyote"}));

        // Removing takes effect at once and is stored.
        QTest::mouseClick(tab.findChildren<QWidget *>(QStringLiteral("presetRow"))
                              .at(1)
                              ->findChild<QToolButton *>(QStringLiteral("removeButton")),
            Qt::LeftButton);
        // Compared without waiting, because the row must be gone as soon as the click returns.
        QCOMPARE(rowNames(tab), (QStringList {"Aardvark", "Coyote"}));
        saved = storedPresets();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1), c);
        Q_UNUSED(b);

        // The list is a copy read from the file, so its second element stays valid after the first
        // deletion.
        tab.deletePreset(saved.at(0));
        tab.deletePreset(saved.at(1));
        QVERIFY(tab.findChild<QWidget *>(QStringLiteral("emptyState"))->isVisible());
        QVERIFY(storedPresets().isEmpty());
        QCoreApplication::processEvents();
        saveShot(&tab, QStringLiteral("presets-tab-empty"));
    }

    // An application name of 80 characters is cut in its row and in the
    // editor's header, whole in the tool tip; every row keeps its buttons in
    // sight and the editor its controls.
    void longNamesLeaveTheButtonsInside()
    {
        const QString longName = QString(u'N').repeated(80);
        stored("org.example.Long", longName.toUtf8().constData(), "grammar", "formal", "fast-1");
        stored("org.example.Short", "Short");
        PresetsTab tab(m_presets.get(), m_models.get());
        tab.resize(560, 380);
        tab.show();
        // Geometry is settled once the window is exposed; measured earlier, widgets could still
        // have their sizes from before the layout.
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        const auto rows = tab.findChildren<QWidget *>(QStringLiteral("presetRow"));
        QCOMPARE(rows.size(), 2);
        // Maps the widget's top left corner into the outer widget and requires its whole rectangle
        // to fit. In a tab 560 wide, a button 24 wide at x = 540 would reach to 563 and fail, as
        // the last column is 559.
        const auto inside = [](QWidget *outer, QWidget *w) {
            return outer->rect().contains(QRect(w->mapTo(outer, QPoint(0, 0)), w->size()));
        };
        for (QWidget *row : rows) {
            for (const char *button : {"editButton", "removeButton"})
                QVERIFY2(inside(&tab, row->findChild<QToolButton *>(QLatin1String(button))), button);
        }
        auto *name = rows.at(0)->findChild<ElidedLabel *>(QStringLiteral("appName"));
        QVERIFY(name->isElided());
        // The text drawn has to fit the room it has; being marked as elided would not prove that.
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width());
        QVERIFY(name->toolTip().contains(longName));
        // The counterpart: a name that fits must not be cut.
        QVERIFY(!rows.at(1)->findChild<ElidedLabel *>(QStringLiteral("appName"))->isElided());

        QTest::mouseClick(rows.at(0)->findChild<QToolButton *>(QStringLiteral("editButton")), Qt::LeftButton);
        PresetEditor *editor = tab.presetEditor();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        // The long name must not widen the editor.
        QCOMPARE(editor->size(), QSize(360, 360));
        QVERIFY(editor->findChild<ElidedLabel *>(QStringLiteral("appName"))->isElided());
        for (QWidget *control : editor->findChildren<QWidget *>()) {
            if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control))
                QVERIFY2(inside(editor, control), control->metaObject()->className());
        }
        editor->reject();
        QTRY_VERIFY(!tab.presetEditor());

        QTest::mouseClick(
            rows.at(0)->findChild<QToolButton *>(QStringLiteral("removeButton")), Qt::LeftButton);
        QCOMPARE(rowNames(tab), QStringList {"Short"});
    }

    // From the keyboard: Tab walks the rows' buttons down the list, each
    // row scrolled into sight as its button takes the focus, and Space on a
    // remove button removes the preset of that row.
    void rowButtonsWorkFromTheKeyboard()
    {
        // The names are padded to two digits, "App 00" to "App 13", so that they have equal length
        // and "App 12" is not part of another name.
        for (int i = 0; i < 14; ++i)
            stored(qPrintable(QStringLiteral("org.example.App%1").arg(i)),
                qPrintable(QStringLiteral("App %1").arg(i, 2, 10, QLatin1Char('0'))), "rewrite");
        PresetsTab tab(m_presets.get(), m_models.get());
        tab.resize(560, 300);
        tab.show();
        // Keyboard focus needs an active window; being exposed is not enough.
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        const auto rows = tab.findChildren<QWidget *>(QStringLiteral("presetRow"));
        QCOMPARE(rows.size(), 14);
        auto *scroll = tab.findChild<QScrollArea *>();
        // Measured against the scroll area's viewport, because a row scrolled away still lies
        // within the widget that holds the rows.
        const auto inSight = [&](QWidget *w) {
            const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            return scroll->viewport()->rect().contains(shown);
        };
        rows.at(0)->findChild<QToolButton *>(QStringLiteral("editButton"))->setFocus(Qt::TabFocusReason);
        QToolButton *target = rows.at(12)->findChild<QToolButton *>(QStringLiteral("removeButton"));
        // Makes sure the walk really has to scroll; were the button visible from the start, the
        // test would prove nothing about scrolling.
        QVERIFY(!inSight(target));
        // With two stops per row, the way from the edit button of row 0 to the remove button of
        // row 12 takes 12 * 2 + 1 = 25 presses. The limit of 30 leaves some room and ends the loop
        // if the focus gets stuck.
        for (int presses = 0; presses < 30 && QApplication::focusWidget() != target; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(
                inSight(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Space);
        QTRY_COMPARE(m_presets->presets().size(), 13);
        for (const AppPreset &left : m_presets->presets())
            QVERIFY(left.appName != QStringLiteral("App 12"));
    }

    void editorKeepsValuesTheMenusDoNotOffer()
    {
        // Three values the editor has no entry for: an action that is not offered, a tone that
        // differs from "formal" only in case, and a model outside the catalogue.
        const AppPreset p = stored("org.example.P", "Prompter", "prompt", "Formal", "vanished");
        PresetEditor editor(p, m_models.get(), m_presets.get());
        editor.show();
        const auto combos = editor.findChildren<QComboBox *>();
        QCOMPARE(combos.at(0)->count(), 6);
        QCOMPARE(combos.at(0)->findData(QStringLiteral("prompt")), -1);
        // No selection at all, rather than the first entry, which would suggest a value the preset
        // does not have.
        QCOMPARE(combos.at(0)->currentIndex(), -1);
        QCOMPARE(combos.at(1)->count(), 10);
        QCOMPARE(combos.at(1)->itemText(0), QStringLiteral("Default"));
        QCOMPARE(combos.at(1)->currentIndex(), -1);
        // Differs from "Use Default", which stands for a preset without any model.
        QCOMPARE(editor.modelButtonText(), QStringLiteral("Select Model"));
        QVERIFY(!menuText(editor.modelMenu()).join(u'|').contains(u'*'));
        // Saving without a change has to write the three values back as they were, not replace
        // them with defaults.
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(storedPresets(), QList<AppPreset> {p});
    }

    void modelMenuGroupsByTierAndMarksTheChoice()
    {
        const AppPreset p = stored("org.example.P", "Pelican");
        PresetEditor editor(p, m_models.get(), m_presets.get());
        editor.show();
        QCOMPARE(editor.modelButtonText(), QStringLiteral("Use Default"));
        // A model without a tier is listed with the fast ones, and "Odd One" is missing because
        // its tier is not spelled exactly "premium".
        QCOMPARE(menuText(editor.modelMenu()),
            (QStringList {"*Use Default", "-", "[⚡ Fast Models]", "Fast One", "Plain One",
                "[🧠 Advanced Models]", "Big One", QStringLiteral("Old One \u26A0\uFE0F")}));

        menuEntry(editor.modelMenu(), QStringLiteral("Old One \u26A0\uFE0F"))->trigger();
        // The warning sign belongs to the menu entry; the button shows the bare name.
        QCOMPARE(editor.modelButtonText(), QStringLiteral("Old One"));
        QVERIFY(editor.modelButtonShowsPremium());
        QVERIFY(menuText(editor.modelMenu()).contains(QStringLiteral("*Old One \u26A0\uFE0F")));
        QVERIFY(menuText(editor.modelMenu()).contains(QStringLiteral("Use Default")));
        QCoreApplication::processEvents();
        saveShot(&editor, QStringLiteral("presets-editor"));
        // The menu is never popped up here, so it has to be given its proper size before its
        // picture is taken.
        editor.modelMenu()->adjustSize();
        saveShot(editor.modelMenu(), QStringLiteral("presets-model-menu"));

        menuEntry(editor.modelMenu(), QStringLiteral("Plain One"))->trigger();
        QVERIFY(!editor.modelButtonShowsPremium());

        // Names are text: an ampersand is shown, not taken for a shortcut.
        useCatalogue({model("rd", "R&D", std::nullopt)});
        // The action's text has the ampersand doubled, which a menu draws as a single one; the
        // button's text is checked for the plain name.
        menuEntry(editor.modelMenu(), QStringLiteral("R&&D"))->trigger();
        QCOMPARE(editor.modelButtonText(), QStringLiteral("R&D"));
        menuEntry(editor.modelMenu(), QStringLiteral("Use Default"))->trigger();
        QTest::keyClick(&editor, Qt::Key_Return);
        // Returning to the default removes the key from the stored preset instead of storing an
        // empty id.
        QVERIFY(!storedPresets().at(0).toJson().contains("modelId"));

        // A catalogue of premium models only has no fast section; the open
        // menu follows the catalogue.
        PresetEditor again(storedPresets().at(0), m_models.get(), m_presets.get());
        useCatalogue({model("big-2", "Big Two", QStringLiteral("premium"))});
        QCOMPARE(menuText(again.modelMenu()),
            (QStringList {"*Use Default", "-", "[🧠 Advanced Models]", "Big Two"}));
        useCatalogue({});
        // Without models both sections go, while the default entry and the line below it remain.
        QCOMPARE(menuText(again.modelMenu()), (QStringList {"*Use Default", "-"}));
    }

    // The sections' symbols draw as themselves in the menu's font, through
    // whichever font the desktop falls back to, not as the missing-glyph box.
    void sectionSymbolsDrawAsSymbols()
    {
        const AppPreset p = stored("org.example.P", "Pelican");
        PresetEditor editor(p, m_models.get(), m_presets.get());
        const QFont font = editor.modelMenu()->font();
        // Draws in black on white at a fixed size, so that two results can be compared pixel by
        // pixel.
        const auto render = [&](const QString &text) {
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, text);
            return image;
        };
        // A code point no font has: what the box looks like here.
        const QImage missing = render(QString::fromUcs4(U"\U0010FFFD"));
        for (const char32_t symbol : {U'\U0001F9E0', U'\u26A1'}) {
            // The length is given because a single char32_t has no terminator. The brain symbol
            // lies above U+FFFF and takes two QChars in the string.
            const QString text = QString::fromUcs4(&symbol, 1);
            // Lays the text out as Qt would to draw it, so that the glyph runs name the fonts
            // picked by fallback and not just the menu's own font.
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            QVERIFY(!runs.isEmpty());
            for (const QGlyphRun &run : runs) {
                QVERIFY2(run.rawFont().supportsCharacter(uint(symbol)),
                    qPrintable(QStringLiteral("no font here draws U+%1").arg(uint(symbol), 0, 16)));
                // Glyph 0 is the one a font draws for characters it lacks.
                QVERIFY(!run.glyphIndexes().contains(0));
            }
            const QImage drawn = render(text);
            // The picture has to differ from the missing-glyph box and also from an empty one,
            // since a glyph without any ink would pass the first check.
            QVERIFY(drawn != missing);
            QVERIFY(drawn != render(QString()));
        }
    }

    void everyControlIsNamedForAssistiveTechnology()
    {
        stored("org.example.Q", "Quail");
        PresetsTab tab(m_presets.get(), m_models.get());
        tab.show();
        tab.editPreset(m_presets->presets().first());
        AppPicker picker(m_presets.get());
        picker.show();
        waitForScan(&picker);
        for (QWidget *root : {static_cast<QWidget *>(&tab), static_cast<QWidget *>(tab.presetEditor()),
                 static_cast<QWidget *>(&picker)}) {
            const QList<QWidget *> controls = root->findChildren<QWidget *>();
            for (QWidget *control : controls) {
                // Buttons, combo boxes, line edits and list views need a name; labels and plain
                // containers are passed over.
                if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QComboBox *>(control)
                    && !qobject_cast<QLineEdit *>(control) && !qobject_cast<QListView *>(control))
                    continue;
                bool insideComboBox = false; // its own popup list
                // Walks all the way up, because a combo box's list sits in a popup container and
                // the combo box is not its direct parent.
                for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
                    insideComboBox = insideComboBox || qobject_cast<QComboBox *>(w);
                if (insideComboBox)
                    continue;
                // No interface at all counts as a failure, just like an empty name.
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
                QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), control->metaObject()->className());
            }
        }
    }

    void textsFollowTheInterfaceLanguage()
    {
        stored("org.example.Q", "Quail");
        // Created before the widgets, but the language is switched after they are shown, so the
        // test covers texts changing in open windows.
        LanguageManager languages(m_store.get());
        PresetsTab tab(m_presets.get(), m_models.get());
        tab.resize(560, 450);
        tab.show();
        tab.editPreset(m_presets->presets().first());
        AppPicker picker(m_presets.get());
        picker.show();
        waitForScan(&picker);

        languages.setSelectedLanguage(AppLanguage::german);
        QTRY_COMPARE(tab.findChild<QPushButton *>(QStringLiteral("addButton"))->text(),
            QStringLiteral("App-Voreinstellung hinzufügen"));
        // Compared without waiting: once the tab shows German, the editor and the picker must do
        // so too.
        QCOMPARE(tab.presetEditor()->findChildren<QPushButton *>().last()->text(),
            QStringLiteral("Voreinstellung speichern"));
        // Action and tone names stay as they are.
        QCOMPARE(
            tab.presetEditor()->findChildren<QComboBox *>().at(0)->currentText(), QStringLiteral("Rewrite"));
        QCOMPARE(contentPage(&picker)->findChildren<QLabel *>().last()->text(),
            QStringLiteral("Keine Apps verfügbar"));
        QCoreApplication::processEvents();
        saveShot(&tab, QStringLiteral("presets-tab-de"));
        QCoreApplication::processEvents();
        saveShot(tab.presetEditor(), QStringLiteral("presets-editor-de"));
        QCoreApplication::processEvents();
        saveShot(&picker, QStringLiteral("presets-picker-de"));
        // The other tests compare against English texts, so the language is put back.
        languages.setSelectedLanguage(AppLanguage::english);
    }
};

// Supplies main with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PresetsTabTest)
#include "tst_presetstab.moc"

// The application picker over 2,000 installed applications: the scan on its
// worker thread (the picker shows its loading view meanwhile), and the list
// narrowed at each keystroke typed into the search field. Beside each, in the
// same run, a plain reference does the same work: the two folders read and
// their entries parsed line by line on the calling thread, a line edit over a
// string-list model, a copy of the applications whose names match.
// ratio_to_reference is our time over its.

#include "model/AppPresetEditing.h"
#include "model/AppPresetManager.h"
#include "platform/DefaultsStore.h"
#include "platform/XdgWorkspace.h"
#include "settings/AppPicker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace tovella;

namespace {

constexpr int appCount = 2000;

// 2,000 desktop entries spread over the user's and the system's folders, with
// a few hundred ids in both, as a well-stocked desktop has.
struct Desktop
{
    QTemporaryDir dir;
    XdgWorkspace workspace;
    std::unique_ptr<DefaultsStore> defaults;
    std::unique_ptr<AppPresetManager> presets;

    Desktop()
    {
        const QString home = dir.filePath(QStringLiteral("home/applications"));
        const QString system = dir.filePath(QStringLiteral("system/applications"));
        QDir().mkpath(home);
        QDir().mkpath(system);
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("system")).toUtf8());
        for (int i = 0; i < appCount; ++i) {
            const QString folder = i % 5 == 0 ? home : system;
            QFile file(folder + QStringLiteral("/org.example.App%1.desktop").arg(i));
            file.open(QIODevice::WriteOnly);
            file.write(
                QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1 Editor\nIcon=app-%1\n"
                               "Exec=/usr/bin/app%1 %U\nCategories=Office;Utility;\n"
                               "Comment=Edits documents of kind %1\n")
                    .arg(i)
                    .toUtf8());
        }
        defaults = std::make_unique<DefaultsStore>(dir.filePath(QStringLiteral("defaults.json")));
        presets = std::make_unique<AppPresetManager>(defaults.get(), &workspace);
    }
};

Desktop &desktop()
{
    static Desktop d;
    return d;
}

// The reference scan: each folder's *.desktop files in order of precedence
// (an id seen in an earlier folder is skipped), the [Desktop Entry] group
// read line by line, and the applications sorted by their lower-case names.
QList<InstalledApp> referenceScan(const QStringList &folders)
{
    QSet<QString> seen;
    QList<std::pair<QString, InstalledApp>> found;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            const QString id = name.chopped(8);
            if (seen.contains(id))
                continue;
            seen.insert(id);
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            bool inEntry = false;
            bool application = false;
            bool shown = true;
            InstalledApp app {id, id, QString(), QUrl::fromLocalFile(file.fileName())};
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.startsWith('[')) {
                    inEntry = line == "[Desktop Entry]";
                    continue;
                }
                const qsizetype equals = line.indexOf('=');
                if (!inEntry || equals < 0)
                    continue;
                const QByteArray key = line.left(equals).trimmed();
                const QString value = QString::fromUtf8(line.mid(equals + 1).trimmed());
                if (key == "Type")
                    application = value == u"Application";
                else if (key == "Name")
                    app.name = value;
                else if (key == "Icon")
                    app.icon = value;
                else if (key == "NoDisplay" || key == "Hidden")
                    shown = shown && value != u"true";
            }
            if (application && shown)
                found.append({app.name.toLower(), app});
        }
    }
    std::stable_sort(
        found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<InstalledApp> apps;
    apps.reserve(found.size());
    for (auto &entry : found)
        apps.append(std::move(entry.second));
    return apps;
}

void BM_ScanInstalledApps2000(benchmark::State &state)
{
    Desktop &d = desktop();
    const QStringList folders = d.workspace.applicationFolders();
    qsizetype found = 0;
    qsizetype referenceFound = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        referenceFound = referenceScan(folders).size();
        reference += double(timer.nsecsElapsed());
        timer.restart();
        found = QCoro::waitFor(d.presets->loadInstalledApps()).size();
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["apps"] = double(found);
    state.counters["reference_apps"] = double(referenceFound);
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_ScanInstalledApps2000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reference picker: a line edit whose every change filters the names and
// hands the matching ones to a string-list model under a list view of the
// same size.
class ReferencePicker : public QWidget
{
public:
    explicit ReferencePicker(const QList<InstalledApp> &apps)
    {
        for (const InstalledApp &app : apps)
            m_names.append(app.name);
        auto *column = new QVBoxLayout(this);
        m_search = new QLineEdit(this);
        column->addWidget(m_search);
        auto *list = new QListView(this);
        list->setUniformItemSizes(true);
        list->setFixedSize(340, 280);
        list->setModel(&m_model);
        column->addWidget(list);
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
            QStringList shown;
            for (const QString &name : std::as_const(m_names))
                if (name.contains(text, Qt::CaseInsensitive))
                    shown.append(name);
            m_model.setStringList(shown);
        });
        m_model.setStringList(m_names);
    }
    void setSearchText(const QString &text) { m_search->setText(text); }

private:
    QStringList m_names;
    QStringListModel m_model;
    QLineEdit *m_search;
};

// One keystroke in the search field: the search typed one letter at a time
// and then erased, each step filtering the 2,000 names and refilling the list.
void BM_PickerFilterPerKeystroke(benchmark::State &state)
{
    Desktop &d = desktop();
    AppPicker picker(d.presets.get());
    picker.show();
    while (picker.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ReferencePicker plain(picker.installedApps());
    plain.show();
    const QString typed = QStringLiteral("cation 19");
    qsizetype n = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        n = (n + 1) % (typed.size() + 1);
        QElapsedTimer timer;
        timer.start();
        plain.setSearchText(typed.left(n));
        reference += double(timer.nsecsElapsed());
        timer.restart();
        picker.setSearchText(typed.left(n));
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_PickerFilterPerKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FilterNames2000(benchmark::State &state)
{
    Desktop &d = desktop();
    const QList<InstalledApp> apps = d.presets->scanInstalledApps(d.workspace, {});
    const QString search = QStringLiteral("EDIT");
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            // The reference: the matching applications copied out with std::copy_if.
            QList<InstalledApp> found;
            std::copy_if(apps.cbegin(), apps.cend(), std::back_inserter(found),
                [&](const InstalledApp &app) { return app.name.contains(search, Qt::CaseInsensitive); });
            benchmark::DoNotOptimize(found.data());
        }
        reference += double(timer.nsecsElapsed());
        timer.restart();
        benchmark::DoNotOptimize(filterInstalledApps(apps, search));
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_FilterNames2000)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace

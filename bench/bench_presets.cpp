// The application picker over 2,000 installed applications: the scan on its
// worker thread (the picker shows its loading view meanwhile), and the list
// narrowed at each keystroke typed into the search field.

#include "model/AppPresetEditing.h"
#include "model/AppPresetManager.h"
#include "platform/DefaultsStore.h"
#include "platform/XdgWorkspace.h"
#include "settings/AppPicker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

void BM_ScanInstalledApps2000(benchmark::State &state)
{
    Desktop &d = desktop();
    qsizetype found = 0;
    for (auto _ : state)
        found = QCoro::waitFor(d.presets->loadInstalledApps()).size();
    state.counters["apps"] = double(found);
}
BENCHMARK(BM_ScanInstalledApps2000)->Unit(benchmark::kMillisecond);

// One keystroke in the search field: the search typed one letter at a time
// and then erased, each step filtering the 2,000 names and refilling the list.
void BM_PickerFilterPerKeystroke(benchmark::State &state)
{
    Desktop &d = desktop();
    AppPicker picker(d.presets.get());
    picker.show();
    while (picker.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QString typed = QStringLiteral("cation 19");
    qsizetype n = 0;
    for (auto _ : state) {
        n = (n + 1) % (typed.size() + 1);
        picker.setSearchText(typed.left(n));
    }
}
BENCHMARK(BM_PickerFilterPerKeystroke)->Unit(benchmark::kMillisecond);

void BM_FilterNames2000(benchmark::State &state)
{
    Desktop &d = desktop();
    const QList<InstalledApp> apps = d.presets->scanInstalledApps(d.workspace, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(filterInstalledApps(apps, QStringLiteral("EDIT")));
}
BENCHMARK(BM_FilterNames2000)->Unit(benchmark::kMicrosecond);

} // namespace

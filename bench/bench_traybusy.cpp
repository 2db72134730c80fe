// The heap over a few hundred rewrites' worth of the status item's spinner:
// each rewrite turns it for half a second (six frames) and gives the idle icon
// back, and every frame is drawn the way a tray draws its icon, through the
// icon's pixmap, which is where pictures stay behind in the pixmap cache. And
// the same for error alerts, shown and closed one after another. The counters
// give the heap in use (mallinfo2, after trimming) before and after, and what
// each rewrite or alert left on it; both should stay near zero.

#include "app/TrayIcon.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace tovella;

namespace {

double heapInUse()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks);
}

// What a tray does with the icon it is given: paints it at its own size.
void drawAsTheTrayDoes(const QIcon &icon)
{
    QImage tray(24, 24, QImage::Format_ARGB32_Premultiplied);
    tray.fill(Qt::transparent);
    QPainter painter(&tray);
    icon.paint(&painter, tray.rect());
}

// Runs a round some times first, to draw what stays for the whole run, then
// once an iteration; the counters give what the measured rounds left.
template<typename Round>
void measureHeap(benchmark::State &state, int warmUps, const Round &round)
{
    for (int i = 0; i < warmUps; ++i)
        round();
    const double before = heapInUse();
    int64_t rounds = 0;
    for (auto _ : state) {
        round();
        ++rounds;
    }
    const double after = heapInUse();
    state.counters["heap_before_kB"] = before / 1024;
    state.counters["heap_after_kB"] = after / 1024;
    state.counters["left_per_round_B"] = (after - before) / double(rounds);
}

} // namespace

static void BM_TraySpinnerHeap(benchmark::State &state)
{
    QSystemTrayIcon item(makeTrayIcon());
    const QIcon idle = item.icon();
    int frame = 0;
    const auto rewrite = [&] {
        for (int turn = 0; turn < 6; ++turn) {
            item.setIcon(trayBusyFrame(frame++));
            drawAsTheTrayDoes(item.icon());
        }
        item.setIcon(idle);
        drawAsTheTrayDoes(item.icon());
    };
    measureHeap(state, 20, rewrite);
}
BENCHMARK(BM_TraySpinnerHeap)->Iterations(400)->Unit(benchmark::kMicrosecond);

static void BM_ErrorAlertHeap(benchmark::State &state)
{
    const auto alert = [] {
        QTimer::singleShot(0, [] {
            if (QWidget *shown = QApplication::activeModalWidget())
                shown->close();
        });
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tovella Error"),
            QStringLiteral("Tovella Error"), QMessageBox::Ok);
        box.setInformativeText(QStringLiteral("The server did not answer."));
        box.exec();
    };
    measureHeap(state, 10, alert);
}
BENCHMARK(BM_ErrorAlertHeap)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The client's own cost of one quick rewrite: capture, request building,
// streaming, the endings and the paste, with every fixed delay on a manual
// clock (so it costs no time) and a loopback backend that answers at once.
// What remains is Tovella's overhead plus one loopback round trip.

#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "app/QuickRewrite.h"
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/ShortcutSettings.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tovella;
using namespace tovella::test;

static void BM_QuickRewriteOverhead(benchmark::State &state)
{
    QTemporaryDir dir;
    DefaultsStore defaults(dir.filePath("d.json"));
    NotificationCenter center;
    ShortcutSettings settings(&defaults, &center);
    settings.setSoundEnabled(false);
    AppPresetManager presets(&defaults, nullptr);
    TestBackendServer server;
    server.script("POST", "/api/rewrite",
                  {ScriptedResponse::events({"data: {\"content\":\"The quick \"}\n\ndata: {\"content\":\"fox.\"}\n\n"})});
    APIService api(server.url("/api"));
    api.setIdToken(QStringLiteral("t"));
    ManualClock clock;
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    keys.onPost = [&](const FakeKeySynthesizer::Keystroke &k) {
        if (k.chord.key == KeySynthesizer::Key::C)
            pasteboard.setString(QStringLiteral("teh quick fox"));
    };
    int pasted = 0;
    QuickRewrite::Shell shell;
    shell.isFocusedElementEditable = [] { return true; };
    shell.mouseLocation = [] { return QPointF(); };
    shell.pasteText = [&](const QString &) { ++pasted; };
    shell.validModelId = [](const QString &m) { return m; };
    QuickRewrite quick({&pasteboard, &keys, &clock, &defaults, &settings, &api, &presets, nullptr}, shell);

    for (auto _ : state) {
        QSignalSpy ended(&quick, &QuickRewrite::rewriteEnded);
        quick.handleDoubleTap();
        clock.advance(QuickRewrite::copyReadDelayMs);
        while (ended.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["pasted"] = pasted;
}
BENCHMARK(BM_QuickRewriteOverhead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

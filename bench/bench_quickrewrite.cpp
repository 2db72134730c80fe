// The client's own cost of one quick rewrite: capture, request building,
// streaming, the endings and the paste, with every fixed delay on a manual
// clock (so it costs no time) and a loopback backend that answers at once.
// What remains is Tovella's overhead plus one loopback round trip. In the same
// run, the reference is one plain Qt POST to the same backend reading the same
// streamed answer; ratio_to_reference is our time over its.

#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "app/QuickRewrite.h"
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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
    server.script("POST", "/api/rewrite", {ScriptedResponse::events({sse("The quick ") + sse("fox.")})});
    APIService api(server.url("/api"));
    api.setIdToken(QStringLiteral("t"));
    ManualClock clock;
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    int pasted = 0;
    keys.onPost = [&](const FakeKeySynthesizer::Keystroke &k) {
        if (k.chord.key == KeySynthesizer::Key::C)
            pasteboard.setString(QStringLiteral("teh quick fox"));
        if (k.chord.key == KeySynthesizer::Key::V)
            ++pasted;
    };
    TextOutput output(&pasteboard, &keys, &clock, nullptr, nullptr);
    struct EditableField : QuickRewrite::Desktop
    {
        bool isFocusedElementEditable() const override { return true; }
        std::optional<QString> captureWindowContext() override { return std::nullopt; }
        QPointF mouseLocation() const override { return QPointF(); }
    } field;
    QuickRewrite quick({&output, &clock, &defaults, &settings, &api, &presets, nullptr, &field, nullptr});

    QNetworkAccessManager plain;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            QNetworkRequest request(QUrl(server.url("/api/rewrite")));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            request.setRawHeader("Authorization", "Bearer t");
            QNetworkReply *reply = plain.post(request, QByteArray(R"({"text":"teh quick fox"})"));
            QByteArray body;
            QObject::connect(reply, &QIODevice::readyRead, [&] { body += reply->readAll(); });
            while (!reply->isFinished())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            body += reply->readAll();
            benchmark::DoNotOptimize(body.size());
            reply->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        reference += double(timer.nsecsElapsed());
        timer.restart();

        QSignalSpy ended(&quick, &QuickRewrite::rewriteEnded);
        quick.handleDoubleTap();
        clock.advance(QuickRewrite::copyReadDelayMs);
        while (ended.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        clock.advance(QuickRewrite::pasteDelayMs);
        // Outside an event loop deferred deletes wait for this: without it every
        // rewrite's objects pile up and the cost grows with the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["pasted"] = pasted;
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_QuickRewriteOverhead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

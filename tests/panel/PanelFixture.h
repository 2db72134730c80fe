/*
 * Builds the services a panel controller needs and hands them over as raw pointers, so the
 * controller must not outlive the fixture. A test scripts the backend with answer() and stream(),
 * drives the controller, and then reads the requests back through sentBodies() or looks at the
 * fakes.
 */
#pragma once

// A floating panel controller over real settings files, a loopback backend
// and recording fakes for the desktop.

#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "model/APIService.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "model/TovellaViewModel.h"
#include "model/WhitelistManager.h"
#include "panel/FloatingPanelController.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace tovella::test {

// Member order matters: folder supplies the path for defaults, and server the address for api.
// Destruction runs in reverse, so the controller and the output go before the services they point
// to.
struct PanelFixture
{
    QTemporaryDir folder;
    TestBackendServer server;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    NotificationCenter notifications;
    APIService api {server.url(QStringLiteral("/api"))};
    // Separate from the clock below, so advancing one leaves the other alone. It stays manual even
    // when the panel runs on system time.
    ManualClock modelClock;
    ModelService models {&api, &defaults, &modelClock};
    ShortcutSettings settings {&defaults, &notifications};
    WhitelistManager whitelist {&defaults};
    TovellaViewModel viewModel {&api, nullptr, &models, {}};
    ManualClock clock;
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    FakeRunningApplications running;
    std::unique_ptr<TextOutput> output;
    std::unique_ptr<FloatingPanelController> controller;

    // useManualClock: Replace and Insert wait on the test's clock.
    explicit PanelFixture(bool useManualClock = true)
    {
        api.setIdToken(QStringLiteral("token"));
        FloatingPanelController::Services services;
        services.api = &api;
        services.models = &models;
        services.defaults = &defaults;
        services.settings = &settings;
        services.whitelist = &whitelist;
        services.viewModel = &viewModel;
        // The cast gives both branches of the conditional one pointer type.
        services.clock = useManualClock ? static_cast<Clock *>(&clock) : Clock::system();
        // The output shares the controller's clock, so one advance moves both.
        output = std::make_unique<TextOutput>(&pasteboard, &keys, services.clock, &running, nullptr);
        services.output = output.get();
        services.running = &running;
        controller = std::make_unique<FloatingPanelController>(services);
    }

    // A rewrite answer streamed as server-sent events, one chunk a piece.
    static ScriptedResponse stream(const std::vector<std::string> &chunks, int pauseMs = 0)
    {
        std::vector<std::string> pieces;
        for (const std::string &chunk : chunks) {
            // Compact JSON has no line breaks, so a chunk such as "Hi" becomes the single line
            // {"content":"Hi"}.
            const QByteArray data = QJsonDocument(QJsonObject {{"content", QString::fromStdString(chunk)}})
                                        .toJson(QJsonDocument::Compact);
            pieces.push_back(sseData(data.toStdString()));
        }
        return ScriptedResponse::events(pieces, pauseMs);
    }

    void answer(std::vector<ScriptedResponse> answers)
    {
        server.script("POST", "/api/rewrite", std::move(answers));
    }

    // The JSON bodies of the rewrite requests sent so far.
    QList<QJsonObject> sentBodies() const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : server.requests("/api/rewrite"))
            bodies.append(request.jsonBody());
        return bodies;
    }
};

} // namespace tovella::test

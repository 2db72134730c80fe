/*
 * Builds the services a ContentView needs and wires them together, so that a test starts with one
 * declaration and nobody signed in. A test scripts its answers and documents, calls signIn(), and
 * then drives the view model or a view built from services(). Signing in puts a token into the API
 * service, and the document listener asks for that token through a callback. Members take pointers
 * to members declared above them, so the order of declaration is the order of construction and
 * must be kept.
 */
#pragma once

// The services behind the popover, each over a real peer where one runs
// here: the loopback backend, the document-database stand-in and a real
// defaults file; the sign-in client is in memory.

#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "model/TovellaViewModel.h"
#include "platform/DefaultsStore.h"
#include "platform/FirestoreDocumentListener.h"
#include "platform/NotificationCenter.h"
#include "popover/ContentView.h"

#include "FakeAuthClient.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FirestoreStandIn.h"
#include "ManualClock.h"
#include "TestBackendServer.h"

#include <QTemporaryDir>
#include <QTest>

namespace tovella::test {

struct PopoverFixture
{
    QTemporaryDir dir;
    TestBackendServer backend;
    FirestoreStandIn db;
    DefaultsStore defaults {dir.filePath(QStringLiteral("defaults.json"))};
    NotificationCenter notifications;
    APIService api {backend.url(QStringLiteral("/api"))};
    FakeAuthClient client;
    FakeGoogleSignIn google;
    AuthService auth {&client, &google, &api, &defaults};
    // Separate from the clock that times pasting, so advancing one leaves the other alone.
    ManualClock catalogueClock;
    ModelService models {&api, &defaults, &catalogueClock};
    AppPresetManager presets {&defaults, nullptr};
    ShortcutSettings settings {&defaults, &notifications, nullptr};
    ManualClock clock;
    // Null until the view model asks for a listener, then the one created last. The fixture does
    // not delete it.
    FirestoreDocumentListener *listener = nullptr;
    // Runs on the system clock, so waits for a token take real time. Tests that step through those
    // waits build their own view model with a ManualClock.
    TovellaViewModel viewModel {&api, &auth, &models,
        [this] {
            listener = new FirestoreDocumentListener(
                db.baseUrl(), db.projectId(), [this] { return api.idToken(); });
            listener->setPollIntervalMs(20);
            return static_cast<DocumentListener *>(listener);
        },
        Clock::system()};
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    TextOutput output {&pasteboard, &keys, &clock, nullptr, nullptr};

    PopoverFixture()
    {
        api.setTokenRefresher(&auth);
        // Verified by default; a test that needs the verification screen scripts this path again
        // before signing in.
        backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":true})")});
    }

    ContentView::Services services()
    {
        // Plain pointers into the fixture, which must therefore outlive the view. The settings
        // opener stays empty unless a test fills it in.
        return {&viewModel, &models, &presets, &settings, &defaults, &output, &clock};
    }

    // Signs u1 in and waits for the token.
    bool signIn(const QString &email = QStringLiteral("jane@example.com"))
    {
        client.switchUser(FakeAuthClient::makeUser(QStringLiteral("u1"), email));
        return QTest::qWaitFor([this] { return api.idToken().has_value() && auth.isAuthenticated(); }, 5000);
    }
};

// Wraps each chunk as one server-sent event, so three chunks arrive as three separate pieces of
// output, with pauseMs handed on as the pause.
inline ScriptedResponse answer(std::vector<std::string> chunks, int pauseMs = 0)
{
    std::vector<std::string> pieces;
    for (const auto &c : chunks)
        pieces.push_back(sse(QString::fromStdString(c)));
    return ScriptedResponse::events(pieces, pauseMs);
}

} // namespace tovella::test

// Tovella's shell with its real popover and tray menu, for a test that drives
// sign-in over the accessibility bus. The keyboard, clipboard and running
// applications are stand-ins; sign-in goes to the authentication server the
// environment names (FIREBASE_AUTH_EMULATOR_HOST), the backend is a loopback
// server that calls every address unverified. The shell opens the popover on
// the login screen by itself once it has started. Commands on standard input:
//   menu   opens the tray menu with its first entry highlighted, then prints "menu"
//   quit   signs out (so that no session is left in the keyring) and quits
#include "FakeAccessibility.h"
#include "FakeInputMonitor.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "TestBackendServer.h"

#include "app/AppDelegate.h"
#include "model/AuthService.h"
#include "platform/FirebaseAuthClient.h"

#include <QApplication>
#include <QMenu>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <unistd.h>

using namespace tovella;
using namespace tovella::test;

namespace {

void say(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QCoro::Task<> signOutAndQuit()
{
    co_await AuthService::shared()->signOut();
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovella"));
    QApplication::setQuitOnLastWindowClosed(false);

    TestBackendServer backend;
    backend.script(
        "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
    // The shared services read their addresses on first use.
    qputenv("TOVELLA_BACKEND_URL", backend.url(QStringLiteral("/api")).toUtf8());
    AuthService::shared();

    FakeInputMonitor monitor;
    FakeKeySynthesizer keys;
    FakePasteboard pasteboard;
    FakeAccessibility accessibility;
    FakeRunningApplications running;
    AppDelegate::Platform platform {
        &monitor, &keys, &pasteboard, &accessibility, &running, FirebaseAuthClient::shared(), nullptr};
    AppDelegate delegate(platform);
    delegate.finishLaunching();

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "menu") {
                QMenu *menu = delegate.statusItem()->contextMenu();
                menu->popup(QPoint(40, 40));
                // Highlighted as by the arrow keys, so that it takes the focus.
                menu->setActiveAction(menu->actions().constFirst());
                say("menu");
            } else if (command == "quit") {
                input.setEnabled(false);
                signOutAndQuit();
            }
        }
    });
    say("ready");
    const int status = app.exec();
    delegate.tearDown();
    return status;
}

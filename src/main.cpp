#include "agent/AppleScriptBridge.h"
#include "app/AppDelegate.h"
#include "app/DeepLinks.h"
#include "model/APIService.h"
#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "model/ShortcutSettings.h"
#include "panel/FloatingPanelController.h"
#include "platform/AppConfig.h"
#include "platform/AudioDevices.h"
#include "platform/FirebaseAuthClient.h"
#include "platform/OAuthGoogleSignIn.h"
#include "platform/SingleInstance.h"
#include "platform/desktop/AtspiAccessibility.h"
#include "platform/desktop/MultimediaAudioDevices.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11ActivationPolicy.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/X11RunningApplications.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

// What a refused start tells: on standard error for a terminal, and in a
// dialog, since a desktop application is usually started without one.
void reportFatal(const QString &message)
{
    std::fprintf(stderr, "tovella: %s\n", qPrintable(message));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tovella"), QObject::tr("Tovella cannot start"),
        QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    box.exec();
}

// The running application: the desktop's stand-ins and the shell on them.
struct Application
{
    tovella::X11InputMonitor inputMonitor;
    tovella::XTestKeySynthesizer keys;
    tovella::QtPasteboard pasteboard;
    tovella::X11RunningApplications running;
    std::unique_ptr<tovella::AppDelegate> delegate;
    // Declared after the delegate, so it goes first: it uses the delegate's
    // text output.
    std::unique_ptr<tovella::AppleScriptBridge> agentBridge;

    void launch(QApplication &app)
    {
        // The desktop's stand-ins, wired before any service is first used.
        auto *policy = new tovella::X11ActivationPolicy(&app);
        tovella::ShortcutSettings::setSharedActivationPolicy(policy);
        if (!tovella::ShortcutSettings::shared()->showDockIcon())
            policy->setPolicy(tovella::ActivationPolicy::Policy::Accessory);
        tovella::AudioDevices::setShared(new tovella::MultimediaAudioDevices(&app));
        tovella::OAuthGoogleSignIn::shared()->setUrlOpener(
            [](const QUrl &url) { return QDesktopServices::openUrl(url); });
        tovella::LanguageManager::shared(); // applies the stored interface language
        tovella::APIService::shared();
        tovella::AuthService::shared(); // installs the token refresher and the sign-in listener

        tovella::AppDelegate::Platform platform;
        platform.inputMonitor = &inputMonitor;
        platform.keys = &keys;
        platform.pasteboard = &pasteboard;
        platform.accessibility = tovella::AtspiAccessibility::shared();
        platform.running = &running;
        platform.authClient = tovella::FirebaseAuthClient::shared();
        delegate = std::make_unique<tovella::AppDelegate>(platform);

        // The agent reaches the desktop through the same stand-ins and the
        // same text output as the shell.
        tovella::AppleScriptBridge::Desktop agentDesktop = tovella::AppleScriptBridge::systemDesktop();
        agentDesktop.pasteboard = &pasteboard;
        agentDesktop.keys = &keys;
        agentDesktop.running = &running;
        agentDesktop.output = delegate->textOutput();
        agentBridge = std::make_unique<tovella::AppleScriptBridge>(agentDesktop);
        tovella::AgentBridge::setShared(agentBridge.get());

        tovella::FloatingPanelController::shared()->setDesktop(
            delegate->textOutput(), &running, &inputMonitor);
        QObject::connect(
            &app, &QCoreApplication::aboutToQuit, delegate.get(), &tovella::AppDelegate::tearDown);
        delegate->finishLaunching();
        // Started by a link: this launch handles it itself.
        if (const auto link = tovella::DeepLinks::linkArgument(QCoreApplication::arguments()))
            delegate->handleURLEvent(*link);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovella"));
    QApplication::setApplicationVersion(QStringLiteral(TOVELLA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("tovella"));
    QApplication::setQuitOnLastWindowClosed(false);

    QString configError;
    tovella::AppConfig::load(&configError);
    if (!configError.isEmpty()) {
        reportFatal(configError);
        return 2;
    }

    // A second launch hands its link to the running Tovella, or reopens its
    // popover, and ends; the first becomes the running instance and starts
    // the shell.
    Application application;
    tovella::SingleInstance instance;
    QObject::connect(
        &instance, &tovella::SingleInstance::handedOver, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    QObject::connect(
        &instance, &tovella::SingleInstance::failed, &app,
        [](const QString &reason) {
            reportFatal(reason);
            QCoreApplication::exit(1);
        },
        Qt::QueuedConnection);
    QObject::connect(
        &instance, &tovella::SingleInstance::becamePrimary, &app, [&] { application.launch(app); },
        Qt::QueuedConnection);
    QObject::connect(
        &instance, &tovella::SingleInstance::messageReceived, &app, [&application](const QByteArray &m) {
            if (!application.delegate || application.delegate->deepLinks()->handleLaunchMessage(m))
                return;
            if (m == "reopen")
                application.delegate->handleReopen();
        });
    instance.start(tovella::DeepLinks::launchMessage(QCoreApplication::arguments()));

    return app.exec();
}

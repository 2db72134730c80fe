#include "app/AppDelegate.h"
#include "model/APIService.h"
#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "model/ShortcutSettings.h"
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
#include "panel/FloatingPanelController.h"

#include <QApplication>
#include <QDesktopServices>

#include <cstdio>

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
        std::fprintf(stderr, "tovella: %s\n", qPrintable(configError));
        return 2;
    }

    // A second launch reopens the running Tovella's popover and ends.
    tovella::SingleInstance instance;
    if (!instance.listen()) {
        instance.sendToRunning("reopen");
        return 0;
    }

    // The desktop's stand-ins, wired before any service is first used.
    auto *policy = new tovella::X11ActivationPolicy(&app);
    tovella::ShortcutSettings::setSharedActivationPolicy(policy);
    if (!tovella::ShortcutSettings::shared()->showDockIcon())
        policy->setPolicy(tovella::ActivationPolicy::Policy::Accessory);
    tovella::AudioDevices::setShared(new tovella::MultimediaAudioDevices(&app));
    tovella::OAuthGoogleSignIn::shared()->setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    tovella::LanguageManager::shared(); // applies the stored interface language
    tovella::APIService::shared();
    tovella::AuthService::shared(); // installs the token refresher and the sign-in listener

    tovella::X11InputMonitor inputMonitor;
    tovella::XTestKeySynthesizer keys;
    tovella::QtPasteboard pasteboard;
    tovella::X11RunningApplications running;
    tovella::FloatingPanelController::shared()->setDesktop(&pasteboard, &keys, &running, &inputMonitor);

    tovella::AppDelegate::Platform platform;
    platform.inputMonitor = &inputMonitor;
    platform.keys = &keys;
    platform.pasteboard = &pasteboard;
    platform.accessibility = tovella::AtspiAccessibility::shared();
    platform.running = &running;
    platform.authClient = tovella::FirebaseAuthClient::shared();
    tovella::AppDelegate delegate(platform);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &tovella::AppDelegate::tearDown);
    QObject::connect(&instance, &tovella::SingleInstance::messageReceived, &delegate, [&delegate](const QByteArray &m) {
        if (m == "reopen")
            delegate.handleReopen();
    });
    delegate.finishLaunching();

    return app.exec();
}

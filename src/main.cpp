#include "app/TrayIcon.h"
#include "model/APIService.h"
#include "model/LanguageManager.h"
#include "model/ShortcutSettings.h"
#include "platform/AppConfig.h"
#include "platform/AudioDevices.h"
#include "platform/desktop/MultimediaAudioDevices.h"
#include "platform/desktop/X11ActivationPolicy.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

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

    auto *policy = new tovella::X11ActivationPolicy(&app);
    tovella::ShortcutSettings::setSharedActivationPolicy(policy);
    if (!tovella::ShortcutSettings::shared()->showDockIcon())
        policy->setPolicy(tovella::ActivationPolicy::Policy::Accessory);
    tovella::AudioDevices::setShared(new tovella::MultimediaAudioDevices(&app));
    tovella::LanguageManager::shared(); // applies the stored interface language
    tovella::APIService::shared();

    QSystemTrayIcon tray(tovella::makeTrayIcon());
    tray.setToolTip(QStringLiteral("Tovella"));
    QMenu menu;
    menu.addAction(QCoreApplication::translate("AppDelegate", "Quit Tovella"), &app, &QCoreApplication::quit);
    tray.setContextMenu(&menu);
    tray.show();

    return app.exec();
}

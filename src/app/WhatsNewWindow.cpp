#include "WhatsNewWindow.h"

#include "app/HostedWindow.h"
#include "app/WhatsNewManager.h"
#include "app/WhatsNewView.h"

#include <QPointer>

#include <memory>

namespace tovella {

namespace {
QPointer<HostedWindow> lastWindow;
}

HostedWindow *showWhatsNewIfNeeded(WhatsNewManager &manager, LanguageManager *languageManager)
{
    if (!manager.shouldShowWhatsNew())
        return nullptr;
    const auto entry = WhatsNewManager::releaseNotes().constFind(manager.currentAppVersion());
    if (entry == WhatsNewManager::releaseNotes().cend())
        return nullptr;

    // The dismissal: record the version, then close the window if it still exists.
    auto windowRef = std::make_shared<QPointer<HostedWindow>>();
    WhatsNewManager *managerRef = &manager;
    auto *view = new WhatsNewView(
        *entry,
        [managerRef, windowRef] {
            managerRef->acknowledge();
            if (*windowRef)
                (*windowRef)->close();
        },
        languageManager);
    auto *window = new HostedWindow(QStringLiteral("What's New in Tovella"), WhatsNewView::viewSize, view);
    *windowRef = window;
    window->present();
    // The earlier window is closed by now or replaced; only the last one is kept.
    if (lastWindow && lastWindow != window)
        lastWindow->deleteLater();
    lastWindow = window;
    return window;
}

HostedWindow *whatsNewWindow()
{
    return lastWindow.data();
}

} // namespace tovella

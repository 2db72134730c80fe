/*
 * Builds the settings window on demand and remembers it in one static guarded pointer that both
 * public functions share. A request either brings the visible window forward or deletes a hidden
 * leftover and builds a new window around a SettingsView. The pointer clears itself when the
 * window is destroyed, so settingsWindow then returns null.
 */
#include "SettingsWindow.h"

#include "model/LanguageManager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace tovella {

namespace {

QPointer<QWidget> &windowReference()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget *settingsWindow()
{
    return windowReference();
}

QWidget *openSettingsWindow(SettingsView::Services services, SettingsView::Hooks hooks)
{
    QPointer<QWidget> &window = windowReference();
    if (window && window->isVisible()) {
        // A minimised window is still open: bring it back from the task bar first.
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    // Closing only schedules the deletion, so a closed window can still be here, hidden, until the
    // event loop runs. Deleting null does nothing.
    delete window.data();
    // Titled and closable only: no minimising, no resizing.
    auto *fresh = new QWidget(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    fresh->setObjectName(QStringLiteral("SettingsWindow"));
    fresh->setAttribute(Qt::WA_DeleteOnClose);
    // The window's name is the same in every language.
    fresh->setWindowTitle(QStringLiteral("Settings"));
    auto *layout = new QVBoxLayout(fresh);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *view = new SettingsView(services, std::move(hooks), fresh);
    layout->addWidget(view);
    QObject::connect(view, &SettingsView::doneClicked, fresh, &QWidget::close);
    // With no locale given, the window falls back to the system's.
    new LanguageEnvironmentModifier(services.languages, fresh, [fresh](const std::optional<QLocale> &locale) {
        fresh->setLocale(locale.value_or(QLocale::system()));
    });
    // Centring reads the frame's size, so the size has to be settled first.
    fresh->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = fresh->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        fresh->move(frame.topLeft());
    }
    fresh->show();
    fresh->raise();
    fresh->activateWindow();
    window = fresh;
    return fresh;
}

} // namespace tovella

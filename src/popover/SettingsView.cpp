/*
 * Fills the settings page and manages the one top-level window around it. openSettingsWindow and
 * settingsWindow share a static guarded pointer: a visible window is raised, while a closed one is
 * deleted and built anew.
 */
#include "SettingsView.h"

#include "model/LanguageManager.h"
#include "ui/ScreenStyle.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace tovella {

SettingsView::SettingsView(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    m_title = ScreenStyle::label(ScreenStyle::TextStyle::title2, this);
    column->addWidget(m_title);
    column->addStretch();
    retranslate();
}

// The constructor calls this too. The parent is already set by then, so window() finds the window
// around the page, or the page itself when it has no parent.
void SettingsView::retranslate()
{
    m_title->setText(tr("Settings"));
    // The window it fills carries the same name and follows the language too.
    window()->setWindowTitle(tr("Settings"));
}

void SettingsView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

namespace {

// The guarded pointer becomes null by itself if the window is destroyed elsewhere.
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

QWidget *openSettingsWindow()
{
    QPointer<QWidget> &window = windowReference();
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
        return window;
    }
    // Closing only hides the window, as delete-on-close is not set, so the old one is freed here.
    // On the first call the pointer is null and the delete does nothing.
    delete window.data();
    auto *fresh = new QWidget(
        nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    fresh->setObjectName(QStringLiteral("SettingsWindow"));
    fresh->setFixedSize(440, 580);
    auto *layout = new QVBoxLayout(fresh);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new SettingsView(fresh);
    layout->addWidget(view);
    new LanguageEnvironmentModifier(
        LanguageManager::shared(), fresh, [fresh](const std::optional<QLocale> &locale) {
            fresh->setLocale(locale.value_or(QLocale::system()));
        });
    // The offset is half of 440 by 580. An area of 1920 by 1040 at the origin has its centre at
    // (959, 519), which puts the window at (739, 229). Without a screen the placement is left to
    // the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        fresh->move(area.center() - QPoint(220, 290));
    }
    fresh->show();
    fresh->raise();
    fresh->activateWindow();
    window = fresh;
    return fresh;
}

} // namespace tovella

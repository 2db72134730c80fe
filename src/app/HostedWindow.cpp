/*
 * A top-level window without a parent that fills its fixed size with one given view and, on
 * request, centres itself and comes to the front.
 */
#include "HostedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace tovella {

HostedWindow::HostedWindow(const QString &title, QSize contentSize, QWidget *content)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_content(content)
{
    setWindowTitle(title);
    setFixedSize(contentSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes this window the view's parent, so the view is deleted together with it.
    layout->addWidget(content);
}

void HostedWindow::present()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    bringForward();
}

void HostedWindow::bringForward()
{
    // raise() does not restore a minimized window, so that comes first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

} // namespace tovella

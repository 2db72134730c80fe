/*
 * Describes the desktop's screens with y measured upwards from the primary screen's bottom edge,
 * and places overlay windows in those terms. current() takes a snapshot of the screens and their
 * flip line; each conversion subtracts y from that line. showOverlay() joins the parts: it picks a
 * screen from the pointer, lets the caller's function choose an origin, and converts that back for
 * Qt.
 */
#include "ScreenGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tovella {

ScreenGeometry::ScreenGeometry(qreal flipLine, QList<Screen> screens)
    : m_flipLine(flipLine)
    , m_screens(std::move(screens))
{ }

ScreenGeometry ScreenGeometry::current()
{
    const QList<QScreen *> all = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return ScreenGeometry();
    // Qt's geometry is in device-independent pixels; a rectangle's bottom
    // edge lies at y + height.
    const QRectF primaryRect = primary->geometry();
    // A primary screen at y 0 with height 1080 gives a flip line of 1080. The screens are added
    // afterwards because fromQt() needs this line.
    ScreenGeometry geometry(primaryRect.y() + primaryRect.height());
    // The primary screen goes first because mainScreen() falls back to the first entry.
    QList<QScreen *> ordered {primary};
    for (QScreen *screen : all) {
        if (screen != primary)
            ordered.append(screen);
    }
    for (QScreen *screen : std::as_const(ordered))
        geometry.m_screens.append({geometry.fromQt(QRectF(screen->geometry())),
            geometry.fromQt(QRectF(screen->availableGeometry()))});
    return geometry;
}

QPointF ScreenGeometry::mouseLocation()
{
    return current().fromQt(QPointF(QCursor::pos()));
}

QPointF ScreenGeometry::toQt(QPointF point) const
{
    return {point.x(), m_flipLine - point.y()};
}

QPointF ScreenGeometry::fromQt(QPointF point) const
{
    return {point.x(), m_flipLine - point.y()};
}

QRectF ScreenGeometry::toQt(const QRectF &rect) const
{
    // The flip also swaps which edge y names, so the height comes off too. With a flip line of
    // 1080, y 40 and height 50 give 990, and 990 gives 40 again.
    return {rect.x(), m_flipLine - rect.y() - rect.height(), rect.width(), rect.height()};
}

QRectF ScreenGeometry::fromQt(const QRectF &rect) const
{
    // The flip is its own inverse.
    return toQt(rect);
}

QPointF ScreenGeometry::windowPositionToQt(QPointF origin, QSizeF size) const
{
    return toQt(QRectF(origin, size)).topLeft();
}

std::optional<ScreenGeometry::Screen> ScreenGeometry::screenContaining(QPointF point) const
{
    for (const Screen &screen : m_screens) {
        // Half-open, so a point on the edge between two side-by-side screens
        // belongs to exactly one of them.
        const QRectF &f = screen.frame;
        if (point.x() >= f.x() && point.x() < f.x() + f.width() && point.y() >= f.y()
            && point.y() < f.y() + f.height())
            return screen;
    }
    return std::nullopt;
}

std::optional<ScreenGeometry::Screen> ScreenGeometry::mainScreen(QPointF mouse) const
{
    if (auto screen = screenContaining(mouse))
        return screen;
    if (m_screens.isEmpty())
        return std::nullopt;
    // Reached when the pointer lies in no frame, for example in a gap beside screens of unequal
    // size.
    return m_screens.first();
}

void ScreenGeometry::showOverlay(QWidget *window, QPointF (*origin)(const QRectF &visibleFrame, QSizeF size))
{
    const ScreenGeometry screens = current();
    // With no screen to place it on, the window is still shown, at the position it already has.
    if (const auto screen = screens.mainScreen(mouseLocation())) {
        const QSizeF size = window->size();
        window->move(screens.windowPositionToQt(origin(screen->visibleFrame, size), size).toPoint());
    }
    // Shown without activation: the application in front keeps the keyboard.
    window->show();
    window->raise();
}

} // namespace tovella

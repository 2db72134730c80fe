/*
 * Finds an application's icon by file path or theme name and renders it, giving a null pixmap when
 * nothing is found, and separately paints a placeholder tile for callers to use instead.
 */
#include "AppIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include "ui/Symbols.h"

namespace tovella {

QPixmap appIconPixmap(const QString &icon, int size, qreal devicePixelRatio)
{
    if (icon.isEmpty())
        return {};
    QIcon found;
    if (QDir::isAbsolutePath(icon)) {
        // A QIcon made from a missing file is not null, so the file is tested first.
        if (QFileInfo(icon).isFile())
            found = QIcon(icon);
    } else {
        // The name is tried as written first. Each suffix below has four characters, so
        // "editor.png" becomes "editor".
        found = QIcon::fromTheme(icon);
        // Older entries name a theme icon with its file extension.
        if (found.isNull() && (icon.endsWith(u".png") || icon.endsWith(u".svg") || icon.endsWith(u".xpm")))
            found = QIcon::fromTheme(icon.chopped(4));
    }
    if (found.isNull())
        return {};
    const QPixmap pixmap = found.pixmap(QSize(size, size), devicePixelRatio);
    return pixmap.isNull() ? QPixmap() : pixmap;
}

QPixmap appPlaceholderPixmap(int size, const QColor &symbolTint, qreal devicePixelRatio)
{
    // Allocated in device pixels but painted in points: size 32 at ratio 2 is 64 pixels wide.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, size, size), size * 7.0 / 32, size * 7.0 / 32);
    p.fillPath(tile, QColor(128, 128, 128, 51));
    // At size 32 the symbol is 18 wide with an offset of 7.
    const int symbol = qRound(size * 18.0 / 32);
    const int offset = (size - symbol) / 2;
    p.drawPixmap(
        offset, offset, symbolPixmap(QStringLiteral("app.fill"), symbol, symbolTint, devicePixelRatio));
    return pixmap;
}

} // namespace tovella

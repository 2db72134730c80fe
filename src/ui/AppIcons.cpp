#include "AppIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace tovella {

QPixmap appIconPixmap(const QString &icon, int size, qreal devicePixelRatio)
{
    if (icon.isEmpty())
        return {};
    QIcon found;
    if (QDir::isAbsolutePath(icon)) {
        if (QFileInfo(icon).isFile())
            found = QIcon(icon);
    } else {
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

} // namespace tovella

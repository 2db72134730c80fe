/*
 * Supplies and draws the rows of the application picker. The model holds the filtered list and
 * caches each picture by its icon text, and the delegate asks it for name and picture while
 * painting. Row height and painting share the constants below, so a change to one of them affects
 * both.
 */
#include "AppPickerModel.h"

#include "ui/AppIcons.h"
#include "ui/ScreenStyle.h"
#include "ui/Symbols.h"

#include <QGuiApplication>
#include <QPainter>

namespace tovella {

namespace {

constexpr int iconSize = 28;
constexpr int verticalPadding = 8;
constexpr int horizontalPadding = 16;
constexpr int spacing = 12;
constexpr int plusSize = 16;

} // namespace

// The reset makes views drop their old indexes. The icon cache is kept, so typing in the search
// does not resolve the same pictures again.
void AppPickerModel::setApps(const QList<InstalledApp> &apps)
{
    beginResetModel();
    m_apps = apps;
    endResetModel();
}

int AppPickerModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant AppPickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_apps.size())
        return {};
    const InstalledApp &app = m_apps.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return app.name;
    case Qt::DecorationRole: {
        // A null picture is cached as well, so an icon that cannot be resolved is not looked up at
        // every repaint.
        auto it = m_icons.constFind(app.icon);
        if (it == m_icons.cend())
            it = m_icons.insert(app.icon, appIconPixmap(app.icon, iconSize, qApp->devicePixelRatio()));
        return *it;
    }
    default:
        return {};
    }
}

void AppPickerDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses one painter for its rows, so the font, pen and hints set here must not leak
    // into the next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovering = option.state & QStyle::State_MouseOver;
    const QColor accent = ScreenStyle::accentColor();
    if (hovering) {
        QColor tint = accent;
        tint.setAlphaF(0.1);
        painter->fillRect(option.rect, tint);
    }
    const QRect inner
        = option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    // The added 1 makes up for QRect::center() rounding down. In a row 44 high starting at 0, the
    // inner area is 8 to 35 with centre 21, so the icon starts at 21 - 14 + 1 = 8 and fills it
    // exactly.
    const QRect iconRect(inner.left(), inner.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
    if (icon.isNull())
        icon = appPlaceholderPixmap(
            iconSize, ScreenStyle::secondaryColor(), painter->device()->devicePixelRatioF());
    painter->drawPixmap(iconRect, icon);
    int right = inner.right();
    if (hovering) {
        const QRect plusRect(
            inner.right() - plusSize + 1, inner.center().y() - plusSize / 2 + 1, plusSize, plusSize);
        painter->drawPixmap(plusRect,
            symbolPixmap(QStringLiteral("plus.circle.fill"), plusSize, accent,
                painter->device()->devicePixelRatioF()));
        // The name gives way to the plus. In a row 340 wide starting at 0, the text spans 56 to
        // 323 normally and 56 to 296 under the pointer, so a long name may be elided sooner while
        // hovered.
        right = plusRect.left() - spacing;
    }
    painter->setFont(ScreenStyle::systemFont(13));
    painter->setPen(option.palette.color(QPalette::Text));
    const QRect textRect(QPoint(iconRect.right() + 1 + spacing, inner.top()), QPoint(right, inner.bottom()));
    const QString name
        = painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
    painter->restore();
}

QSize AppPickerDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int text = QFontMetrics(ScreenStyle::systemFont(13)).height();
    // The taller of icon and text decides. Text up to 28 high gives 28 + 16 = 44, and text 34 high
    // would give 50.
    return {option.rect.width(), qMax(iconSize, text) + 2 * verticalPadding};
}

} // namespace tovella

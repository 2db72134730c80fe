/*
 * Wraps items into lines by width. The static arrange() does the arithmetic without touching a
 * widget, and sizeHint(), heightForWidth() and setGeometry() feed it the same itemSizes(), so the
 * height reported for a width matches the lines then drawn at that width.
 */
#include "FlowLayout.h"

#include <QWidget>

namespace tovella {

FlowLayout::Arrangement FlowLayout::arrange(
    const QList<QSizeF> &sizes, std::optional<qreal> width, qreal spacing, qreal lineSpacing)
{
    Arrangement arrangement;
    qreal x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const QSizeF &size : sizes) {
        // With width 100, spacing 4, line spacing 6 and items 50, 40 and 30 wide and 10 high, the
        // second ends at 94 and stays, the third would end at 128 and moves to (0, 16). The size
        // is 94 by 26.
        if (x > 0 && width && x + size.width() > *width) {
            y += lineHeight + lineSpacing;
            x = 0;
            lineHeight = 0;
        }
        arrangement.positions.append(QPointF(x, y));
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + spacing;
        widest = std::max(widest, x - spacing);
    }
    arrangement.size = QSizeF(widest, y + lineHeight);
    return arrangement;
}

FlowLayout::FlowLayout(qreal spacing, qreal lineSpacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, not the widgets they wrap; those belong to their parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QList<QSizeF> FlowLayout::itemSizes() const
{
    QList<QSizeF> sizes;
    sizes.reserve(m_items.size());
    // A hidden item keeps its place as a zero size, because setGeometry() pairs sizes, positions
    // and items by index.
    for (QLayoutItem *item : m_items)
        sizes.append(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    return sizes;
}

QSize FlowLayout::sizeHint() const
{
    return arrange(itemSizes(), std::nullopt, m_spacing, m_lineSpacing).size.toSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize widest;
    for (QLayoutItem *item : m_items)
        widest = widest.expandedTo(item->minimumSize());
    return widest;
}

int FlowLayout::heightForWidth(int width) const
{
    return qCeil(arrange(itemSizes(), qreal(width), m_spacing, m_lineSpacing).size.height());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QList<QSizeF> sizes = itemSizes();
    const Arrangement arrangement = arrange(sizes, qreal(rect.width()), m_spacing, m_lineSpacing);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QPointF at = rect.topLeft() + arrangement.positions[i];
        m_items[i]->setGeometry(QRect(at.toPoint(), sizes[i].toSize()));
    }
}

} // namespace tovella

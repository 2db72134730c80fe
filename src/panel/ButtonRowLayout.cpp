#include "ButtonRowLayout.h"

#include "FlowLayout.h"

#include <QWidget>

namespace tovella {

ButtonRowLayout::ButtonRowLayout(int spacing, QWidget *parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ButtonRowLayout::~ButtonRowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ButtonRowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int ButtonRowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *ButtonRowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *ButtonRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QList<QRect> ButtonRowLayout::place(std::optional<int> width) const
{
    QList<QSizeF> sizes;
    for (QLayoutItem *item : m_items)
        sizes.append(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    // The flexible space before the last button is at least one more gap.
    const qsizetype last = sizes.size() - 1;
    if (last > 0)
        sizes[last].rwidth() += m_spacing;
    const FlowLayout::Arrangement lines = FlowLayout::arrange(
        sizes, width ? std::optional<qreal>(*width) : std::nullopt, qreal(m_spacing), qreal(m_spacing));
    QList<QRect> places;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Centred on its line: as high as the highest button that shares it.
        qreal lineHeight = 0;
        for (qsizetype j = 0; j < sizes.size(); ++j) {
            if (lines.positions[j].y() == lines.positions[i].y())
                lineHeight = std::max(lineHeight, sizes[j].height());
        }
        QSizeF size = sizes[i];
        QPointF at = lines.positions[i];
        if (i == last && last > 0) {
            size.rwidth() -= m_spacing;
            at.rx() += m_spacing;
            if (width)
                at.setX(std::max(at.x(), qreal(*width) - size.width()));
        }
        at.ry() += (lineHeight - size.height()) / 2;
        places.append(QRect(at.toPoint(), size.toSize()));
    }
    return places;
}

QSize ButtonRowLayout::sizeHint() const
{
    QSize size;
    for (const QRect &r : place(std::nullopt))
        size = size.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
    return size;
}

QSize ButtonRowLayout::minimumSize() const
{
    QSize widest;
    for (QLayoutItem *item : m_items)
        widest = widest.expandedTo(item->isEmpty() ? QSize() : item->sizeHint());
    return widest;
}

int ButtonRowLayout::heightForWidth(int width) const
{
    int bottom = 0;
    for (const QRect &r : place(width))
        bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

void ButtonRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QList<QRect> places = place(rect.width());
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(places[i].translated(rect.topLeft()));
}

} // namespace tovella

/*
 * Lays out buttons in lines with the last one pushed to the trailing edge. place() computes all
 * rectangles from the origin, and the size hint, the height for a width and the final geometry are
 * all read from it, so they must keep sharing it to agree.
 */
#include "ButtonRowLayout.h"

#include <QWidget>

namespace tovella {

ButtonRowLayout::ButtonRowLayout(int spacing, QWidget *parent)
    : FlowLayout(spacing, spacing, parent)
{ }

QList<QRect> ButtonRowLayout::place(std::optional<int> width) const
{
    QList<QSizeF> sizes = itemSizes();
    const qreal gap = horizontalSpacing();
    // The flexible space before the last button is at least one more gap.
    const qsizetype last = sizes.size() - 1;
    // The extra gap is added to the width so that line breaking reserves room for it; it is taken
    // off again below. A lone button gets neither the gap nor the trailing alignment.
    if (last > 0)
        sizes[last].rwidth() += gap;
    const Arrangement lines
        = arrange(sizes, width ? std::optional<qreal>(*width) : std::nullopt, gap, verticalSpacing());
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
            size.rwidth() -= gap;
            at.rx() += gap;
            // With width 300, a last button 60 wide moves to x = 240, unless its place in the line
            // is already further right.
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
    // QRect's right() and bottom() are the last pixel inside, hence the added one: left 240 and
    // width 60 give right 299, extent 300.
    for (const QRect &r : place(std::nullopt))
        size = size.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
    return size;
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
    // Places are matched to items by index and shifted from the origin to the layout's own corner.
    for (int i = 0; i < count(); ++i)
        itemAt(i)->setGeometry(places[i].translated(rect.topLeft()));
}

} // namespace tovella

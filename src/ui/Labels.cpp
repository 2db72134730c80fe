/*
 * Makes a label that starts from the font and palette it has under its parent, so the size change
 * is relative: a 10-point font with a delta of -2 gives 8.
 */
#include "Labels.h"

#include <QLabel>

namespace tovella {

QLabel *plainLabel(QWidget *parent, int pointSizeDelta, bool bold, bool secondary)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() + pointSizeDelta);
    font.setBold(bold);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

} // namespace tovella

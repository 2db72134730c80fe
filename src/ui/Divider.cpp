/*
 * Makes a new line owned by the given parent and dresses it by kind: most kinds use the frame's
 * own horizontal line shape, while the hairline is a filled strip.
 */
#include "Divider.h"

#include <QFrame>

namespace tovella {

QFrame *divider(QWidget *parent, Divider kind)
{
    auto *line = new QFrame(parent);
    switch (kind) {
    case Divider::sunken:
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        break;
    case Divider::faint:
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.12);"));
        break;
    case Divider::gray:
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,77);"));
        break;
    case Divider::hairline:
        // No frame shape is set here; the fixed height and the background colour make the line.
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: rgba(128,128,128,77);"));
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        break;
    }
    return line;
}

} // namespace tovella

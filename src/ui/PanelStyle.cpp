/*
 * Turns names, sizes and colours into pictures, labels and flat buttons. A symbol name is looked
 * up in a glyph table and drawn in the application's font into a pixmap, on which symbolIcon,
 * symbolLabel and button build. Text colours reach labels and buttons as style sheet text through
 * rgba. Some colours are fixed and others are read from the application palette at the call, so a
 * widget already built keeps the colour it was given.
 */
#include "PanelStyle.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>

namespace tovella::PanelStyle {

QColor teal()
{
    return QColor(21, 160, 134);
}

QColor red()
{
    return QColor(220, 53, 69);
}

QColor purple()
{
    return QColor(167, 139, 250);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

QColor accent()
{
    return QApplication::palette().color(QPalette::Highlight);
}

QColor secondaryText()
{
    QColor color = QApplication::palette().color(QPalette::WindowText);
    // Replaces the palette colour's own alpha, so the result is at 55 % whatever the theme set.
    color.setAlphaF(0.55);
    return color;
}

QColor primaryText()
{
    return QApplication::palette().color(QPalette::WindowText);
}

QColor controlBackground()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor windowBackground()
{
    return QApplication::palette().color(QPalette::Window);
}

// The size is absolute; the family and the other traits come from the application's font.
QFont font(qreal pointSize, QFont::Weight weight)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    return f;
}

// Writes the alpha as a fraction from 0 to 1, not as a byte: teal becomes rgba(21,160,134,1).
QString rgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

namespace {

// Each symbol as a glyph the desktop's fonts have, and whether it sits in a
// filled circle.
struct Glyph
{
    QString text;
    bool inCircle = false;
};

// The table is built on the first call and not changed afterwards, so the reference and iterators
// into it stay valid. An entry without a second value is drawn without a circle.
const QHash<QString, Glyph> &glyphs()
{
    static const QHash<QString, Glyph> table {
        {QStringLiteral("hand.tap"), {QStringLiteral("☝")}},
        {QStringLiteral("exclamationmark.triangle.fill"), {QStringLiteral("⚠")}},
        {QStringLiteral("checkmark.circle.fill"), {QStringLiteral("✓"), true}},
        {QStringLiteral("checkmark"), {QStringLiteral("✓")}},
        {QStringLiteral("text.append"), {QStringLiteral("↵")}},
        {QStringLiteral("doc.on.doc"), {QStringLiteral("❐")}},
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("↻")}},
        {QStringLiteral("wand.and.stars"), {QStringLiteral("✧")}},
        {QStringLiteral("arrow.triangle.2.circlepath"), {QStringLiteral("⟳")}},
        {QStringLiteral("globe"), {QStringLiteral("◍")}},
        {QStringLiteral("text.badge.checkmark"), {QStringLiteral("✔")}},
        {QStringLiteral("arrow.down.right.and.arrow.up.left"), {QStringLiteral("⇲")}},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"), {QStringLiteral("⤢")}},
        {QStringLiteral("text.alignleft"), {QStringLiteral("☰")}},
        {QStringLiteral("text.bubble"), {QStringLiteral("✎")}},
        {QStringLiteral("briefcase.fill"), {QStringLiteral("▣")}},
        {QStringLiteral("face.smiling"), {QStringLiteral("☺")}},
        {QStringLiteral("chevron.left"), {QStringLiteral("‹")}},
        {QStringLiteral("arrow.uturn.backward"), {QStringLiteral("↶")}},
        {QStringLiteral("book.closed"), {QStringLiteral("✚")}},
        {QStringLiteral("brain"), {QStringLiteral("✺")}},
        {QStringLiteral("arrowshape.turn.up.left.fill"), {QStringLiteral("↩")}},
        {QStringLiteral("paperplane.fill"), {QStringLiteral("➤")}},
        {QStringLiteral("sparkles"), {QStringLiteral("✦")}},
        {QStringLiteral("arrow.right"), {QStringLiteral("→")}},
    };
    return table;
}

} // namespace

QPixmap symbol(const QString &name, int size, const QColor &color)
{
    const auto it = glyphs().constFind(name);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap holds physical pixels but is painted in logical ones: at ratio 2 a symbol of size
    // 16 has 32 by 32 pixels, while the box below stays 16 by 16.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so it is cleared before anything else. An unknown name
    // returns it in this state: clear, but of the full size, so a layout keeps its room.
    pixmap.fill(Qt::transparent);
    if (it == glyphs().cend())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont f = QApplication::font();
    // Inside a circle the glyph shrinks to two thirds to fit the disc: size 18 gives 12 pixels.
    f.setPixelSize(it->inCircle ? size * 2 / 3 : size);
    f.setBold(it->inCircle);
    painter.setFont(f);
    const QRectF box(0, 0, size, size);
    if (it->inCircle) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The half-pixel inset keeps the smoothed edge of the disc inside the pixmap.
        painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        // The colour has gone to the disc, so the glyph on it is white.
        painter.setPen(Qt::white);
    } else {
        painter.setPen(color);
    }
    painter.drawText(box, Qt::AlignCenter, it->text);
    return pixmap;
}

QIcon symbolIcon(const QString &name, int size, const QColor &color)
{
    return QIcon(symbol(name, size, color));
}

QLabel *label(
    const QString &text, qreal pointSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font(pointSize, weight));
    // A colour set by style sheet wins over the palette, so changing the label's palette later
    // does not recolour its text.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(rgba(color)));
    return l;
}

QLabel *symbolLabel(const QString &name, int size, const QColor &color, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(symbol(name, size, color));
    // Fixed to the symbol's logical size, so the label neither stretches nor collapses in a
    // layout.
    l->setFixedSize(size, size);
    return l;
}

QPushButton *button(const QString &symbolName, int symbolSize, const QString &title, qreal pointSize,
    QFont::Weight weight, const QColor &foreground, const QColor &background, int padX, int padY,
    QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    // With no name no icon is set, since even a clear picture would take up room beside the title.
    if (!symbolName.isEmpty()) {
        b->setIcon(symbolIcon(symbolName, symbolSize, foreground));
        b->setIconSize(QSize(symbolSize, symbolSize));
    }
    b->setText(title);
    b->setFont(font(pointSize, weight));
    // Style sheets take the vertical padding first, so padY fills %3 and padX fills %4. An invalid
    // colour would read as opaque black, hence the explicit transparent. While disabled the button
    // has a gray background, even if it otherwise has none.
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 6px;"
                       " padding: %3px %4px; }"
                       "QPushButton:disabled { background: %5; }")
            .arg(rgba(foreground), background.isValid() ? rgba(background) : QStringLiteral("transparent"))
            .arg(padY)
            .arg(padX)
            .arg(rgba(QColor(Qt::gray))));
    return b;
}

} // namespace tovella::PanelStyle

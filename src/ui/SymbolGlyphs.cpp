/*
 * Paints a named symbol into a transparent square pixmap by trying three sources in turn. A
 * picture from symbolPixmap wins; failing that, three names are drawn here from simple shapes, and
 * the rest become a single bold character looked up in glyphFor. Positions in the hand-drawn
 * shapes are fractions of the size, so they scale with it. The character lookup has a default, so
 * an unknown name still gives a picture.
 */
#include "SymbolGlyphs.h"

#include "ui/Symbols.h"

#include <QFont>
#include <QHash>
#include <QPainter>

namespace tovella {

namespace {

// Matches the whole name exactly, so "pencil" and "pencil.circle" need entries of their own
// although they share a character. A QChar holds one UTF-16 unit, which limits the table to
// characters up to U+FFFF. A name not listed gets the bullet U+2022.
QChar glyphFor(const QString &name)
{
    static const QHash<QString, QChar> glyphs = {
        {QStringLiteral("keyboard"), QChar(0x2328)},
        {QStringLiteral("keyboard.badge.globe"), QChar(0x2328)},
        {QStringLiteral("app.connected.to.app.below.fill"), QChar(0x21C4)},
        {QStringLiteral("waveform"), QChar(0x223F)},
        {QStringLiteral("waveform.badge.minus"), QChar(0x223F)},
        {QStringLiteral("waveform.badge.bolt"), QChar(0x223F)},
        {QStringLiteral("arrow.down.circle"), QChar(0x21E9)},
        {QStringLiteral("app.badge.fill"), QChar(0x25A3)},
        {QStringLiteral("wrench.and.screwdriver.fill"), QChar(0x2692)},
        {QStringLiteral("text.bubble.fill"), QChar(0x275D)},
        {QStringLiteral("sparkles.rectangle.stack"), QChar(0x2726)},
        {QStringLiteral("sparkles"), QChar(0x2726)},
        {QStringLiteral("paintbrush.fill"), QChar(0x270E)},
        {QStringLiteral("envelope.fill"), QChar(0x2709)},
        {QStringLiteral("slider.horizontal.3"), QChar(0x2261)},
        {QStringLiteral("globe"), QChar(0x25CE)},
        {QStringLiteral("ticket.fill"), QChar(0x2605)},
        {QStringLiteral("doc.on.doc.fill"), QChar(0x2750)},
        {QStringLiteral("speaker.wave.2.fill"), QChar(0x266A)},
        {QStringLiteral("hand.tap.fill"), QChar(0x261D)},
        {QStringLiteral("gauge.high"), QChar(0x25D4)},
        {QStringLiteral("star.fill"), QChar(0x2605)},
        {QStringLiteral("arrow.left"), QChar(0x2190)},
        {QStringLiteral("arrow.up"), QChar(0x2191)},
        {QStringLiteral("envelope.open.fill"), QChar(0x2709)},
        {QStringLiteral("message.fill"), QChar(0x275D)},
        {QStringLiteral("note.text"), QChar(0x2630)},
        {QStringLiteral("calendar"), QChar(0x25A6)},
        {QStringLiteral("safari"), QChar(0x25CE)},
        {QStringLiteral("folder.fill"), QChar(0x25AC)},
        {QStringLiteral("text.cursor"), QChar(0x2336)},
        {QStringLiteral("hand.raised.fill"), QChar(0x261D)},
        {QStringLiteral("pencil"), QChar(0x270E)},
        {QStringLiteral("xmark"), QChar(0x2715)},
        {QStringLiteral("xmark.circle.fill"), QChar(0x2716)},
        {QStringLiteral("pencil.circle"), QChar(0x270E)},
        {QStringLiteral("ellipsis.circle.fill"), QChar(0x22EF)},
        {QStringLiteral("plus"), QChar(0x002B)},
        {QStringLiteral("doc.on.doc"), QChar(0x2750)},
        {QStringLiteral("exclamationmark.triangle"), QChar(0x26A0)},
        {QStringLiteral("circle"), QChar(0x25CB)},
        {QStringLiteral("eye"), QChar(0x25C9)},
        {QStringLiteral("eye.slash"), QChar(0x2298)},
        {QStringLiteral("square"), QChar(0x2610)},
        {QStringLiteral("checkmark.square.fill"), QChar(0x2611)},
    };
    return glyphs.value(name, QChar(0x2022));
}

} // namespace

QPixmap glyphSymbol(const QString &name, int size, const QColor &tint, qreal devicePixelRatio)
{
    // A null pixmap is how symbolPixmap reports a name it does not draw.
    const QPixmap drawn = symbolPixmap(name, size, tint, devicePixelRatio);
    if (!drawn.isNull())
        return drawn;
    // Size 16 at ratio 2 allocates 32 by 32 device pixels. With the ratio set before the painter
    // starts, the drawing below still works in 16 by 16 units.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (name == u"info.circle") {
        // Fonts rarely carry a circled i: a ring with an i inside.
        const qreal s = size;
        // The line never gets thinner than one unit: size 20 gives 1.8, while size 10 would give
        // 0.9 and is raised to 1.
        p.setPen(QPen(tint, qMax(1.0, s * 0.09)));
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QPointF(s * 0.5, s * 0.3), s * 0.07, s * 0.07);
        p.drawRect(QRectF(s * 0.44, s * 0.43, s * 0.12, s * 0.32));
        return pixmap;
    }
    if (name == u"lock.shield") {
        // No common font has a padlock in its basic plane: a shackle over a body.
        const qreal s = size;
        p.setPen(QPen(tint, qMax(1.0, s * 0.1)));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. Its ends lie at half height, 0.08 + 0.25 = 0.33, where the two legs take over
        // and run down to the body's top at 0.45.
        p.drawArc(QRectF(s * 0.3, s * 0.08, s * 0.4, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(s * 0.3, s * 0.33), QPointF(s * 0.3, s * 0.45));
        p.drawLine(QPointF(s * 0.7, s * 0.33), QPointF(s * 0.7, s * 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(s * 0.18, s * 0.45, s * 0.64, s * 0.47), s * 0.08, s * 0.08);
        return pixmap;
    }
    if (name == u"key.fill") {
        // A ring for the bow and a bar with one bit.
        const qreal s = size;
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(s * 0.05, s * 0.3, s * 0.4, s * 0.4));
        p.drawRect(QRectF(s * 0.4, s * 0.44, s * 0.55, s * 0.12));
        p.drawRect(QRectF(s * 0.78, s * 0.56, s * 0.1, s * 0.16));
        p.setBrush(Qt::transparent);
        // Clear mode erases what the shape covers, whatever the brush colour, so the background
        // shows through the hole. It has to follow the fills, and the hole ends at 0.35, short of
        // the bar's start at 0.4.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawEllipse(QRectF(s * 0.15, s * 0.4, s * 0.2, s * 0.2));
        return pixmap;
    }
    QFont font = p.font();
    // A pixel size rather than a point size ties the character to the box, independent of the
    // screen's DPI.
    font.setPixelSize(size);
    font.setBold(true);
    p.setFont(font);
    p.setPen(tint);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString(glyphFor(name)));
    return pixmap;
}

} // namespace tovella

/*
 * Sizes and paints a capsule button by hand and passes its clicks to a function given at
 * construction. sizeHint and paintEvent build on the same font and spacing constants, so a change
 * to one must be matched in the other. The widget is slightly taller than the capsule to leave
 * room for its shadow.
 */
#include "GlassActionButton.h"

#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace tovella {

namespace {

constexpr int symbolSize = 9;
constexpr int spacing = 4;
constexpr int padX = 10;
constexpr int padY = 5;
// Room for the one-point shadow below the capsule.
constexpr int shadowRoom = 2;

QFont titleFont()
{
    return PanelStyle::font(10, QFont::DemiBold);
}

} // namespace

GlassActionButton::GlassActionButton(const QString &title, const QString &icon, const QColor &tint,
    std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_tint(tint)
{
    setText(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so without an action the click stays unconnected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize GlassActionButton::sizeHint() const
{
    const QFontMetrics metrics(titleFont());
    // The gap belongs to the title: without one the width is 10 + 9 + 10 = 29.
    const int textWidth = text().isEmpty() ? 0 : spacing + metrics.horizontalAdvance(text());
    const int height = qMax(metrics.height(), symbolSize);
    return {padX + symbolSize + textWidth + padX, padY + height + padY + shadowRoom};
}

void GlassActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a widget 26 high the capsule is 26 - 1 - 2 = 23 high with a radius of 11.5; the shadow,
    // one lower, still fits.
    const QRectF capsule(0.5, 0.5, width() - 1.0, height() - 1.0 - shadowRoom);
    const qreal radius = capsule.height() / 2;
    QPainterPath path;
    path.addRoundedRect(capsule, radius, radius);

    QPainterPath shadow;
    shadow.addRoundedRect(capsule.translated(0, 1), radius, radius);
    // Painted before the glass, so that it shows mainly as a rim below the capsule.
    p.fillPath(shadow, GlassStyle::alpha(m_tint, 0.1));
    GlassStyle::fillMaterial(p, path, GlassStyle::Material::ultraThin);
    p.fillPath(path, GlassStyle::alpha(m_tint, isDown() ? 0.24 : 0.12));
    GlassStyle::strokeInnerBorder(p, capsule, radius,
        GlassStyle::gradient(
            capsule, {0.5, 0}, {0.5, 1}, {GlassStyle::alpha(m_tint, 0.4), GlassStyle::alpha(m_tint, 0.1)}),
        0.5);

    const QFont font = titleFont();
    const QFontMetrics metrics(font);
    const qreal centerY = capsule.center().y();
    const QPixmap symbol = glyphSymbol(m_icon, symbolSize, m_tint, devicePixelRatioF());
    p.drawPixmap(QPointF(padX, centerY - symbolSize / 2.0), symbol);
    if (!text().isEmpty()) {
        p.setFont(font);
        p.setPen(m_tint);
        // Text is clipped to this rectangle, so it gets one pixel more than the measured width.
        const QRectF textRect(padX + symbolSize + spacing, capsule.top(),
            metrics.horizontalAdvance(text()) + 1, capsule.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

} // namespace tovella

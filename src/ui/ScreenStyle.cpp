/*
 * Provides scaled fonts, colours, labels and buttons, a hand-painted action button and a rounded
 * text field. Font sizes are worked out from a base or application font, so they grow with the
 * desktop's setting. The action button derives its enabled state from its valid and busy flags,
 * and a timer turns its spinner while it is busy. The field rewrites its style sheet as focus
 * comes and goes, to recolour its outline.
 */
#include "ScreenStyle.h"

#include "ui/GlassStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTimer>

namespace tovella {

namespace ScreenStyle {

QFont font(TextStyle style, const QFont &base)
{
    QFont f = base;
    // A font sized in pixels reports -1 here, so 10 stands in for it. From a base of 10, title
    // gives 20 and caption 9; body keeps the base font as it is.
    const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    switch (style) {
    case TextStyle::title:
        f.setPointSizeF(size * 2.0);
        f.setBold(true);
        break;
    case TextStyle::title2:
        f.setPointSizeF(size * 1.6);
        f.setBold(true);
        break;
    case TextStyle::headline:
        f.setPointSizeF(size * 1.2);
        f.setWeight(QFont::DemiBold);
        break;
    case TextStyle::subheadline:
        f.setPointSizeF(size * 1.05);
        break;
    case TextStyle::body:
        break;
    case TextStyle::caption:
        f.setPointSizeF(size * 0.9);
        break;
    case TextStyle::caption2:
        f.setPointSizeF(size * 0.8);
        break;
    }
    return f;
}

QFont systemFont(double pointSize, QFont::Weight weight)
{
    QFont f = QApplication::font();
    // Sizes are given in the points of a 13-point system text; scale to ours.
    const double base = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    // With a 10-point desktop font, 16 becomes 16 * 10 / 13, about 12.3 points.
    f.setPointSizeF(pointSize * base / 13.0);
    f.setWeight(weight);
    return f;
}

QColor accentColor()
{
    return QApplication::palette().color(QPalette::Highlight);
}

QColor secondaryColor()
{
    return QApplication::palette().color(QPalette::PlaceholderText);
}

QColor errorColor()
{
    return GlassStyle::red();
}

QLabel *label(TextStyle style, QWidget *parent, bool secondary)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    // The scale starts from the application's font, so a font set on the parent does not affect
    // the label.
    l->setFont(font(style, QApplication::font()));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    if (secondary) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, secondaryColor());
        l->setPalette(p);
    }
    return l;
}

QLabel *errorLabel(QWidget *parent)
{
    auto *l = label(TextStyle::caption, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, errorColor());
    l->setPalette(p);
    l->setObjectName(QStringLiteral("errorText"));
    // Stays hidden until showError passes a text.
    l->hide();
    return l;
}

// Whether there is a value decides if the label shows, not whether it is empty: an empty string
// still shows the label, and only nullopt hides it. The accessible name follows the text in both
// cases.
void showError(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setAccessibleName(text.value_or(QString()));
    label->setVisible(text.has_value());
}

// An empty text is returned as it is, because wrapping it would give a paragraph that is no longer
// empty, and an empty tool tip is what shows none.
QString plainToolTip(const QString &text)
{
    // Escaped and kept on its lines, as a plain tool tip would be; the paragraph
    // makes it rich text even when nothing in it looks like markup.
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

QPushButton *prominentButton(QWidget *parent)
{
    auto *b = new QPushButton(parent);
    // In a dialog a push button is auto-default unless told otherwise; turned off, Return in a
    // field does not pick this one.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    const QColor accent = accentColor();
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px; "
                       "padding: 4px 14px; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:focus { border: 1px solid %2; }")
            .arg(accent.name(), accent.darker(120).name()));
    return b;
}

QPushButton *linkButton(QWidget *parent, TextStyle style, bool medium, bool secondary)
{
    auto *b = new QPushButton(parent);
    b->setFlat(true);
    b->setAutoDefault(true); // Return presses the focused link
    b->setCursor(Qt::PointingHandCursor);
    QFont f = font(style, QApplication::font());
    if (medium)
        f.setWeight(QFont::Medium);
    b->setFont(f);
    const QColor color = secondary ? secondaryColor() : accentColor();
    // The colour is written into the sheet here, so a later change of palette does not reach an
    // existing link.
    b->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 2px; }"
                       "QPushButton:focus { text-decoration: underline; }")
            .arg(color.name()));
    return b;
}

} // namespace ScreenStyle

ActionButton::ActionButton(QWidget *parent)
    : QPushButton(parent)
    , m_spin(new QTimer(this))
{
    setFixedHeight(50);
    setAutoDefault(true); // Return presses the focused button
    setCursor(Qt::PointingHandCursor);
    setFont(ScreenStyle::systemFont(16, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A step of 30 degrees every 80 ms makes a full turn in 12 steps, 960 ms.
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void ActionButton::setValid(bool valid)
{
    m_valid = valid;
    refresh();
}

// The timer runs only while busy, so an idle button causes no repaints. The angle is kept, and the
// next spin goes on from where the last one stopped.
void ActionButton::setBusy(bool busy)
{
    m_busy = busy;
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    refresh();
}

void ActionButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    // The outline changes only the look, so a repaint is enough and the enabled state is left
    // alone.
    update();
}

// Both flags decide the enabled state together, so a direct setEnabled from outside lasts only
// until the next setValid or setBusy.
void ActionButton::refresh()
{
    setEnabled(m_valid && !m_busy);
    update();
}

// Outlined comes before valid. Busy plays no part, so a valid button keeps the accent colour
// behind its spinner although it is disabled.
QColor ActionButton::backgroundColor() const
{
    if (m_outlined)
        return palette().color(QPalette::Base);
    return m_valid ? ScreenStyle::accentColor() : QColor(142, 142, 147);
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it is drawn sharp and
    // not cut off at the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    QColor fill = backgroundColor();
    if (isDown())
        fill = fill.darker(115);
    p.fillPath(path, fill);
    if (m_outlined) {
        QColor line(128, 128, 128);
        line.setAlphaF(0.3);
        p.setPen(QPen(line, 1));
        p.drawPath(path);
    }
    if (hasFocus()) {
        QColor ring = ScreenStyle::accentColor();
        // On the accent fill a ring of the same colour would not be seen, so it is lightened
        // there.
        p.setPen(QPen(m_outlined ? ring : ring.lighter(160), 2));
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
    }
    const QColor fg = m_outlined ? palette().color(QPalette::Text) : QColor(Qt::white);
    if (m_busy) {
        const qreal d = 20 * 0.8;
        QRectF spinner(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        p.setPen(QPen(fg, 2, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree and count anticlockwise, so the negated start turns
        // the spinner clockwise; 270 degrees leave a quarter open.
        p.drawArc(spinner, -m_angle * 16, 270 * 16);
        // The spinner takes the place of icon and title, so neither is drawn while busy.
        return;
    }
    p.setPen(fg);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text());
    const int iconSize = 18;
    const int gap = m_icon.isNull() ? 0 : 8;
    // Icon and title are centred as one block: a title 80 wide makes 80 + 18 + 8 = 106, which
    // starts 53 left of the centre.
    const int total = textWidth + (m_icon.isNull() ? 0 : iconSize + gap);
    qreal x = r.center().x() - total / 2.0;
    if (!m_icon.isNull()) {
        m_icon.paint(&p, QRect(int(x), int(r.center().y() - iconSize / 2.0), iconSize, iconSize));
        x += iconSize + gap;
    }
    p.drawText(QRectF(x, r.top(), textWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

RoundedField::RoundedField(QWidget *parent, double pointSize, int radius, int border)
    : QLineEdit(parent)
    , m_radius(radius)
    , m_border(border)
{
    setFont(ScreenStyle::systemFont(pointSize));
    restyle();
}

void RoundedField::focusInEvent(QFocusEvent *event)
{
    // The base class handles the event first; the outline is then chosen from hasFocus().
    QLineEdit::focusInEvent(event);
    restyle();
}

void RoundedField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    restyle();
}

// The border width and padding are the same with and without focus, so the text does not move when
// the colour changes.
void RoundedField::restyle()
{
    const QColor outline = hasFocus() ? ScreenStyle::accentColor() : QColor(128, 128, 128, 77);
    // HexArgb keeps the alpha, which a plain colour name would drop: the unfocused outline becomes
    // #4d808080.
    setStyleSheet(
        QStringLiteral("QLineEdit { border: %1px solid %2; border-radius: %3px; padding: 12px 14px; "
                       "background: palette(base); }")
            .arg(m_border)
            .arg(outline.name(QColor::HexArgb))
            .arg(m_radius));
}

} // namespace tovella

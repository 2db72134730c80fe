/*
 * Draws the settings tabs as a strip of equal buttons and fades the highlight from one to the
 * next. A click runs through setSelectedTab, which hands each button its new state, and then
 * tabClicked tells the owner; a call to setSelectedTab from code sends no signal. Each button
 * keeps one number from 0 to 1 that its animation moves and paintEvent turns into the text colour
 * and the underline's opacity.
 */
#include "SettingsTabBar.h"

#include "ui/ScreenStyle.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tovella {

namespace {
constexpr int sidePadding = 12;
constexpr int topPadding = 8;
constexpr int spacing = 4;
constexpr int underlineHeight = 2;

// Blends each channel, alpha included, in a straight line: t = 0 gives from, 1 gives to, and a
// channel going from 0.2 to 1.0 is 0.6 at t = 0.5.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
        from.greenF() + (to.greenF() - from.greenF()) * t, from.blueF() + (to.blueF() - from.blueF()) * t,
        from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}
} // namespace

SettingsTabButton::SettingsTabButton(SettingsTab tab, QWidget *parent)
    : QAbstractButton(parent)
    , m_tab(tab)
    , m_animation(new QVariantAnimation(this))
{
    // The titles are the tabs' own names, never translated.
    setText(rawValue(tab));
    setAccessibleName(text());
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(SettingsTabBar::animationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_highlight = value.toReal();
        update();
    });
}

void SettingsTabButton::setSelected(bool selected, bool animated)
{
    m_selected = selected;
    // A click has already toggled the checked state by now, so clicking the current tab would
    // leave it unchecked without this.
    setChecked(selected);
    m_animation->stop();
    const qreal target = selected ? 1.0 : 0.0;
    if (animated && m_highlight != target) {
        // Starting from the present highlight rather than from 0 or 1 lets a fade that is
        // interrupted halfway turn round without a jump.
        m_animation->setStartValue(m_highlight);
        m_animation->setEndValue(target);
        m_animation->start();
    } else {
        m_highlight = target;
        update();
    }
}

QSize SettingsTabButton::sizeHint() const
{
    // Measured in the selected weight whatever the state, so the hint stays the same when the
    // selection moves.
    const QFontMetrics metrics(ScreenStyle::systemFont(13, QFont::DemiBold));
    return {metrics.horizontalAdvance(text()) + 2 * sidePadding,
        topPadding + metrics.height() + spacing + underlineHeight};
}

QSize SettingsTabButton::minimumSizeHint() const
{
    return {2 * sidePadding, sizeHint().height()};
}

void SettingsTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The weight flips with the selection; colours fade in the animation.
    const QFont font = ScreenStyle::systemFont(13, m_selected ? QFont::DemiBold : QFont::Normal);
    p.setFont(font);
    const QColor primary = palette().color(QPalette::WindowText);
    p.setPen(mix(ScreenStyle::secondaryColor(), primary, m_highlight));
    const QFontMetrics metrics(font);
    const QRect textRect(sidePadding, topPadding, width() - 2 * sidePadding, metrics.height());
    p.drawText(textRect, Qt::AlignCenter, text());
    QColor accent = ScreenStyle::accentColor();
    accent.setAlphaF(accent.alphaF() * m_highlight);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With text 16 high, it
    // spans 8 to 23 and the underline starts at 28.
    p.fillRect(
        QRectF(sidePadding, textRect.bottom() + 1 + spacing, width() - 2 * sidePadding, underlineHeight),
        accent);
}

SettingsTabBar::SettingsTabBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsTabBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        auto *button = new SettingsTabButton(tab, this);
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            setSelectedTab(tab, true);
            Q_EMIT tabClicked(tab);
        });
        m_buttons.append(button);
    }
    // The buttons start with no highlight, so the first tab has to be marked here.
    setSelectedTab(SettingsTab::general);
}

void SettingsTabBar::setSelectedTab(SettingsTab tab, bool animated)
{
    m_selected = tab;
    for (SettingsTabButton *button : std::as_const(m_buttons))
        button->setSelected(button->tab() == tab, animated);
}

QSize SettingsTabBar::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const SettingsTabButton *button : m_buttons) {
        width = qMax(width, button->sizeHint().width());
        height = qMax(height, button->sizeHint().height());
    }
    return {width * int(m_buttons.size()), height};
}

void SettingsTabBar::resizeEvent(QResizeEvent *)
{
    // Six equal shares of the whole width, whatever the titles' lengths; the
    // last takes what rounding leaves over.
    const int count = int(m_buttons.size());
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // Each edge is computed from the full width, so rounding errors never add up: 560 over six
        // gives edges at 93, 186, 280, 373, 466 and 560.
        const int right = width() * (i + 1) / count;
        m_buttons.at(i)->setGeometry(x, 0, right - x, height());
        x = right;
    }
}

void SettingsTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
}

} // namespace tovella

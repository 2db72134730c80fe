/*
 * Shows a looping demonstration of a switch being turned on, next to a button that calls the
 * enabling function handed to the constructor. Showing the view starts a timer; each timeout flips
 * the toggle and starts the timer again with the delay for the new state. A flip runs an animation
 * whose current value drives both the knob's place and the track's colour. The pictured switch
 * follows this timer alone and says nothing about the real accessibility state. Texts are filled
 * in by the language callback, so a language change rewrites the same labels.
 */
#include "AccessibilityHelperView.h"

#include "app/TrayIcon.h"
#include "model/LanguageManager.h"
#include "platform/Clock.h"
#include "ui/Labels.h"
#include "ui/SymbolGlyphs.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tovella {

AnimatedToggle::AnimatedToggle(QWidget *parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setFixedSize(toggleWidth, toggleHeight);
    // Mouse events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(200);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        update();
    });
}

void AnimatedToggle::setOn(bool on)
{
    // Setting the state it already has must not restart the animation.
    if (on == m_isOn)
        return;
    m_isOn = on;
    m_animation->stop();
    // Starts from where the knob is now, so a flip during a move turns back without a jump: at
    // 0.4, turning off runs from 0.4 to 0, still over the full 200 ms.
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(on ? 1.0 : 0.0);
    m_animation->start();
}

void AnimatedToggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor off = palette().color(QPalette::Mid);
    const QColor on(0x00, 0x7a, 0xff);
    QColor fill;
    // Each channel is blended linearly, so at position 0.5 the track is halfway between the
    // palette's grey and the blue.
    fill.setRgbF(off.redF() + (on.redF() - off.redF()) * m_position,
        off.greenF() + (on.greenF() - off.greenF()) * m_position,
        off.blueF() + (on.blueF() - off.blueF()) * m_position);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, toggleWidth, toggleHeight), toggleHeight / 2.0, toggleHeight / 2.0);
    // The knob's left edge runs from 2 to 38 - 2 - 18 = 18, so it travels 16 pixels and stands at
    // 10 when the position is 0.5.
    const qreal left = knobPadding;
    const qreal right = toggleWidth - knobPadding - knobSize;
    const QRectF knob(
        left + (right - left) * m_position, (toggleHeight - knobSize) / 2.0, knobSize, knobSize);
    // The shadow is the same circle one pixel lower. It is drawn before the white knob, which
    // covers all but its lower rim.
    p.setBrush(QColor(0, 0, 0, 51));
    p.drawEllipse(knob.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}

namespace {

// The window's texts are sized in pixels and wrap.
QLabel *wrappingLabel(QWidget *parent, int pixelSize, bool secondary)
{
    auto *label = plainLabel(parent, 0, false, secondary);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// The picture of Tovella's row in the settings: icon, name, switch, outlined
// in the accent colour.
class AppRow : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 2 pixel pen is centred on the outline and reaches 1 pixel beyond it; without this
        // inset the widget's edge would cut off half the line.
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setBrush(palette().color(QPalette::Base));
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRoundedRect(area, 8, 8);
    }
};

QPixmap appIcon(qreal devicePixelRatio, const QColor &accent)
{
    // The application's icon is preferred, then the tray icon; if that is null too, a tinted tile
    // with a symbol is drawn below.
    const QIcon icon = QApplication::windowIcon().isNull() ? makeTrayIcon() : QApplication::windowIcon();
    // Allocated in device pixels but painted in logical ones: at a ratio of 2 it holds 64 x 64
    // pixels and still measures 32 x 32 in the layout.
    QPixmap pixmap(QSize(32, 32) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, 32, 32), 6, 6);
    p.setClipPath(clip);
    if (!icon.isNull()) {
        p.drawPixmap(QRect(0, 0, 32, 32), icon.pixmap(QSize(32, 32), devicePixelRatio));
    } else {
        QColor tint = accent;
        tint.setAlphaF(0.2);
        p.fillRect(QRect(0, 0, 32, 32), tint);
        // A margin of 6 on each side centres the 20 pixel symbol in the 32 pixel tile.
        p.drawPixmap(QRect(6, 6, 20, 20),
            glyphSymbol(QStringLiteral("wand.and.sparkles"), 20, accent, devicePixelRatio));
    }
    return pixmap;
}

} // namespace

AccessibilityHelperView::AccessibilityHelperView(Clock *clock, LanguageManager *languageManager,
    std::function<bool()> enableAccessibility, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_enableAccessibility(std::move(enableAccessibility))
    , m_cycle(clock->createTimer())
{
    const QColor accent = palette().color(QPalette::Highlight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(16);

    auto *arrow = new QLabel(this);
    arrow->setPixmap(glyphSymbol(QStringLiteral("arrow.left"), 28, accent, devicePixelRatioF()));
    row->addWidget(arrow, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    m_instruction = wrappingLabel(this, 13, false);
    column->addWidget(m_instruction);

    auto *appRow = new AppRow(this);
    auto *appLayout = new QHBoxLayout(appRow);
    appLayout->setContentsMargins(10, 10, 10, 10);
    appLayout->setSpacing(10);
    auto *icon = new QLabel(appRow);
    icon->setPixmap(appIcon(devicePixelRatioF(), accent));
    m_appName = wrappingLabel(appRow, 13, false);
    // The helper turned wrapping on; the name is to stay on one line.
    m_appName->setWordWrap(false);
    m_toggle = new AnimatedToggle(appRow);
    appLayout->addWidget(icon);
    appLayout->addWidget(m_appName);
    appLayout->addStretch();
    appLayout->addWidget(m_toggle);
    column->addWidget(appRow);

    auto *info = new QHBoxLayout;
    info->setSpacing(6);
    auto *infoIcon = new QLabel(this);
    infoIcon->setPixmap(glyphSymbol(
        QStringLiteral("info.circle"), 11, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    m_explanation = wrappingLabel(this, 11, true);
    info->addWidget(infoIcon, 0, Qt::AlignTop);
    info->addWidget(m_explanation, 1);
    column->addLayout(info);

    // On Linux the switch is the session's accessibility bus, which Tovella
    // can turn on by itself.
    m_enable = new QPushButton(this);
    m_enable->setDefault(true);
    // The function may be empty, and calling an empty std::function would throw, so the button
    // then does nothing.
    connect(m_enable, &QPushButton::clicked, this, [this] {
        if (m_enableAccessibility)
            m_enableAccessibility();
    });
    column->addWidget(m_enable, 0, Qt::AlignLeft);
    row->addLayout(column, 1);

    connect(m_cycle.get(), &Timer::timeout, this, &AccessibilityHelperView::step);
    // Comes after the widgets are built because the callback writes to the labels and the button.
    // Without a chosen locale the system's is used.
    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
}

// Defined here because the header only declares Timer, and the unique_ptr needs the complete type
// to delete it.
AccessibilityHelperView::~AccessibilityHelperView() = default;

void AccessibilityHelperView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A repeated show leaves a running cycle alone; starting again would push back the flip that
    // is already due.
    if (!m_cycle->isActive() && !m_toggle->isOn())
        m_cycle->start(firstOnMs);
}

// On for 1.5 s, off for 1.0 s plus the 0.8 s before the next turn on.
void AccessibilityHelperView::step()
{
    // The flip comes before the delay is chosen, so the delay belongs to the state now shown. A
    // full round takes 1500 + 1800 = 3300 ms.
    const bool on = !m_toggle->isOn();
    m_toggle->setOn(on);
    m_cycle->start(on ? onForMs : offForMs + firstOnMs);
}

void AccessibilityHelperView::retranslate()
{
    m_instruction->setText(tr("Turn on the desktop's accessibility switch to grant access."));
    m_appName->setText(QStringLiteral("Tovella"));
    m_explanation->setText(
        tr("This allows Tovella to read your selected text and replace it with the rewritten version."));
    m_enable->setText(tr("Turn On Accessibility"));
}

} // namespace tovella

/*
 * A picker that steps through voice actions and switches window context on or off. The widgets
 * hold no copy of the selected action or the context state: clicks go to VoiceService, and its
 * change signals bring the views back to refresh, which reads the service again. A change made
 * elsewhere in the service that emits those signals therefore shows here too. A language change
 * runs the same refresh path to translate the texts anew.
 */
#include "ActionPickerView.h"

#include "VoiceService.h"
#include "ui/GlassStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tovella {

namespace {

const QColor purple(175, 82, 222);

// A bare chevron, 20 by 28, its whole rectangle the click target.
class ChevronButton : public QAbstractButton
{
public:
    ChevronButton(bool pointsLeft, QWidget *parent)
        : QAbstractButton(parent)
        , m_left(pointsLeft)
    {
        setFixedSize(14, 28); // narrow, so that the longest title keeps its room
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ink = palette().color(QPalette::WindowText);
        ink.setAlphaF(0.6f);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        // The outer ends sit at dx and the tip at -dx, so the sign alone turns the chevron.
        // Pointing left, the centre is (7, 14), the ends are at x 9.5 and the tip at x 4.5.
        const qreal dx = m_left ? 2.5 : -2.5;
        p.drawPolyline(QPolygonF({c + QPointF(dx, -4.5), c + QPointF(-dx, 0), c + QPointF(dx, 4.5)}));
    }

private:
    bool m_left;
};

} // namespace

ContextToggleButton::ContextToggleButton(VoiceService *service, QWidget *parent)
    : QAbstractButton(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("contextToggle"));
    setFixedSize(32, 32);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The button isn't checkable: a click asks the service to toggle, and the look follows when
    // contextEnabledChanged comes back.
    connect(this, &QAbstractButton::clicked, m_service, &VoiceService::toggleContext);
    connect(m_service, &VoiceService::contextEnabledChanged, this, &ContextToggleButton::refresh);
    refresh();
}

// Sets the tooltip here, while the colours are picked in paintEvent from the service's state. The
// picker also calls this on a language change.
void ContextToggleButton::refresh()
{
    setToolTip(m_service->contextEnabled() ? tr("Context: ON - Using window content")
                                           : tr("Context: OFF - Click to use window content"));
    update();
}

void ContextToggleButton::paintEvent(QPaintEvent *)
{
    const bool on = m_service->contextEnabled();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    auto tinted = [](QColor c, float alpha) {
        c.setAlphaF(alpha);
        return c;
    };
    // The 0.5 wide outline is centred on the edge, so an inset of 0.25 keeps it inside the 32 by
    // 32 widget.
    const QRectF disc(0.25, 0.25, 31.5, 31.5);
    p.setPen(QPen(on ? tinted(purple, 0.4f) : tinted(primary, 0.1f), 0.5));
    p.setBrush(on ? tinted(purple, 0.2f) : tinted(primary, 0.08f));
    p.drawEllipse(disc);

    // The brain: two lobes and a fold, about 14 points across.
    const QColor ink = on ? purple : tinted(primary, 0.5f);
    p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = disc.center();
    // The lobes overlap by 1 in the middle: one runs from -7 to 0.5 around the centre, the other
    // from -0.5 to 7.
    p.drawEllipse(QRectF(c.x() - 7, c.y() - 5.5, 7.5, 11));
    p.drawEllipse(QRectF(c.x() - 0.5, c.y() - 5.5, 7.5, 11));
    p.drawLine(QPointF(c.x() - 4, c.y() - 1), QPointF(c.x() - 2, c.y() + 1));
    p.drawLine(QPointF(c.x() + 4, c.y() - 1), QPointF(c.x() + 2, c.y() + 1));

    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(GlassStyle::green());
        // With the centre at (16, 16) the dot sits at (26, 6), over the upper right of the disc.
        p.drawEllipse(QPointF(c.x() + 10, c.y() - 10), 3, 3);
    }
}

ActionPickerView::ActionPickerView(VoiceService *service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("actionPicker"));
    auto *capsule = new QWidget(this);
    capsule->setObjectName(QStringLiteral("actionCapsule"));
    capsule->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and border off the chevrons and the title inside the
    // capsule.
    capsule->setStyleSheet(
        QStringLiteral("#actionCapsule { background: rgba(128,128,128,0.12);"
                       " border: 0.5px solid rgba(128,128,128,0.2); border-radius: 14px; }"));
    m_left = new ChevronButton(true, capsule);
    m_right = new ChevronButton(false, capsule);
    m_title = new QLabel(capsule);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    // Titles narrower than this leave the chevrons where they are while the user steps through
    // actions.
    m_title->setMinimumWidth(80);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(12);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    auto *capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(8, 0, 8, 0);
    capsuleRow->setSpacing(6);
    capsuleRow->addWidget(m_left);
    capsuleRow->addWidget(m_title);
    capsuleRow->addWidget(m_right);

    m_context = new ContextToggleButton(m_service, this);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretches on both sides keep the row centred, also when the context button is hidden and
    // gives up its space.
    row->addStretch();
    row->addWidget(capsule);
    row->addWidget(m_context);
    row->addStretch();

    m_hint = new QLabel(this);
    QFont hintFont = m_hint->font();
    hintFont.setPixelSize(9);
    hintFont.setWeight(QFont::Medium);
    m_hint->setFont(hintFont);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setForegroundRole(QPalette::PlaceholderText);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(row);
    column->addWidget(m_hint);

    connect(m_left, &QAbstractButton::clicked, m_service, &VoiceService::cycleActionLeft);
    connect(m_right, &QAbstractButton::clicked, m_service, &VoiceService::cycleActionRight);
    connect(m_service, &VoiceService::selectedActionChanged, this, &ActionPickerView::refresh);
    // Fills in the first title, hint and button visibility; it must come after m_title, m_context
    // and m_hint are created, as refresh uses all three.
    refresh();
}

QString ActionPickerView::shownTitle() const
{
    return m_title->text();
}

void ActionPickerView::changeEvent(QEvent *event)
{
    // Texts already set don't translate themselves, so they are set again, the toggle's tooltip
    // included.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
        m_context->refresh();
    }
    QWidget::changeEvent(event);
}

void ActionPickerView::refresh()
{
    m_title->setText(title(m_service->selectedAction()));
    // Plain voice to text hides the context toggle; the service's context setting itself isn't
    // touched.
    m_context->setVisible(m_service->selectedAction() != VoiceAction::voiceToText);
    m_hint->setText(tr("Hold Ctrl and press space bar to switch"));
}

} // namespace tovella

/*
 * Lays out the agent's window and keeps it in step with the conversation's state. The constructor
 * stacks header, chat, card slot and input bar in one inner panel, then sets up the state it
 * finds; later changes arrive through the stateChanged signal. User input goes the other way:
 * messages, the close button and Escape call the conversation, and the window reacts only when the
 * new state comes back. The window's own background is painted here beneath the inner panel, and
 * both are blank while the state is idle.
 */
#include "AgentOverlayView.h"

#include "AgentChatView.h"
#include "AgentConversation.h"
#include "AgentInputBar.h"
#include "ProposalCardView.h"
#include "platform/Clock.h"
#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/SymbolGlyphs.h"
#include "ui/Transitions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace tovella {

namespace {

constexpr int cardTransitionMs = 250;

// The band behind the header.
class HeaderBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPainterPath path;
        path.addRect(QRectF(rect()));
        GlassStyle::fillMaterial(p, path, GlassStyle::Material::ultraThin, 0.5);
    }
};

// Paints the sparkle on a soft round glow, in logical units: at a ratio of 2 the pixmap holds 56
// by 56 pixels, but the painter still works in 28 by 28.
QPixmap headerIcon(qreal ratio)
{
    using namespace GlassStyle;
    QPixmap picture(QSize(28, 28) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow's radius of 16 is larger than the circle's 14, so the circle cuts it before it is
    // fully clear. At the edge, 14/16 of the way out, about 0.025 of the opacity is left.
    QRadialGradient glow(QPointF(14, 14), 16);
    glow.setColorAt(0, alpha(purple(), 0.3));
    glow.setColorAt(0.5, alpha(blue(), 0.1));
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(0, 0, 28, 28));
    p.drawPixmap(QPointF(7.5, 7.5),
        gradientSymbol(QStringLiteral("sparkles"), 13, {0, 0}, {1, 1}, {purple(), blue(), cyan()}, ratio));
    return picture;
}

} // namespace

AgentOverlayView::AgentOverlayView(AgentConversation *service, Clock *clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_service(service)
{
    setObjectName(QStringLiteral("agentOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(overlaySize);
    GlassStyle::cutToRoundedShape(this, QRectF(QPointF(0, 0), QSizeF(overlaySize)), cornerRadius);

    // All content sits in this one child, so hiding it for idle takes a single call and leaves the
    // window itself alone.
    m_panel = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new HeaderBand(m_panel);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->setSpacing(10);
    auto *icon = new QLabel(header);
    icon->setPixmap(headerIcon(devicePixelRatioF()));
    headerRow->addWidget(icon);
    m_title = PanelStyle::label(QString(), 14, QFont::DemiBold, PanelStyle::primaryText(), header);
    // Presses on the title fall through to the widgets behind it, so the window can be dragged by
    // its title too.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    {
        // The title fades a little towards its end.
        QLinearGradient fade(0, 0, 1, 0);
        // In this mode 0 to 1 spans the box of what is painted, so the fade fits whatever width
        // the translated title has.
        fade.setCoordinateMode(QGradient::ObjectBoundingMode);
        fade.setColorAt(0, PanelStyle::primaryText());
        fade.setColorAt(1, GlassStyle::alpha(PanelStyle::primaryText(), 0.7));
        QPalette palette = m_title->palette();
        palette.setBrush(QPalette::WindowText, fade);
        m_title->setPalette(palette);
    }
    headerRow->addWidget(m_title);
    headerRow->addStretch();
    m_closeButton = new QToolButton(header);
    m_closeButton->setObjectName(QStringLiteral("agentClose"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setIconSize(QSize(18, 18));
    m_closeButton->setIcon(QIcon(glyphSymbol(QStringLiteral("xmark.circle.fill"), 18,
        GlassStyle::alpha(PanelStyle::secondaryText(), 0.7), devicePixelRatioF())));
    m_closeButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Closing ends the conversation rather than the window; the window is hidden as a result of
    // the idle state.
    connect(m_closeButton, &QToolButton::clicked, m_service, &AgentConversation::endConversation);
    headerRow->addWidget(m_closeButton);
    column->addWidget(header);
    column->addWidget(new GlassHairline(m_panel));

    m_chat = new AgentChatView(m_service, clock ? clock : Clock::system(), m_panel);
    // The only stretched row: the chat takes the height the others leave and shrinks when a card
    // appears below it.
    column->addWidget(m_chat, 1);
    // Empty except while an action is proposed, so the card always lands between the chat and the
    // input bar.
    m_cardSlot = new QVBoxLayout;
    m_cardSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_cardSlot);
    column->addWidget(new GlassHairline(m_panel));
    m_input = new AgentInputBar(m_panel);
    column->addWidget(m_input);
    connect(m_input, &AgentInputBar::sendRequested, m_service, &AgentConversation::sendMessage);

    connect(m_service, &AgentConversation::stateChanged, this, &AgentOverlayView::applyState);
    retranslate();
    // Not a change: the field takes no focus for the state found at the start.
    const AgentState state = m_service->state();
    // Sets up the same things as applyState, but without the fade and without moving the focus.
    m_panel->setVisible(!state.isIdle());
    m_input->setAccepting(state.kind() == AgentState::Kind::ready);
    if (state.kind() == AgentState::Kind::proposing) {
        m_card = new ProposalCardView(state.proposal(), m_service, m_panel);
        m_cardSlot->addWidget(m_card);
    }
}

void AgentOverlayView::send()
{
    m_input->send();
}

// Brings panel, card and input in line with the new state. The card is rebuilt on every change and
// never updated in place, so a second proposal cannot show parts of the first.
void AgentOverlayView::applyState(const AgentState &state)
{
    m_panel->setVisible(!state.isIdle());
    if (m_card) {
        // Its button may be the one whose press brought this change.
        m_card->hide();
        // Hiding frees the card's place in the layout at once, while the object lives on until
        // control is back in the event loop and its button's click handler has returned.
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (state.kind() == AgentState::Kind::proposing) {
        m_card = new ProposalCardView(state.proposal(), m_service, m_panel);
        m_cardSlot->addWidget(m_card);
        // A card that arrives while the window is still hidden appears at full strength with it.
        if (isVisible())
            fadeIn(m_card, cardTransitionMs);
    }
    const bool ready = state.kind() == AgentState::Kind::ready;
    m_input->setAccepting(ready);
    // Every arrival in ready puts the keyboard in the field, also after an
    // answer or an action; the field is where the next message goes.
    if (ready)
        m_input->field()->setFocus(Qt::OtherFocusReason);
}

void AgentOverlayView::retranslate()
{
    m_title->setText(tr("Tovella Agent"));
    m_closeButton->setToolTip(tr("Close"));
}

void AgentOverlayView::paintEvent(QPaintEvent *)
{
    using namespace GlassStyle;
    // With the inner panel hidden as well, the translucent window then shows nothing at all.
    if (m_service->state().isIdle())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(r, cornerRadius, cornerRadius);
    // A little more solid than the inner surfaces: nothing behind it is blurred.
    fillMaterial(p, path, Material::ultraThin, 1.15);
    p.fillPath(
        path, gradient(r, {0, 0}, {1, 1}, {alpha(blue(), 0.04), alpha(purple(), 0.03), alpha(blue(), 0.02)}));
    const QColor edge = sheen();
    strokeInnerBorder(p, r, cornerRadius,
        gradient(
            r, {0, 0}, {1, 1}, {alpha(edge, 0.35), alpha(edge, 0.1), alpha(edge, 0.05), alpha(edge, 0.15)}),
        1);
}

void AgentOverlayView::resizeEvent(QResizeEvent *event)
{
    // The rounded cut is made for one size, so it has to be made again for the new one.
    GlassStyle::cutToRoundedShape(this, QRectF(rect()), cornerRadius);
    QWidget::resizeEvent(event);
}

void AgentOverlayView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void AgentOverlayView::keyPressEvent(QKeyEvent *event)
{
    // The desktop-wide key watch ignores Tovella's own windows: Escape typed
    // here ends the conversation here, once.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_service->endConversation();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AgentOverlayView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The window manager moves the window when it can; otherwise the drag is
    // followed here.
    if (QWindow *window = windowHandle(); window && window->startSystemMove()) {
        m_dragOffset.reset();
    } else {
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    event->accept();
}

void AgentOverlayView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragOffset && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_dragOffset);
    event->accept();
}

void AgentOverlayView::mouseReleaseEvent(QMouseEvent *event)
{
    // Without this, a later press would start with the offset of a finished drag still set.
    m_dragOffset.reset();
    event->accept();
}

} // namespace tovella

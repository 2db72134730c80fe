/*
 * Builds and paints the message bar, and turns Return or a click into one signal that carries the
 * typed text. Each text change, and each change of the accepting flag, ends in the same refresh
 * step, which derives the enabled state of field and button from that flag and the current text.
 * Sending clears the field before the signal goes out. The bar itself draws the glass behind the
 * field, so the field's style sheet keeps its own background transparent.
 */
#include "AgentInputBar.h"

#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace tovella {

// The round send button: blue while there is something to send, gray otherwise.
class SendButton : public QAbstractButton
{
public:
    explicit SendButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        // A click on the button must not take the keyboard away from the field.
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("sendButton"));
        // Two points below the circle hold its shadow.
        setFixedSize(30, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace GlassStyle;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(0, 0, 30, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(alpha(blue(), 0.2));
        // Moved down 2 and shrunk by 1 on each side, the shadow spans 3 to 31 vertically, which
        // fits the button's height of 32. The circle drawn later covers its upper part.
        p.drawEllipse(circle.translated(0, 2).adjusted(1, 1, -1, -1));
        if (isEnabled())
            p.setBrush(gradient(circle, {0.5, 0}, {0.5, 1},
                {QColor::fromRgbF(0.3, 0.55, 1.0), QColor::fromRgbF(0.4, 0.4, 0.95)}));
        else
            p.setBrush(alpha(gray(), 0.2));
        p.drawEllipse(circle);
        strokeInnerBorder(p, circle, 15,
            gradient(circle, {0.5, 0}, {0.5, 1}, {alpha(Qt::white, 0.4), alpha(Qt::white, 0.05)}), 0.5);
        const QColor arrow = isEnabled() ? QColor(Qt::white) : alpha(PanelStyle::secondaryText(), 0.5);
        // 8.5 plus half of 13 is 15, the centre of the 30-point circle.
        p.drawPixmap(
            QPointF(8.5, 8.5), glyphSymbol(QStringLiteral("arrow.up"), 13, arrow, devicePixelRatioF()));
    }
};

AgentInputBar::AgentInputBar(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("agentInput"));
    m_field->setFrame(false);
    m_field->setFont(PanelStyle::font(13));
    // A pasted message is taken whole: the field's own limit would cut it
    // without a word.
    m_field->setMaxLength(std::numeric_limits<int>::max());
    // The field's surface is drawn by the bar; the text sits 14/9 inside it.
    m_field->setTextMargins(14, 9, 14, 9);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_send = new SendButton(this);
    row->addWidget(m_field, 1);
    row->addWidget(m_send, 0, Qt::AlignTop);
    connect(m_field, &QLineEdit::returnPressed, this, &AgentInputBar::send);
    connect(m_send, &QAbstractButton::clicked, this, &AgentInputBar::send);
    connect(m_field, &QLineEdit::textChanged, this, &AgentInputBar::refresh);
    // Nothing is accepted yet, so field and button start disabled until setAccepting(true).
    refresh();
}

QWidget *AgentInputBar::sendButton() const
{
    return m_send;
}

void AgentInputBar::setAccepting(bool accepting)
{
    m_accepting = accepting;
    refresh();
}

bool AgentInputBar::isSendable() const
{
    // Text made only of spaces counts as empty, so the button stays gray for it.
    return m_accepting && !m_field->text().trimmed().isEmpty();
}

void AgentInputBar::refresh()
{
    m_field->setPlaceholderText(tr("Type a message..."));
    m_field->setEnabled(m_accepting);
    m_send->setEnabled(isSendable());
    update();
}

void AgentInputBar::send()
{
    // Handed over as typed: the agent trims it and ignores what is empty.
    const QString text = m_field->text();
    // The text is copied first because clearing empties the field and, through textChanged, runs
    // refresh. Receivers of the signal below therefore find the field already empty.
    m_field->clear();
    Q_EMIT sendRequested(text);
}

void AgentInputBar::paintEvent(QPaintEvent *)
{
    using namespace GlassStyle;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Taken from the field's current geometry, so the surface follows the layout. A parent paints
    // before its children, which puts the text on top of the glass.
    const QRectF r = QRectF(m_field->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 14;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    fillMaterial(p, path, Material::thin);
    p.fillPath(path, alpha(PanelStyle::primaryText(), 0.03));
    const QColor edge = sheen();
    strokeInnerBorder(
        p, r, radius, gradient(r, {0.5, 0}, {0.5, 1}, {alpha(edge, 0.25), alpha(edge, 0.08)}), 0.5);
}

void AgentInputBar::changeEvent(QEvent *event)
{
    // The placeholder is translated inside refresh, so running it again is enough to switch
    // languages.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace tovella

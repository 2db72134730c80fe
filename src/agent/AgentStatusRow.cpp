/*
 * Builds and paints the status row for a busy or failed agent. forState picks the states that have
 * a row, the constructor lays out a pill holding either a translatable label or the wrapped error
 * text, and the pill paints its own background from the same kind. The kind is set once and stays,
 * so a new state needs a new row, while a language change rewrites only the label.
 */
#include "AgentStatusRow.h"

#include "ui/BusyIndicator.h"
#include "ui/GlassDots.h"
#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/WrappingLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tovella {

namespace {

using Kind = AgentState::Kind;

// The widest an error message gets before it wraps: the list less the pill's
// padding and symbol.
constexpr int maximumMessageWidth = 480 - 2 * 14 - 2 * 14 - 12 - 6 - 16;
constexpr int messageLineLimit = 12;

class Pill : public QWidget
{
public:
    Pill(Kind kind, QWidget *parent)
        : QWidget(parent)
        , m_kind(kind)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace GlassStyle;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool error = m_kind == Kind::error;
        // Room for the shadow below the thinking and running pills.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, error ? -0.5 : -2.5);
        const qreal radius = error ? 14 : 16;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        // The shadow goes down first so that the pill covers its upper part. In a widget 40 high
        // the pill ends at 37.5 and the shadow, moved down by 2, at 39.5, which is still inside
        // the widget and so is not clipped.
        if (!error) {
            QPainterPath shadow;
            shadow.addRoundedRect(r.translated(0, 2), radius, radius);
            p.fillPath(shadow, alpha(Qt::black, 0.03));
        }
        fillMaterial(p, path, error ? Material::ultraThin : Material::thin);
        if (m_kind == Kind::thinking) {
            p.fillPath(path, gradient(r, {0, 0}, {1, 1}, {alpha(purple(), 0.04), alpha(blue(), 0.02)}));
            strokeInnerBorder(p, r, radius, alpha(sheen(), 0.15), 0.5);
        } else if (m_kind == Kind::executing) {
            p.fillPath(path, alpha(orange(), 0.04));
            strokeInnerBorder(p, r, radius, alpha(orange(), 0.15), 0.5);
        } else {
            // Only the error kind gets here, because forState makes rows for just three kinds.
            p.fillPath(path, alpha(red(), 0.06));
            strokeInnerBorder(p, r, radius, alpha(red(), 0.2), 0.5);
        }
    }

private:
    Kind m_kind;
};

} // namespace

// Returns null for idle, ready and proposing, so the caller has to check before using the row. The
// message is empty for thinking and executing, whose text comes from retranslate instead.
AgentStatusRow *AgentStatusRow::forState(const AgentState &state, QWidget *parent)
{
    switch (state.kind()) {
    case Kind::thinking:
    case Kind::executing:
    case Kind::error:
        return new AgentStatusRow(state.kind(), state.message(), parent);
    default:
        return nullptr;
    }
}

AgentStatusRow::AgentStatusRow(AgentState::Kind kind, const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    m_identity = kind == Kind::thinking ? QStringLiteral("thinking")
        : kind == Kind::executing       ? QStringLiteral("executing")
                                        : QStringLiteral("error");
    setObjectName(m_identity);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *pill = new Pill(kind, this);
    auto *inside = new QHBoxLayout(pill);
    inside->setSpacing(6);
    QPalette palette = pill->palette();
    if (kind == Kind::error) {
        inside->setContentsMargins(14, 9, 14, 9);
        auto *icon = new QLabel(pill);
        icon->setPixmap(GlassStyle::gradientSymbol(QStringLiteral("exclamationmark.triangle.fill"), 12,
            {0.5, 0}, {0.5, 1}, {GlassStyle::red(), GlassStyle::orange()}, devicePixelRatioF()));
        inside->addWidget(icon, 0, Qt::AlignVCenter);
        // The message comes from outside: plain text, wrapped (anywhere in a
        // long run), never wider than the list.
        m_message = new WrappingLabel(message, pill);
        m_message->setObjectName(QStringLiteral("errorMessage"));
        m_message->setFont(PanelStyle::font(12, QFont::Medium));
        // Enough for any real report, and always short enough to be read whole
        // in the list.
        m_message->setLineLimit(messageLineLimit);
        // The limit works out at 390: a message 250 wide gets a pill that fits it, one 700 wide is
        // held to 390 and wraps.
        m_message->setFixedWidth(qMin(m_message->naturalWidth(), maximumMessageWidth));
        palette.setColor(QPalette::WindowText, GlassStyle::alpha(GlassStyle::red(), 0.9));
        m_message->setPalette(palette);
        inside->addWidget(m_message);
        // Equal stretches on both sides centre the error pill; the other two kinds sit at the left
        // with the free space after them.
        row->addStretch();
        row->addWidget(pill);
        row->addStretch();
    } else {
        m_text = new QLabel(pill);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setFont(PanelStyle::font(12, QFont::Medium));
        // The extra 2 at the bottom matches the strip the pill leaves free for its shadow, so the
        // text stays centred on the painted shape rather than on the widget.
        inside->setContentsMargins(14, 10, 14, 10 + 2);
        if (kind == Kind::thinking) {
            inside->addWidget(new GlassDots(pill), 0, Qt::AlignVCenter);
        } else {
            // The small spinner: a regular one at 0.55 of its size.
            inside->addWidget(new BusyIndicator(pill, 11, GlassStyle::orange()), 0, Qt::AlignVCenter);
        }
        palette.setColor(QPalette::WindowText, PanelStyle::secondaryText());
        m_text->setPalette(palette);
        inside->addWidget(m_text);
        row->addWidget(pill);
        row->addSpacerItem(new QSpacerItem(60, 0, QSizePolicy::Expanding));
    }
    // Comes last because it writes into m_text, which has to exist by then.
    retranslate();
}

QString AgentStatusRow::text() const
{
    // Exactly one of the two labels is set: m_message in an error row, m_text in the others.
    return m_message ? m_message->text() : m_text->text();
}

// The checks on the kind also guard the pointer: in an error row m_text is null, and the message
// stays as it was given.
void AgentStatusRow::retranslate()
{
    if (m_kind == Kind::thinking)
        m_text->setText(tr("Thinking..."));
    else if (m_kind == Kind::executing)
        m_text->setText(tr("Running action..."));
}

void AgentStatusRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

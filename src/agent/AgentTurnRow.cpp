/*
 * Builds one row of the agent chat: a painted bubble around wrapping text, placed and coloured by
 * the role of the turn. The constructor settles margins, font and colours and notes in
 * m_textExtras how much of the bubble's width is not text. The text gets its width later from
 * fitText, which both resizeEvent and heightForWidth call, so asking for a height also sets the
 * label's width. Margins, m_textExtras and the gap at the far edge have to agree, or the text is
 * measured for a different width than the layout gives it.
 */
#include "AgentTurnRow.h"

#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace tovella {

namespace {

using Role = ConversationTurn::Role;

// The surface behind a turn's text.
class Bubble : public QWidget
{
public:
    Bubble(Role role, QWidget *parent)
        : QWidget(parent)
        , m_role(role)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using namespace GlassStyle;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor edge = sheen();
        if (m_role == Role::system) {
            const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            QPainterPath path;
            // A radius of half the height rounds the ends into semicircles at any height. The pill
            // has no shadow, so it fills the widget down to the bottom and returns before the
            // shadow's room is taken off.
            path.addRoundedRect(r, r.height() / 2, r.height() / 2);
            fillMaterial(p, path, Material::ultraThin, 0.6);
            return;
        }
        // Room for the shadow below.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -3.5);
        const qreal radius = 16;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        QPainterPath shadow;
        if (m_role == Role::user) {
            // The shadow is the bubble's shape moved down by 3 and painted first, so the body lies
            // over it. In a widget 40 high the body ends at 36.5 and the shadow at 39.5, still
            // inside the widget, which would clip anything lower.
            shadow.addRoundedRect(r.translated(0, 3), radius, radius);
            p.fillPath(shadow, alpha(blue(), 0.15));
            p.fillPath(path,
                gradient(r, {0, 0}, {1, 1},
                    {QColor::fromRgbF(0.25, 0.5, 1.0), QColor::fromRgbF(0.35, 0.4, 0.95)}));
            strokeInnerBorder(p, r, radius,
                gradient(r, {0.5, 0}, {0.5, 1}, {alpha(Qt::white, 0.4), alpha(Qt::white, 0.05)}), 0.5);
        } else {
            shadow.addRoundedRect(r.translated(0, 2), radius, radius);
            p.fillPath(shadow, alpha(Qt::black, 0.04));
            fillMaterial(p, path, Material::thin);
            p.fillPath(path, alpha(PanelStyle::primaryText(), 0.03));
            strokeInnerBorder(
                p, r, radius, gradient(r, {0, 0}, {1, 1}, {alpha(edge, 0.3), alpha(edge, 0.05)}), 0.5);
        }
    }

private:
    Role m_role;
};

} // namespace

// Matches the exact start of the text, letter case included. The turns that report a failure must
// keep these two openings, or they get the green check mark.
bool AgentTurnRow::reportsFailure(const QString &text)
{
    return text.startsWith(QLatin1String("Action failed: "))
        || text.startsWith(QLatin1String("Failed to execute: "));
}

AgentTurnRow::AgentTurnRow(const ConversationTurn &turn, QWidget *parent)
    : QWidget(parent)
    , m_id(turn.id)
    , m_role(turn.role)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_bubble = new Bubble(turn.role, this);
    auto *inside = new QHBoxLayout(m_bubble);
    // Long runs (a link, a path) wrap anywhere rather than run out of the bubble.
    m_text = new WrappingLabel(cutToLength(turn.text, shownTextLimit), m_bubble);
    QPalette palette = m_text->palette();

    if (turn.role == Role::system) {
        row->setContentsMargins(0, 2, 0, 2);
        inside->setContentsMargins(10, 4, 10, 4);
        inside->setSpacing(5);
        const bool failed = reportsFailure(turn.text);
        m_symbol = failed ? QStringLiteral("exclamationmark.triangle.fill")
                          : QStringLiteral("checkmark.circle.fill");
        auto *icon = new QLabel(m_bubble);
        icon->setPixmap(failed ? GlassStyle::gradientSymbol(m_symbol, 10, {0.5, 0}, {0.5, 1},
                            {GlassStyle::red(), GlassStyle::orange()}, devicePixelRatioF())
                               : GlassStyle::gradientSymbol(m_symbol, 10, {0.5, 0}, {0.5, 1},
                                   {GlassStyle::green(), GlassStyle::mint()}, devicePixelRatioF()));
        inside->addWidget(icon, 0, Qt::AlignVCenter);
        m_text->setFont(PanelStyle::font(11, QFont::Medium));
        palette.setColor(QPalette::WindowText, PanelStyle::secondaryText());
        inside->addWidget(m_text);
        // Left margin, right margin, icon and the spacing between icon and text: 35 in all.
        // fitText takes this off the row's width, so it must follow any change to the values
        // above.
        m_textExtras = 10 + 10 + 10 + 5;
        row->addStretch();
        row->addWidget(m_bubble);
        row->addStretch();
    } else {
        // Three points below the bubble hold its shadow.
        inside->setContentsMargins(14, 9, 14, 9 + 3);
        m_text->setFont(PanelStyle::font(13));
        m_text->setSelectable(true);
        palette.setColor(
            QPalette::WindowText, turn.role == Role::user ? QColor(Qt::white) : PanelStyle::primaryText());
        inside->addWidget(m_text);
        // The left and right margins of 14 each; there is no icon here.
        m_textExtras = 28;
        if (turn.role == Role::user) {
            // The stretching spacer pushes the bubble to the trailing edge. fitText keeps the same
            // gap free when it limits the text.
            row->addSpacerItem(new QSpacerItem(farEdgeGap, 0, QSizePolicy::Expanding));
            row->addWidget(m_bubble);
        } else {
            row->addWidget(m_bubble);
            row->addSpacerItem(new QSpacerItem(farEdgeGap, 0, QSizePolicy::Expanding));
        }
    }
    m_text->setPalette(palette);
    // The text takes its width once the row has one: laid out at a guess,
    // a long run would cost as much again.
}

void AgentTurnRow::resizeEvent(QResizeEvent *event)
{
    // Only a new width changes the wrapping, so a change of height alone does not measure the text
    // again.
    if (event->size().width() != event->oldSize().width())
        fitText(event->size().width());
    QWidget::resizeEvent(event);
}

int AgentTurnRow::heightForWidth(int width) const
{
    // Measured from the text itself: the layouts' own measures lag behind
    // until they next run.
    const int text = m_text->heightForWidth(fitText(width));
    const QMargins row = layout()->contentsMargins();
    const QMargins inside = m_bubble->layout()->contentsMargins();
    // The 10 is the size of the pill's icon, which sets the least height of the content. A text 16
    // high in a user's bubble gives 0 + 9 + 16 + 12 + 0 = 37.
    return row.top() + inside.top() + qMax(text, 10) + inside.bottom() + row.bottom();
}

// Const because heightForWidth needs it, yet it does change the label. With a layout spacing of 6,
// a user's row of 400 leaves 400 - 66 - 28 = 306: a text 120 wide keeps 120, one of 500 wraps at
// 306. The floor of 40 keeps the width positive in a very narrow row.
int AgentTurnRow::fitText(int rowWidth) const
{
    // A bubble is as wide as its text up to the room it has; longer text
    // wraps inside it.
    const int gap = m_role == Role::system ? 0 : farEdgeGap + layout()->spacing();
    const int room = qMax(40, rowWidth - gap - m_textExtras);
    const int width = qMin(m_text->naturalWidth(), room);
    m_text->setFixedWidth(width);
    return width;
}

} // namespace tovella

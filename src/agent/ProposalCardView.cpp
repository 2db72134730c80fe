/*
 * Shows the user an action the agent proposes, with what it would do, and offers to confirm, edit
 * or cancel it. The constructor builds the card once from the proposal: lookOf supplies the words
 * and icon, and proposalDetails picks the fields by action name and hands them to detailRow,
 * scrollingBlock or summary. The rows leave their name labels in m_rowLabels, which the
 * constructor then brings to one width, so the details must be built first. The buttons only call
 * the service; the decision is not kept here. Long values are bounded by line limits or scrolling.
 */
#include "ProposalCardView.h"

#include "AgentConversation.h"
#include "ui/GlassActionButton.h"
#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/WrappingLabel.h"

#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tovella {

namespace {

// Around the card: the margin that parts it from the chat and the input bar,
// then its own padding.
constexpr int marginX = 14;
constexpr int marginY = 8;
// Margin and padding add up in the layout: the content starts 28 pixels in from the sides and 20
// from the top and bottom. paintEvent insets by the margin alone, so both must use the same
// constants.
constexpr int padX = 14;
constexpr int padY = 12;
constexpr qreal radius = 16;
// The least width of the name column; a wider label widens the whole column.
constexpr int rowLabelWidth = 50;
constexpr int summaryLineLimit = 6;

struct ToolLook
{
    const char *title;
    const char *icon;
    const char *confirm;
};

// The table is static and const, so the returned reference stays valid. An action it does not list
// gets the neutral look with "Yes" as its confirm word.
const ToolLook &lookOf(const QString &action)
{
    static const QHash<QString, ToolLook> looks = {
        {QStringLiteral("send_email"), {"Send Email", "envelope.fill", "Send"}},
        {QStringLiteral("draft_email"), {"Draft Email", "envelope.open.fill", "Create"}},
        {QStringLiteral("send_message"), {"Send Message", "message.fill", "Send"}},
        {QStringLiteral("create_note"), {"Create Note", "note.text", "Create"}},
        {QStringLiteral("create_reminder"), {"Create Reminder", "bell.fill", "Set"}},
        {QStringLiteral("create_calendar_event"), {"Create Event", "calendar", "Create"}},
        {QStringLiteral("open_url"), {"Open URL", "safari", "Open"}},
        // The desktop's file manager shows the file.
        {QStringLiteral("reveal_in_finder"), {"Show in File Manager", "folder.fill", "Show"}},
        {QStringLiteral("insert_text"), {"Insert Text", "text.cursor", "Insert"}},
    };
    static const ToolLook other {"Action", "hand.raised.fill", "Yes"};
    const auto it = looks.constFind(action);
    return it == looks.cend() ? other : *it;
}

// Keeps a missing or non-text value apart from an empty text: the first gives nothing and so no
// row, the second gives a row with an empty value.
std::optional<QString> stringOf(const QJsonObject &parameters, const QString &key)
{
    const QJsonValue value = parameters.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Addresses come as a list; the mail actions also take a single text.
std::optional<QString> addressesOf(const QJsonObject &parameters, const QString &key)
{
    const QJsonValue value = parameters.value(key);
    if (value.isString())
        return value.toString();
    if (!value.isArray())
        return std::nullopt;
    QStringList addresses;
    // Items that are not text are skipped, so a list of "a", 5 and "b" shows as "a, b". A list
    // with no text in it gives nothing, and its row is left out.
    for (const QJsonValue &item : value.toArray()) {
        if (item.isString())
            addresses.append(item.toString());
    }
    if (addresses.isEmpty())
        return std::nullopt;
    return addresses.join(QStringLiteral(", "));
}

QColor primary()
{
    return PanelStyle::primaryText();
}

QColor secondary()
{
    return PanelStyle::secondaryText();
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    return PanelStyle::label(text, 10, QFont::DemiBold, secondary(), parent);
}

// Where a link leads, in the characters of the link: everything up to where
// its path begins always shows (scheme, user part, host and port) but for
// the user part, which gives way where the rest would not fit, so the host
// shows whole however long the user part before it is.
struct LinkShape
{
    qsizetype keepWhole = 0;
    TextStretch shortenable;
};

// Longer than any scheme in use; a longer run before the colon is no scheme.
constexpr qsizetype longestScheme = 32;
// The longest name a resolver takes (253), with a port and IPv6 brackets.
constexpr qsizetype longestHost = 253 + 6 + 2;

LinkShape linkShape(const QString &url)
{
    // The scheme: a letter, then letters, digits, "+", "-" and ".".
    qsizetype colon = 0;
    for (; colon < url.size() && url.at(colon) != u':'; ++colon) {
        const QChar c = url.at(colon);
        // Limited to ASCII because isLetter also accepts letters of other scripts, which no scheme
        // may contain. A digit or sign cannot come first.
        const bool schemeCharacter = c.unicode() < 0x80
            && (c.isLetter() || (colon > 0 && (c.isDigit() || QStringView(u"+-.").contains(c))));
        if (!schemeCharacter || colon >= longestScheme)
            return {};
    }
    // An empty scheme or a text without any colon has no shape: nothing is kept whole and the
    // plain line limit applies.
    if (colon == 0 || colon == url.size())
        return {};
    // Skips the colon and two slashes; the value is used only once the next test has found those
    // slashes.
    const qsizetype authority = colon + 3;
    // Without "//" there is no host to protect, so just the scheme and its colon are kept: 7
    // characters for "mailto:".
    if (!QStringView(url).mid(colon + 1).startsWith(u"//"))
        return {colon + 1, {}};
    qsizetype end = authority;
    // Browsers take a backslash for a slash here.
    const auto endsAuthority = [](QChar c) { return c == u'/' || c == u'?' || c == u'#' || c == u'\\'; };
    while (end < url.size() && !endsAuthority(url.at(end)))
        ++end;
    // The host follows the last "@"; the "@" itself stays in sight.
    const qsizetype at = QStringView(url).first(end).lastIndexOf(u'@');
    // The last "@" decides, so an earlier one, put there to make the user part look like a host,
    // counts as part of the user part.
    const qsizetype host = at >= authority ? at + 1 : authority;
    // With no user part the stretch is empty and nothing before the path may be shortened.
    qsizetype shortenableEnd = at >= authority ? at : authority;
    // A name longer than any resolver takes keeps its end, which decides
    // where it leads.
    if (end - host > longestHost)
        shortenableEnd = end - longestHost;
    // A host of 300 characters lets the stretch run 39 characters into it, 300 less 261, so it
    // then covers the user part and the "@" as well, while the last 261 stay whole.
    return {end, {authority, shortenableEnd}};
}

// A scrolled text keeps this much; a longer one is cut, and says so, before
// it is laid out.
constexpr qsizetype scrollingTextLimit = 20'000;

// A text that scrolls inside an area of bounded height.
class ScrollingText : public QPlainTextEdit
{
public:
    ScrollingText(const QString &text, int idealHeight, QWidget *parent)
        : QPlainTextEdit(parent)
        , m_idealHeight(idealHeight)
    {
        // The text can be selected and copied with the mouse but not changed.
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Takes focus on a click only, so the Tab key passes over it.
        setFocusPolicy(Qt::ClickFocus);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        GlassStyle::styleScrollBar(verticalScrollBar());
        // With no sideways scrolling, whatever does not wrap would be out of reach, which is why
        // the wrap mode is chosen from the text itself.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFont(PanelStyle::font(11));
        document()->setDocumentMargin(2);
        viewport()->setAutoFillBackground(false);
        setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The text last, so it is laid out once, in its font and margin.
        const QString shown = cutToLength(text, scrollingTextLimit);
        // Chosen from the cut text, the one actually shown, and set before it for the single
        // layout pass.
        setWordWrapMode(wrapModeFor(shown));
        setPlainText(shown);
    }
    // Replaces only the height of the base class's hint. The layout aims for this height and moves
    // between the minimum and maximum that scrollingBlock sets.
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), m_idealHeight}; }

private:
    int m_idealHeight;
};

} // namespace

QString ProposalCardView::proposalTitle(const QString &action)
{
    return QString::fromLatin1(lookOf(action).title);
}

QString ProposalCardView::proposalIcon(const QString &action)
{
    return QString::fromLatin1(lookOf(action).icon);
}

QString ProposalCardView::confirmLabel(const QString &action)
{
    return QString::fromLatin1(lookOf(action).confirm);
}

// The service is used at once for the insert target and then held as a plain pointer by the button
// callbacks, so it must not be null and must live as long as the buttons can be pressed.
ProposalCardView::ProposalCardView(
    const ActionProposal &proposal, AgentConversation *service, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("proposalCard"));
    // As tall as its details take at its width (a vertical limit would cut them).
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(marginX + padX, marginY + padY, marginX + padX, marginY + padY);
    layout->setSpacing(8);

    // Header: the badge, the title, and room to the trailing edge.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *badge = new QLabel(this);
    badge->setFixedSize(26, 26);
    {
        // The picture is made in device pixels but painted in logical ones: at a ratio of 2 it
        // holds 52 by 52 pixels while the drawing below still uses 26 by 26.
        const qreal ratio = devicePixelRatioF();
        QPixmap picture(QSize(26, 26) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient reaches 14 while the circle ends at 13, so a trace of colour is left at the
        // rim.
        QRadialGradient glow(QPointF(13, 13), 14);
        glow.setColorAt(0, GlassStyle::alpha(GlassStyle::orange(), 0.25));
        glow.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QRectF(0, 0, 26, 26));
        const QPixmap symbol = GlassStyle::gradientSymbol(proposalIcon(proposal.action), 12, {0, 0}, {1, 1},
            {GlassStyle::orange(), GlassStyle::yellow()}, ratio);
        p.drawPixmap(QPointF(7, 7), symbol);
        // Painting ends before the label takes its copy, so the picture is not shared while a
        // painter is still active on it.
        p.end();
        badge->setPixmap(picture);
    }
    header->addWidget(badge);
    auto *title = PanelStyle::label(proposalTitle(proposal.action), 13, QFont::DemiBold, primary(), this);
    title->setObjectName(QStringLiteral("proposalTitle"));
    header->addWidget(title);
    header->addStretch();
    layout->addLayout(header);
    layout->addWidget(new GlassHairline(this));

    auto *details = new QVBoxLayout;
    details->setSpacing(6);
    // Fills m_rowLabels as a side effect, so it has to run before the labels are measured below.
    proposalDetails(proposal, service->insertTargetName(), details);
    layout->addLayout(details);
    layout->addWidget(new GlassHairline(this));
    // The row labels form one right-aligned column, wide enough for the widest.
    int labelWidth = rowLabelWidth;
    // Two passes are needed, since the widest label is known only after the last one is measured.
    // The names above scrolling blocks are not in this list and keep their own width.
    for (QLabel *name : std::as_const(m_rowLabels))
        labelWidth = qMax(labelWidth, name->sizeHint().width());
    for (QLabel *name : std::as_const(m_rowLabels))
        name->setFixedWidth(labelWidth);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The service acts on a press only while the proposal waits, so a
    // second press before the card goes does nothing.
    m_buttons = {
        new GlassActionButton(
            confirmLabel(proposal.action), QStringLiteral("checkmark"), GlassStyle::green(),
            [service] { service->confirmAction(); }, this),
        new GlassActionButton(
            QStringLiteral("Edit"), QStringLiteral("pencil"), GlassStyle::orange(),
            [service] { service->requestChange(); }, this),
        new GlassActionButton(
            QStringLiteral("Cancel"), QStringLiteral("xmark"), GlassStyle::red(),
            [service] { service->cancelAction(); }, this),
    };
    for (GlassActionButton *button : std::as_const(m_buttons))
        buttons->addWidget(button);
    // Takes up the spare width, so the buttons keep their size at the leading edge.
    buttons->addStretch();
    layout->addLayout(buttons);
}

// The action names and parameter keys must match what the agent sends, letter for letter: a
// misspelt key silently drops its row, and a misspelt action falls to the last branch, which shows
// the summary.
void ProposalCardView::proposalDetails(
    const ActionProposal &proposal, const QString &insertTarget, QVBoxLayout *layout)
{
    const QString &action = proposal.action;
    const QJsonObject &p = proposal.parameters;
    // Adds a row only where the parameter is there as text; a number or a list under the key shows
    // nothing.
    const auto row = [&](const QString &label, const QString &key) {
        if (const auto value = stringOf(p, key))
            detailRow(layout, label, *value);
    };
    if (action == u"send_email" || action == u"draft_email") {
        row(QStringLiteral("From"), QStringLiteral("from"));
        for (const auto &[label, key] :
            {std::pair {"To", "to"}, std::pair {"Cc", "cc"}, std::pair {"Bcc", "bcc"}}) {
            if (const auto value = addressesOf(p, QString::fromLatin1(key)))
                detailRow(layout, QString::fromLatin1(label), *value);
        }
        row(QStringLiteral("Subject"), QStringLiteral("subject"));
        // An empty mail body gets no block, unlike the message, note and insert texts below, which
        // show an empty one.
        if (const auto body = stringOf(p, QStringLiteral("body")); body && !body->isEmpty())
            scrollingBlock(layout, tr("Body"), *body, 60, 160, 300);
    } else if (action == u"send_message") {
        row(QStringLiteral("To"), QStringLiteral("to"));
        row(QStringLiteral("Service"), QStringLiteral("service"));
        if (const auto body = stringOf(p, QStringLiteral("body")))
            scrollingBlock(layout, tr("Message"), *body, 40, 80, 200);
    } else if (action == u"create_note") {
        row(QStringLiteral("Title"), QStringLiteral("title"));
        row(QStringLiteral("Folder"), QStringLiteral("folder"));
        if (const auto body = stringOf(p, QStringLiteral("body")))
            scrollingBlock(layout, tr("Content"), *body, 60, 120, 300);
    } else if (action == u"create_reminder") {
        row(QStringLiteral("Title"), QStringLiteral("title"));
        row(QStringLiteral("Due"), QStringLiteral("due_date"));
        row(QStringLiteral("List"), QStringLiteral("list"));
        row(QStringLiteral("Notes"), QStringLiteral("notes"));
    } else if (action == u"create_calendar_event") {
        row(QStringLiteral("Event"), QStringLiteral("title"));
        row(QStringLiteral("Start"), QStringLiteral("start_date"));
        row(QStringLiteral("End"), QStringLiteral("end_date"));
        row(QStringLiteral("Location"), QStringLiteral("location"));
        row(QStringLiteral("Calendar"), QStringLiteral("calendar"));
        row(QStringLiteral("Notes"), QStringLiteral("notes"));
    } else if (action == u"open_url") {
        if (const auto url = stringOf(p, QStringLiteral("url"))) {
            // The shape makes the row keep the scheme and host in sight, so the user can judge
            // where the link leads before confirming.
            const LinkShape shape = linkShape(*url);
            detailRow(layout, QStringLiteral("URL"), *url, shape.keepWhole, shape.shortenable);
        }
    } else if (action == u"insert_text") {
        if (const auto text = stringOf(p, QStringLiteral("text"))) {
            // An empty target name means there is no window to write into, and the row then says
            // the text goes to the clipboard.
            detailRow(layout, QStringLiteral("Into"),
                insertTarget.isEmpty() ? QStringLiteral("Clipboard") : insertTarget);
            scrollingBlock(layout, tr("Text"), *text, 40, 120, 200);
        }
    } else {
        // Reached by actions without a branch of their own: reveal_in_finder, which does have a
        // look in the table, edit_calendar_event, and names the table does not know. The summary
        // is then the main account of what will happen.
        summary(layout, proposal.summary);
        if (action == u"edit_calendar_event") {
            // What the change will set, field by field.
            row(QStringLiteral("Title"), QStringLiteral("title"));
            row(QStringLiteral("Start"), QStringLiteral("start_date"));
            row(QStringLiteral("End"), QStringLiteral("end_date"));
            row(QStringLiteral("Location"), QStringLiteral("location"));
            row(QStringLiteral("Notes"), QStringLiteral("notes"));
        }
    }
}

// Puts a name beside its value. The last two arguments matter only for links; the other rows leave
// them at their defaults.
void ProposalCardView::detailRow(QVBoxLayout *layout, const QString &label, const QString &value,
    qsizetype keepWhole, TextStretch shortenable)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *name = fieldLabel(label, this);
    // Recorded for the constructor, which sets the final width; until then the label has its
    // natural one.
    m_rowLabels.append(name);
    name->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto *shown = new WrappingLabel(value, this);
    // At most three lines are shown, however long the value is; keepWhole and shortenable say
    // which characters must survive the shortening and which may give way first.
    shown->setLineLimit(3, keepWhole, shortenable);
    shown->setSelectable(true);
    shown->setFont(PanelStyle::font(11, QFont::Medium));
    shown->setObjectName(QStringLiteral("fieldValue"));
    shown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A changed copy has to be set back, as palette() gives no way to alter the label's own
    // colours directly.
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, primary());
    shown->setPalette(palette);
    // Ties the name to its value, so that assistive tools can announce them together.
    name->setBuddy(shown);
    row->addWidget(name, 0, Qt::AlignTop);
    row->addWidget(shown, 1);
    layout->addLayout(row);
}

// Puts the name above the text rather than beside it, so the text gets the full width. Callers
// pass the heights in rising order, such as 60, 160 and 300 for a mail body; beyond the maximum
// the text scrolls.
void ProposalCardView::scrollingBlock(QVBoxLayout *layout, const QString &label, const QString &value,
    int minimumHeight, int idealHeight, int maximumHeight)
{
    auto *block = new QVBoxLayout;
    block->setSpacing(2);
    // Not added to m_rowLabels: this name stands outside the right-aligned column.
    auto *name = fieldLabel(label, this);
    block->addWidget(name);
    auto *shown = new ScrollingText(value, idealHeight, this);
    name->setBuddy(shown);
    shown->setObjectName(QStringLiteral("fieldScroll"));
    shown->setMinimumHeight(minimumHeight);
    shown->setMaximumHeight(maximumHeight);
    block->addWidget(shown);
    layout->addLayout(block);
}

// A value without a name label, over the full width of the card and allowed six lines where a row
// has three.
void ProposalCardView::summary(QVBoxLayout *layout, const QString &text)
{
    auto *shown = new WrappingLabel(text, this);
    // It may quote what the agent sent: bounded like any value.
    shown->setLineLimit(summaryLineLimit);
    shown->setFont(PanelStyle::font(12, QFont::Medium));
    shown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, primary());
    shown->setPalette(palette);
    shown->setObjectName(QStringLiteral("fieldValue"));
    layout->addWidget(shown);
}

// Paints only the card's background; the labels and buttons are child widgets and appear on top of
// it. The order matters: shadow, material, tint, then the border over them.
void ProposalCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(marginX, marginY, -marginX, -marginY);
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    QPainterPath shadow;
    // Moved down by 3 and grown by 1 on each side, the shadow begins 2 below the card's top edge
    // and ends 4 beyond its bottom. That stays within the vertical margin of 8, so the widget's
    // edge does not cut it off.
    shadow.addRoundedRect(card.translated(0, 3).adjusted(-1, -1, 1, 1), radius, radius);
    p.fillPath(shadow, GlassStyle::alpha(GlassStyle::orange(), 0.08));
    GlassStyle::fillMaterial(p, path, GlassStyle::Material::thin);
    // A faint tint over the material; laid down before it, the material would cover it.
    p.fillPath(path, GlassStyle::alpha(GlassStyle::orange(), 0.03));
    GlassStyle::strokeInnerBorder(p, card, radius,
        GlassStyle::gradient(card, {0, 0}, {1, 1},
            {GlassStyle::alpha(GlassStyle::orange(), 0.3), GlassStyle::alpha(GlassStyle::sheen(), 0.1),
                GlassStyle::alpha(GlassStyle::orange(), 0.15)}),
        0.5);
}

} // namespace tovella

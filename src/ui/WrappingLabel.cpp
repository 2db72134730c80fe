#include "WrappingLabel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tovella {

namespace {

const QChar ellipsis(0x2026);

// A paragraph with a run of more characters than this without a space wraps
// anywhere: between words, every line would look for the run's end, so its
// layout would take time growing with the square of the run's length.
constexpr qsizetype longestWordWrappedRun = 1000;

QTextOption wrapOption(QStringView paragraph, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextOption option;
    option.setWrapMode(wrapModeFor(paragraph));
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    return option;
}

// Paragraphs wider than this many characters count as wider than any line.
constexpr qsizetype naturalWidthSample = 4000;

// No line holds more characters than it is points wide, so a text of more
// characters than this can never show whole on the lines.
qsizetype mostCharactersOn(int lines, int width)
{
    return qsizetype(lines) * (width + 1) + 1;
}

// The text's first count characters, one fewer where the last would be half
// of a pair.
QString leftWhole(const QString &text, qsizetype count)
{
    if (count <= 0)
        return {};
    if (count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

// How many of the first maxLines + 1 lines the text takes as one paragraph,
// and where the last of the first maxLines ends.
struct Fit
{
    int lines = 0;
    qsizetype end = 0;
};

Fit fitOf(const QString &text, const QFont &font, int width, int maxLines)
{
    QTextLayout layout(text, font);
    layout.setTextOption(wrapOption(text));
    Fit fit;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && fit.lines <= maxLines;
         line = layout.createLine()) {
        line.setLineWidth(width);
        if (++fit.lines <= maxLines)
            fit.end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return fit;
}

// The text cut after the line limit, never within the first keepWhole
// characters (see WrappingLabel::clampedText).
QString clampTail(const QString &text, const QFont &font, int width, int maxLines, qsizetype keepWhole)
{
    const qsizetype budget = keepWhole + mostCharactersOn(maxLines, width);
    const QString source = leftWhole(text, budget);
    const bool truncated = source.size() < text.size();

    struct Line
    {
        qsizetype start;
        qsizetype end;
        qsizetype paragraphEnd;
    };
    QList<Line> lines;
    bool moreLines = false;
    for (qsizetype start = 0; !moreLines;) {
        qsizetype end = source.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = source.size();
        const QString paragraph = source.mid(start, end - start);
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapOption(paragraph));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // A line beyond all that must show: the text is cut, whatever follows.
            if (lines.size() >= maxLines && lines.last().end >= keepWhole) {
                moreLines = true;
                break;
            }
            lines.append({start + line.textStart(), start + line.textStart() + line.textLength(), end});
        }
        layout.endLayout();
        if (end >= source.size())
            break;
        start = end + 1;
    }
    if (!moreLines && !truncated)
        return text;

    // The last line that shows takes the ellipsis: what of its paragraph fits
    // beside it, and never less than must be kept.
    const QFontMetrics metrics(font);
    const Line &last = lines.last();
    const QString rest = source.mid(last.start, last.paragraphEnd - last.start);
    const QString tail = metrics.elidedText(rest + ellipsis, Qt::ElideRight, width);
    qsizetype keptEnd = last.start + qMax<qsizetype>(0, tail.size() - 1);
    if (!tail.endsWith(ellipsis) || !rest.startsWith(tail.chopped(1)))
        keptEnd = last.start;
    if (keptEnd > keepWhole) {
        while (keptEnd > qMax(keepWhole, last.start) && source.at(keptEnd - 1).isSpace())
            --keptEnd;
    }
    keptEnd = qMax(keptEnd, keepWhole);
    return leftWhole(source, keptEnd) + ellipsis;
}

// A little of what follows the kept characters is given room too, so a
// short path after a host still shows beside it.
constexpr qsizetype followingRoom = 16;

// The text with the stretch inside its first keepWhole characters cut to
// what leaves the kept characters on maxLines lines (and none of the
// stretch where they take more), its cut marked; keepWhole is moved to the
// end of the kept characters in the text given back. A null string when the
// kept characters fit as they are.
QString shortenStretch(const QString &text, const QFont &font, int width, int maxLines, qsizetype *keepWhole,
    TextStretch stretch)
{
    const qsizetype lineBudget = mostCharactersOn(maxLines, width);
    const qsizetype following = qMin(followingRoom, text.size() - *keepWhole);
    // Kept characters that could fit are tried as they are.
    if (*keepWhole + following <= lineBudget
        && fitOf(text.left(*keepWhole + following), font, width, maxLines).lines <= maxLines)
        return {};
    const QString after = text.mid(stretch.end, *keepWhole - stretch.end + following);
    // Start with as much of the stretch as could ever show, and give back
    // what runs past the last line until the rest fits.
    const qsizetype longest = qMin(stretch.end - stretch.start, lineBudget);
    qsizetype kept = longest;
    for (int round = 0; kept > 0; ++round) {
        const QString candidate = leftWhole(text, stretch.start + kept) + ellipsis + after;
        const Fit fit = fitOf(candidate, font, width, maxLines);
        if (fit.lines <= maxLines)
            break;
        // Narrower characters after the cut can take a few more rounds; past
        // a few, the stretch halves.
        const qsizetype over = candidate.size() - fit.end;
        kept = qMax<qsizetype>(0, kept - qMax(over, round >= 3 ? kept / 2 : 0));
    }
    if (kept == stretch.end - stretch.start)
        return {};
    const QString start = leftWhole(text, stretch.start + kept);
    *keepWhole = start.size() + 1 + (*keepWhole - stretch.end);
    // What follows is taken only as far as could show; the cut after it is
    // still seen, as the text given back is longer than that.
    return start + ellipsis + text.mid(stretch.end, *keepWhole - start.size() - 1 + lineBudget + 1);
}

} // namespace

QTextOption::WrapMode wrapModeFor(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestWordWrappedRun)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

QString cutToLength(const QString &text, qsizetype limit)
{
    return text.size() > limit ? leftWhole(text, limit) + ellipsis : text;
}

struct WrappingLabel::Paragraph
{
    qsizetype start = 0;
    QTextLayout layout;
};

WrappingLabel::WrappingLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    updateAccessibleName();
}

WrappingLabel::~WrappingLabel() = default;

void WrappingLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
    updateAccessibleName();
}

void WrappingLabel::updateAccessibleName()
{
    // What is read out is what shows: a cut text as cut, with the characters
    // it keeps, once the label has its width.
    const bool cut = m_lineLimit > 0 && testAttribute(Qt::WA_Resized);
    setAccessibleName((cut ? shownText() : m_text).left(naturalWidthSample));
}

void WrappingLabel::setLineLimit(int lines, qsizetype keepWhole, TextStretch shortenable)
{
    m_lineLimit = qMax(0, lines);
    m_keepWhole = qMax<qsizetype>(0, keepWhole);
    m_shortenable = shortenable;
    invalidate();
    updateAccessibleName();
}

void WrappingLabel::setSelectable(bool selectable)
{
    m_selectable = selectable;
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (selectable)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    m_anchor = m_cursor = 0;
    update();
}

void WrappingLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    invalidate();
}

void WrappingLabel::invalidate()
{
    m_layoutWidth = -1;
    m_naturalWidth = -1;
    m_paragraphs.clear();
    m_measuredHeights.clear();
    m_anchor = m_cursor = 0;
    updateGeometry();
    update();
}

QString WrappingLabel::clampedText(const QString &text, const QFont &font, int width, int maxLines,
    qsizetype keepWhole, TextStretch shortenable)
{
    if (maxLines <= 0)
        return text;
    width = qMax(1, width);
    keepWhole = qBound<qsizetype>(0, keepWhole, text.size());
    shortenable.end = qBound<qsizetype>(0, shortenable.end, keepWhole);
    shortenable.start = qBound<qsizetype>(0, shortenable.start, shortenable.end);
    if (shortenable.end > shortenable.start) {
        const QString shortened = shortenStretch(text, font, width, maxLines, &keepWhole, shortenable);
        if (!shortened.isNull())
            return clampTail(shortened, font, width, maxLines, keepWhole);
    }
    return clampTail(text, font, width, maxLines, keepWhole);
}

std::vector<std::unique_ptr<WrappingLabel::Paragraph>> WrappingLabel::laidOut(
    const QString &shown, int width, int *height) const
{
    std::vector<std::unique_ptr<Paragraph>> paragraphs;
    qreal y = 0;
    for (qsizetype start = 0;;) {
        qsizetype end = shown.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = shown.size();
        auto paragraph = std::make_unique<Paragraph>();
        paragraph->start = start;
        paragraph->layout.setText(shown.mid(start, end - start));
        paragraph->layout.setFont(font());
        paragraph->layout.setTextOption(wrapOption(paragraph->layout.text(), m_alignment));
        paragraph->layout.setCacheEnabled(true);
        paragraph->layout.beginLayout();
        for (QTextLine line = paragraph->layout.createLine(); line.isValid();
             line = paragraph->layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        paragraph->layout.endLayout();
        paragraphs.push_back(std::move(paragraph));
        if (end >= shown.size())
            break;
        start = end + 1;
    }
    *height = int(std::ceil(y));
    return paragraphs;
}

QString WrappingLabel::shownAt(int width) const
{
    return m_lineLimit > 0 ? clampedText(m_text, font(), width, m_lineLimit, m_keepWhole, m_shortenable)
                           : m_text;
}

void WrappingLabel::layOut(int width) const
{
    width = qMax(1, width);
    if (width == m_layoutWidth)
        return;
    m_layoutWidth = width;
    m_shown = shownAt(width);
    m_paragraphs = laidOut(m_shown, width, &m_layoutHeight);
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = qMax(1, width - margins.left() - margins.right());
    // Measuring at another width (the layout asks at the natural width too)
    // leaves the drawn layout, and any selection in it, as it is.
    // Measured first at its own width, the label keeps what it measures as
    // what it draws.
    if (m_layoutWidth < 0 && inner == contentsRect().width())
        layOut(inner);
    int height = m_layoutHeight;
    if (inner != m_layoutWidth) {
        const auto measured = m_measuredHeights.constFind(inner);
        if (measured != m_measuredHeights.cend()) {
            height = *measured;
        } else {
            laidOut(shownAt(inner), inner, &height);
            m_measuredHeights.insert(inner, height);
        }
    }
    return height + margins.top() + margins.bottom();
}

int WrappingLabel::naturalWidth() const
{
    if (m_naturalWidth < 0) {
        const QFontMetricsF metrics(font());
        qreal widest = 0;
        for (const QString &paragraph : m_text.left(naturalWidthSample * 4).split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(paragraph.left(naturalWidthSample)));
        m_naturalWidth = int(std::ceil(widest)) + 1;
    }
    return m_naturalWidth;
}

QSize WrappingLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // A label of fixed width is measured at that width only.
    const int width = minimumWidth() == maximumWidth()
        ? maximumWidth()
        : qMin(naturalWidth(), 2000) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize WrappingLabel::minimumSizeHint() const
{
    return {qMin(naturalWidth(), fontMetrics().averageCharWidth() * 4), fontMetrics().height()};
}

QStringList WrappingLabel::shownLines() const
{
    layOut(contentsRect().width());
    QStringList lines;
    for (const auto &paragraph : m_paragraphs) {
        const QString text = paragraph->layout.text();
        for (int i = 0; i < paragraph->layout.lineCount(); ++i) {
            const QTextLine line = paragraph->layout.lineAt(i);
            lines.append(text.mid(line.textStart(), line.textLength()));
        }
    }
    return lines;
}

QString WrappingLabel::shownText() const
{
    layOut(contentsRect().width());
    return m_shown;
}

QString WrappingLabel::selectedText() const
{
    const qsizetype from = qMin(m_anchor, m_cursor);
    const qsizetype to = qMax(m_anchor, m_cursor);
    return m_shown.mid(from, to - from);
}

qsizetype WrappingLabel::positionAt(QPointF point) const
{
    layOut(contentsRect().width());
    point -= contentsRect().topLeft();
    for (const auto &paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph->layout.lineCount(); ++i) {
            const QTextLine line = paragraph->layout.lineAt(i);
            if (point.y() < line.y() + line.height())
                return paragraph->start + line.xToCursor(point.x());
        }
    }
    return m_shown.size();
}

void WrappingLabel::paintEvent(QPaintEvent *event)
{
    const QRect area = contentsRect();
    layOut(area.width());
    QPainter p(this);
    p.setPen(QPen(palette().brush(QPalette::WindowText), 1));
    const qsizetype from = qMin(m_anchor, m_cursor);
    const qsizetype to = qMax(m_anchor, m_cursor);
    for (const auto &paragraph : m_paragraphs) {
        QList<QTextLayout::FormatRange> selections;
        const qsizetype start = qMax(from, paragraph->start) - paragraph->start;
        const qsizetype end = qMin(to, paragraph->start + paragraph->layout.text().size()) - paragraph->start;
        if (end > start) {
            QTextLayout::FormatRange range;
            range.start = int(start);
            range.length = int(end - start);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections.append(range);
        }
        // Only the lines in the part being painted.
        paragraph->layout.draw(&p, area.topLeft(), selections, QRectF(event->rect()));
    }
}

void WrappingLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (contentsRect().width() != m_layoutWidth) {
        m_anchor = m_cursor = 0;
        layOut(contentsRect().width());
    }
    if (event->size().width() != event->oldSize().width())
        updateAccessibleName();
}

void WrappingLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(event);
}

void WrappingLabel::mousePressEvent(QMouseEvent *event)
{
    if (!m_selectable || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_anchor = m_cursor = positionAt(event->position());
    update();
    event->accept();
}

void WrappingLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selectable || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    m_cursor = positionAt(event->position());
    update();
    event->accept();
}

void WrappingLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_selectable || event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // A word here is a run without white space: a link or an address whole.
    const qsizetype at = positionAt(event->position());
    qsizetype start = at;
    qsizetype end = at;
    while (start > 0 && !m_shown.at(start - 1).isSpace())
        --start;
    while (end < m_shown.size() && !m_shown.at(end).isSpace())
        ++end;
    m_anchor = start;
    m_cursor = end;
    update();
    event->accept();
}

void WrappingLabel::keyPressEvent(QKeyEvent *event)
{
    if (m_selectable && event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (m_selectable && event->matches(QKeySequence::SelectAll)) {
        m_anchor = 0;
        m_cursor = m_shown.size();
        update();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WrappingLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_selectable)
        return QWidget::contextMenuEvent(event);
    // The toolkit's own words for these, in its own translations.
    QMenu menu(this);
    QAction *copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copyAction->setEnabled(m_anchor != m_cursor);
    connect(copyAction, &QAction::triggered, this, [this] { copy(); });
    QAction *all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    connect(all, &QAction::triggered, this, [this] {
        m_anchor = 0;
        m_cursor = m_shown.size();
        update();
    });
    menu.exec(event->globalPos());
}

void WrappingLabel::copy() const
{
    if (m_anchor != m_cursor)
        QApplication::clipboard()->setText(selectedText());
}

} // namespace tovella

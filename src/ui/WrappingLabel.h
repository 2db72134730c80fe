#pragma once

#include <QHash>
#include <QTextOption>
#include <QWidget>

#include <memory>
#include <vector>

class QTextLayout;

namespace tovella {

// Characters of a text, start to end, end not included.
struct TextStretch
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// Plain text that wraps between words where it can and anywhere inside a run
// too long for a line (a link, a long address), so no part of it runs out of
// sight. Line feeds start new lines. Optionally cut after a number of lines,
// the cut always marked with an ellipsis, and optionally selectable with the
// mouse and copied with the usual keys or the context menu. Draws in the
// palette's window text colour.
class WrappingLabel : public QWidget
{
    Q_OBJECT
public:
    explicit WrappingLabel(const QString &text = {}, QWidget *parent = nullptr);
    ~WrappingLabel() override;

    // The whole text, as given.
    QString text() const { return m_text; }
    void setText(const QString &text);

    // lines: at most this many lines show (0: all). keepWhole: the first
    // keepWhole characters always show, on as many lines as they take, except
    // those of shortenable, a stretch inside them that gives way: where the
    // kept characters take more than the lines, it keeps only its start and
    // an ellipsis, and the characters after it show.
    void setLineLimit(int lines, qsizetype keepWhole = 0, TextStretch shortenable = {});
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    // Where the lines sit inside the label.
    void setAlignment(Qt::Alignment alignment);

    // The lines as drawn at the label's width, top to bottom.
    QStringList shownLines() const;
    // The text as drawn at the label's width: the whole text, or where it was
    // cut, the part kept and an ellipsis.
    QString shownText() const;
    QString selectedText() const;

    // The width the text takes on lines of unbounded width.
    int naturalWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The text as it shows on lines of the width in the font: cut, where it
    // has more than maxLines lines, after the last line that shows, with an
    // ellipsis ending that line. The first keepWhole characters are never
    // cut but for the shortenable stretch among them (see setLineLimit). A
    // text far longer than could ever show is cut before it is laid out, so
    // the cost does not grow with its length.
    static QString clampedText(const QString &text, const QFont &font, int width, int maxLines,
        qsizetype keepWhole = 0, TextStretch shortenable = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Paragraph;
    // Lays the shown text out at the width, unless it already is.
    void layOut(int width) const;
    // The text shown at a width: cut to the line limit, if there is one.
    QString shownAt(int width) const;
    // Lays shown out at width into paragraphs and says its height.
    std::vector<std::unique_ptr<Paragraph>> laidOut(const QString &shown, int width, int *height) const;
    void invalidate();
    void updateAccessibleName();
    qsizetype positionAt(QPointF point) const;
    void copy() const;

    QString m_text;
    int m_lineLimit = 0;
    qsizetype m_keepWhole = 0;
    TextStretch m_shortenable;
    bool m_selectable = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    // The layout of the shown text at m_layoutWidth.
    mutable std::vector<std::unique_ptr<Paragraph>> m_paragraphs;
    mutable QString m_shown;
    mutable int m_layoutWidth = -1;
    mutable int m_layoutHeight = 0;
    // Heights measured at widths other than the drawn one.
    mutable QHash<int, int> m_measuredHeights;
    mutable int m_naturalWidth = -1;
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
};

// How a text wraps: between words where it can, and anywhere inside a run
// too long for a line; a text with a run of thousands of characters wraps
// anywhere, so its layout takes time in proportion to its length.
QTextOption::WrapMode wrapModeFor(QStringView text);

// The text's first limit characters and an ellipsis where it is longer, for
// a text that shows whole where it can but must stay quick to lay out.
QString cutToLength(const QString &text, qsizetype limit);

} // namespace tovella

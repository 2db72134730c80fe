/*
 * Keeps the whole text apart from the text the base label shows, and works out the cut again when
 * the text, the width or the font changes. The hinted widths measure the whole text or the
 * ellipsis, not the shown text, so a cut label can still ask for its full width.
 */
#include "ElidedLabel.h"

#include "ui/ScreenStyle.h"

#include <QEvent>

namespace tovella {

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setAccessibleName(text);
    // The preferred width depends on m_fullText, so the layout has to be told when it changes.
    updateGeometry();
    setText(QString()); // so that the tool tip follows the new text
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right(),
        QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone: the label gives way to its neighbours.
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
        QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        elide();
}

void ElidedLabel::elide()
{
    const QString shown
        = fontMetrics().elidedText(m_fullText, Qt::ElideRight, qMax(0, contentsRect().width()));
    // Setting a label's text can cause a new layout and another resize; leaving when the cut is
    // unchanged ends that round.
    if (shown == text())
        return;
    setText(shown);
    setToolTip(shown == m_fullText ? QString() : ScreenStyle::plainToolTip(m_fullText));
}

} // namespace tovella

/*
 * Reports a size hint that follows the content's height up to a maximum, so that a surrounding
 * layout can shrink or grow the area with it. The content sits in a padded frame; layout requests
 * on that frame are watched and passed outward as a geometry change.
 */
#include "FittingScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tovella {

FittingScrollArea::FittingScrollArea(int maximumContentHeight, QWidget *parent)
    : QScrollArea(parent)
    , m_maximum(maximumContentHeight)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
}

// Takes over the content, which is deleted along with its frame. The old frame is taken out first
// because setWidget would delete it at once; deleteLater lets a handler still running inside it
// finish.
void FittingScrollArea::setContent(QWidget *content, int padding)
{
    auto *frame = new QWidget;
    frame->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(padding, padding, padding, padding);
    column->addWidget(content);
    column->addStretch();
    frame->installEventFilter(this);
    QWidget *old = takeWidget();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    setWidget(frame);
    updateGeometry();
}

QSize FittingScrollArea::sizeHint() const
{
    const QWidget *content = widget();
    if (!content)
        return QSize(0, 0);
    const int width = viewport()->width() > 0 ? viewport()->width() : content->sizeHint().width();
    // Wrapped text gets taller as it gets narrower, so the height for the real width counts if it
    // exceeds the plain hint. With a maximum of 250, content of 180 gives 180 and content of 400
    // gives 250 and scrolls.
    const int height = std::max(
        content->hasHeightForWidth() ? content->heightForWidth(width) : 0, content->sizeHint().height());
    return QSize(content->sizeHint().width(), std::min(height, m_maximum));
}

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace tovella

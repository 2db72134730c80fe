#include "FloatingPanelView.h"

#include "FloatingPanelController.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

FloatingPanelView::FloatingPanelView(FloatingPanelController *controller)
    : QWidget(
        nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_controller(controller)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("floatingPanel"));
    resize(FloatingPanelController::panelSize.toSize());

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_closeButton = new QToolButton(frame);
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeButton, &QToolButton::clicked, m_controller, &FloatingPanelController::collapsePanel);

    // The selection comes from another application: shown as plain text only.
    m_text = new QPlainTextEdit(frame);
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setPlainText(m_controller->selectedText());
    connect(m_controller, &FloatingPanelController::selectedTextChanged, this,
        [this] { m_text->setPlainText(m_controller->selectedText()); });

    auto *header = new QHBoxLayout;
    header->addStretch();
    header->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 8, 12, 12);
    layout->addLayout(header);
    layout->addWidget(m_text, 1);

    retranslate();
}

QString FloatingPanelView::shownText() const
{
    return m_text->toPlainText();
}

void FloatingPanelView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FloatingPanelView::retranslate()
{
    m_closeButton->setToolTip(tr("Close"));
}

} // namespace tovella

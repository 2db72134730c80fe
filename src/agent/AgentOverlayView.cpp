#include "AgentOverlayView.h"

#include "AgentService.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

AgentOverlayView::AgentOverlayView(AgentConversation *service)
    : QWidget(
        nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_service(service)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("agentOverlay"));
    resize(overlaySize);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_title = new QLabel(frame);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    m_closeButton = new QToolButton(frame);
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeButton, &QToolButton::clicked, m_service, &AgentConversation::endConversation);

    // Error texts are shown as they come: plain text only.
    m_status = new QLabel(frame);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignCenter);

    auto *header = new QHBoxLayout;
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->addLayout(header);
    layout->addStretch();
    layout->addWidget(m_status);
    layout->addStretch();

    connect(m_service, &AgentConversation::stateChanged, this, &AgentOverlayView::refresh);
    refresh();
}

QString AgentOverlayView::statusText() const
{
    return m_status->text();
}

void AgentOverlayView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void AgentOverlayView::refresh()
{
    m_title->setText(tr("Tovella Agent"));
    m_closeButton->setToolTip(tr("Close"));
    const AgentState state = m_service->state();
    switch (state.kind()) {
    case AgentState::Kind::thinking:
        m_status->setText(tr("Thinking..."));
        break;
    case AgentState::Kind::executing:
        m_status->setText(tr("Running action..."));
        break;
    case AgentState::Kind::error:
        m_status->setText(state.message());
        break;
    default:
        m_status->clear();
        break;
    }
}

} // namespace tovella

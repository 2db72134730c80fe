#include "VoiceOverlayView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace tovella {

VoiceOverlayView::VoiceOverlayView(VoiceService *service)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowTransparentForInput)
    , m_service(service)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("voiceOverlay"));
    setFixedSize(overlaySize);

    auto *pill = new QFrame(this);
    pill->setObjectName(QStringLiteral("voicePill"));
    pill->setFixedWidth(pillWidth);
    pill->setStyleSheet(
        QStringLiteral("#voicePill { background: palette(window); border: 1px solid palette(mid);"
                       " border-radius: 22px; }"));
    // Error messages are shown as they come: plain text only.
    m_status = new QLabel(pill);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    auto *pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(16, 8, 16, 8);
    pillLayout->addWidget(m_status);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->addStretch();
    layout->addWidget(pill);
    layout->addStretch();

    connect(m_service, &VoiceService::stateChanged, this, &VoiceOverlayView::refresh);
    connect(m_service, &VoiceService::selectedActionChanged, this, &VoiceOverlayView::refresh);
    refresh();
}

QString VoiceOverlayView::statusText(const VoiceState &state, VoiceAction action)
{
    using Kind = VoiceState::Kind;
    switch (state.kind) {
    case Kind::idle:
        return {};
    case Kind::activated:
        return tr("Voice Input Active");
    case Kind::recording:
        return title(action);
    case Kind::downloadingModel:
        return tr("Downloading model...");
    case Kind::loadingModel:
        return tr("Loading speech model...");
    case Kind::processing:
    case Kind::processingAction:
        switch (action) {
        case VoiceAction::voiceToText:
            return QStringLiteral("Transcribing...");
        case VoiceAction::prompt:
            return QStringLiteral("Processing prompt...");
        case VoiceAction::rewrite:
            return QStringLiteral("Rewriting...");
        case VoiceAction::concise:
            return QStringLiteral("Making concise...");
        case VoiceAction::expand:
            return QStringLiteral("Expanding...");
        case VoiceAction::summarize:
            return QStringLiteral("Summarizing...");
        }
        return {};
    case Kind::complete:
        return tr("Done");
    case Kind::error:
        return state.message;
    }
    return {};
}

QString VoiceOverlayView::shownText() const
{
    return m_text;
}

void VoiceOverlayView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void VoiceOverlayView::refresh()
{
    m_text = statusText(m_service->state(), m_service->selectedAction());
    // One line in the pill; a longer text is cut off at its end.
    const int room = pillWidth - 32;
    m_status->setText(m_status->fontMetrics().elidedText(m_text, Qt::ElideRight, room));
}

} // namespace tovella

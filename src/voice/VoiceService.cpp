#include "VoiceService.h"

#include "ParakeetService.h"
#include "platform/Clock.h"

namespace tovella {

QString title(VoiceAction action)
{
    switch (action) {
    case VoiceAction::voiceToText:
        return QStringLiteral("Speech-To-Text");
    case VoiceAction::prompt:
        return QStringLiteral("Prompt");
    case VoiceAction::rewrite:
        return QStringLiteral("Rewrite");
    case VoiceAction::concise:
        return QStringLiteral("Make Concise");
    case VoiceAction::expand:
        return QStringLiteral("Expand");
    case VoiceAction::summarize:
        return QStringLiteral("Summarize");
    }
    return {};
}

VoiceService::VoiceService(ParakeetService *parakeet, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_parakeet(parakeet)
    , m_clock(clock)
{ }

VoiceService *VoiceService::shared()
{
    static auto *service = new VoiceService(ParakeetService::shared(), Clock::system());
    return service;
}

QCoro::Task<> VoiceService::startRecording()
{
    if (m_state.kind != VoiceState::Kind::idle)
        co_return;
    if (!m_parakeet->isModelDownloaded()) {
        fail(QStringLiteral("Speech model not downloaded"), std::nullopt);
        co_return;
    }
    setState({VoiceState::Kind::activated, {}});
    // Capturing the microphone comes with the recorder; until then a start
    // fails the way a microphone that cannot be opened does.
    fail(QStringLiteral("Failed to start recording: not yet supported"),
        QStringLiteral("Failed to start recording"));
}

QCoro::Task<> VoiceService::stopRecording()
{
    if (m_state.kind != VoiceState::Kind::recording && m_state.kind != VoiceState::Kind::activated)
        co_return;
    // Nothing was captured, so there is nothing to transcribe.
    setState(VoiceState::idle());
}

void VoiceService::cycleActionRight()
{
    if (m_state.kind != VoiceState::Kind::recording)
        return;
    const int next
        = (static_cast<int>(m_selectedAction) + 1) % (static_cast<int>(VoiceAction::summarize) + 1);
    m_selectedAction = static_cast<VoiceAction>(next);
    Q_EMIT selectedActionChanged(m_selectedAction);
}

void VoiceService::setState(VoiceState state)
{
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged(m_state);
}

void VoiceService::fail(const QString &message, const std::optional<QString> &callbackText)
{
    setState(VoiceState::error(message));
    m_clock->singleShot(errorResetDelayMs, this, [this] {
        if (m_state.isError())
            setState(VoiceState::idle());
    });
    if (callbackText && onError)
        onError(*callbackText);
}

} // namespace tovella

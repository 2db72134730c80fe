/*
 * Turns modifier flags and key events into reports of taps, voice recording and agent requests.
 * handleFlagsChanged compares the flags with the remembered fn and Control state, so a repeated
 * flags event does nothing new. A Control press starts the tap timer and, outside fn mode, the
 * hold timer: released early, it counts as a tap; held, it lets the tap timer pass with a count of
 * 1 and then starts recording. Another modifier or a chord ends both. Reports leave through
 * zero-delay shots, after the state has changed.
 */
#include "ControlTapMachine.h"

#include "model/ShortcutSettings.h"
#include "platform/Clock.h"

namespace tovella {

ControlTapMachine::ControlTapMachine(
    Clock *clock, ShortcutSettings *settings, const Agent *agent, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(settings)
    , m_agent(agent)
{ }

ControlTapMachine::~ControlTapMachine() = default;

// The caller updates its state first, so isVoiceRecording() already has its new value when the
// signal goes out.
void ControlTapMachine::later(void (ControlTapMachine::*report)())
{
    m_clock->singleShot(0, this, [this, report] { Q_EMIT(this->*report)(); });
}

void ControlTapMachine::handleFlagsChanged(quint32 flags)
{
    const bool fnMode = m_settings->voiceHotkey() == VoiceHotkey::fnKey;
    if (fnMode) {
        const bool fnDown = flags & ModifierFlag::function;
        if (fnDown && !m_fnWasPressed) {
            // Noted before the agent is asked: an fn press refused because the agent is busy stays
            // refused until fn is released and pressed again.
            m_fnWasPressed = true;
            if (!agentIdle())
                return;
            startVoiceRecording();
        } else if (!fnDown && m_fnWasPressed) {
            m_fnWasPressed = false;
            if (m_isVoiceRecording) {
                m_isVoiceRecording = false;
                later(&ControlTapMachine::voiceRecordingStopped);
            }
        }
    }

    // m_controlWasPressed is left alone, so a Control key still down when the other modifier goes
    // up is not counted as a new press.
    if (flags & ModifierFlag::cancelling) {
        resetTapState();
        cancelVoiceHold();
        return;
    }

    if (flags & ModifierFlag::control) {
        if (m_controlWasPressed)
            return;
        const qint64 now = m_clock->elapsedMs();
        // Presses at 0, 200 and 400 ms count 1, 2 and 3, as each gap is under 350 ms; a gap of
        // exactly 350 ms starts again at 1.
        if (!m_lastControlPressTime)
            m_controlTapCount = 1;
        else if (now - *m_lastControlPressTime < multiTapThresholdMs)
            ++m_controlTapCount;
        else
            m_controlTapCount = 1;
        m_lastControlPressTime = now;
        m_controlWasPressed = true;

        if (!m_controlTapTimer) {
            m_controlTapTimer = m_clock->createTimer();
            connect(m_controlTapTimer.get(), &Timer::timeout, this, &ControlTapMachine::handleTapTimer);
        }
        // The count is acted on only after a pause, so a double tap is not reported while a third
        // tap may follow. When the timer fires, the sequence is cleared.
        m_controlTapTimer->start(tapActionDelayMs);

        if (!fnMode)
            scheduleVoiceHold();
        return;
    }

    // Control up.
    if (!m_controlWasPressed)
        return;
    m_controlWasPressed = false;
    cancelVoiceHold();
    // In fn mode the recording belongs to the fn key, so letting go of Control must not stop it.
    if (m_isVoiceRecording && !fnMode) {
        m_isVoiceRecording = false;
        later(&ControlTapMachine::voiceRecordingStopped);
    }
}

void ControlTapMachine::handleChordInput()
{
    // Control is the shortcut modifier of this desktop, so Control+A followed
    // quickly by Control+C is two shortcuts, never a double tap.
    if (!m_controlWasPressed)
        return;
    resetTapState();
    cancelVoiceHold();
}

void ControlTapMachine::resetTapState()
{
    m_controlTapCount = 0;
    m_lastControlPressTime.reset();
    if (m_controlTapTimer)
        m_controlTapTimer->stop();
}

void ControlTapMachine::cancelVoiceHold()
{
    if (m_voiceRecordingTimer)
        m_voiceRecordingTimer->stop();
}

void ControlTapMachine::handleTapTimer()
{
    // Read before resetTapState sets it to zero. A count of 1, or of 4 and more, reports nothing.
    const int count = m_controlTapCount;
    resetTapState();
    if (!agentIdle())
        return;
    if (count == 2)
        later(&ControlTapMachine::doubleTapped);
    else if (count == 3)
        later(&ControlTapMachine::tripleTapped);
}

void ControlTapMachine::scheduleVoiceHold()
{
    if (!m_voiceRecordingTimer) {
        m_voiceRecordingTimer = m_clock->createTimer();
        connect(m_voiceRecordingTimer.get(), &Timer::timeout, this, [this] {
            if (!m_controlWasPressed)
                return;
            // A press that became a hold is no tap, so it must not count towards a later double
            // tap.
            resetTapState();
            startVoiceRecording();
        });
    }
    m_voiceRecordingTimer->start(voiceHoldThresholdMs);
}

// Shared by fn and the Control hold. The flag is set only when the agent is idle, so a refused
// start leaves nothing for the key's release to stop.
void ControlTapMachine::startVoiceRecording()
{
    if (m_isVoiceRecording)
        return;
    if (!agentIdle())
        return;
    m_isVoiceRecording = true;
    later(&ControlTapMachine::voiceRecordingStarted);
}

void ControlTapMachine::handleVoiceSpaceKey(const KeyEvent &event)
{
    if (m_isVoiceRecording && event.keyCode == KeyCode::space)
        later(&ControlTapMachine::voiceActionCycled);
}

void ControlTapMachine::handleEscapeKey(const KeyEvent &event)
{
    if (event.keyCode == KeyCode::escape && !agentIdle())
        later(&ControlTapMachine::agentEndRequested);
}

bool ControlTapMachine::handleAgentHotkey(const KeyEvent &event)
{
    if (event.keyCode != KeyCode::space || !(event.modifierFlags & ModifierFlag::control)
        || (event.modifierFlags & ModifierFlag::cancelling))
        return false;
    // Whether the agent is idle is asked when the report goes out.
    m_clock->singleShot(0, this, [this] {
        if (agentIdle())
            Q_EMIT agentStartRequested();
        else
            Q_EMIT agentEndRequested();
    });
    return true;
}

} // namespace tovella

#pragma once

#include "platform/InputMonitor.h"

#include <QObject>

#include <memory>
#include <optional>

namespace tovella {

class Clock;
class ShortcutSettings;
class Timer;

// The Control tap-and-hold machine: two or three quick Control taps start the
// quick rewrite or the floating panel, holding Control (or pressing fn, by
// setting) records speech, Space switches the voice action while recording,
// Control+Space toggles the agent and Escape ends it.
class ControlTapMachine : public QObject
{
    Q_OBJECT
public:
    static constexpr int multiTapThresholdMs = 350;
    static constexpr int tapActionDelayMs = 250;
    static constexpr int voiceHoldThresholdMs = 300;

    // Whether the agent is in a conversation: while it is, taps and the
    // voice hold start nothing and Escape ends the conversation.
    class Agent
    {
    public:
        virtual ~Agent() = default;
        virtual bool isIdle() const = 0;
    };

    // agent may be null: the agent then counts as idle.
    ControlTapMachine(
        Clock *clock, ShortcutSettings *settings, const Agent *agent, QObject *parent = nullptr);
    ~ControlTapMachine() override;

    void handleFlagsChanged(quint32 flags);
    // Another key or a pointer button went down. While Control is down this
    // makes the press part of a chord (Control+C, Control+click), not a tap:
    // the tap sequence ends and the pending voice hold is cancelled.
    void handleChordInput();
    void handleVoiceSpaceKey(const KeyEvent &event);
    void handleEscapeKey(const KeyEvent &event);
    // True when the event was the agent hotkey (Control+Space without Shift,
    // Alt or Super); the caller may then swallow it.
    bool handleAgentHotkey(const KeyEvent &event);

    void handleTapTimer();
    void resetTapState();
    void scheduleVoiceHold();
    void startVoiceRecording();

    int controlTapCount() const { return m_controlTapCount; }
    bool controlWasPressed() const { return m_controlWasPressed; }
    bool isVoiceRecording() const { return m_isVoiceRecording; }

Q_SIGNALS:
    // Each is reported on a later turn of the event loop than the input
    // that caused it, never from inside the input's handler.
    void doubleTapped();
    void tripleTapped();
    // Voice input starts (overlay, transcript, the recording) and stops.
    void voiceRecordingStarted();
    void voiceRecordingStopped();
    // Space while recording: the next voice action.
    void voiceActionCycled();
    void agentStartRequested();
    void agentEndRequested();

private:
    bool agentIdle() const { return !m_agent || m_agent->isIdle(); }
    void cancelVoiceHold();
    void later(void (ControlTapMachine::*report)());

    Clock *m_clock;
    ShortcutSettings *m_settings;
    const Agent *m_agent;

    std::optional<qint64> m_lastControlPressTime;
    bool m_controlWasPressed = false;
    int m_controlTapCount = 0;
    std::unique_ptr<Timer> m_controlTapTimer;
    std::unique_ptr<Timer> m_voiceRecordingTimer;
    bool m_isVoiceRecording = false;
    bool m_fnWasPressed = false;
};

} // namespace tovella

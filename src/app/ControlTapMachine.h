#pragma once

#include "platform/InputMonitor.h"

#include <QObject>

#include <functional>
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

    // What the machine sets in motion; the shell fills these in.
    struct Actions
    {
        std::function<bool()> isAgentIdle;
        std::function<void()> doubleTap;
        std::function<void()> tripleTap;
        // Starts voice input: overlay, transcript callbacks, the recording.
        std::function<void()> startRecording;
        std::function<void()> stopRecording;
        std::function<void()> cycleVoiceAction;
        std::function<void()> startAgent;
        std::function<void()> endAgent;
    };

    ControlTapMachine(Clock *clock, ShortcutSettings *settings, Actions actions, QObject *parent = nullptr);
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

private:
    bool agentIdle() const { return !m_actions.isAgentIdle || m_actions.isAgentIdle(); }
    void cancelVoiceHold();
    void later(const std::function<void()> &fn);

    Clock *m_clock;
    ShortcutSettings *m_settings;
    Actions m_actions;

    std::optional<qint64> m_lastControlPressTime;
    bool m_controlWasPressed = false;
    int m_controlTapCount = 0;
    std::unique_ptr<Timer> m_controlTapTimer;
    std::unique_ptr<Timer> m_voiceRecordingTimer;
    bool m_isVoiceRecording = false;
    bool m_fnWasPressed = false;
};

} // namespace tovella

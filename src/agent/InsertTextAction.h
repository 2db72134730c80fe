#pragma once

#include "agent/AgentBridge.h"

namespace tovella {

class AppleScriptBridge;

// Puts a text where the user was working when the conversation started: into
// that window's focused text field through accessibility, else by a paste
// into it through the shared text output. When that window is gone or does
// not come back to the front, or the paste key cannot be typed, the text
// stays on the clipboard ("clipboard_fallback").
class InsertTextAction final : public AgentActionExecutable
{
public:
    // From the window being in front to writing into it.
    static constexpr int activationPauseMs = 300;
    // From the paste key to giving the user's clipboard back.
    static constexpr int restorePauseMs = 500;

    InsertTextAction(AppleScriptBridge &bridge, QString text);
    QCoro::Task<QString> execute() override;

    QString mailScript() const;
    QString notesScript() const;

    static const QString inserted;
    static const QString clipboardFallback;

    const QString text;

private:
    AppleScriptBridge &m_bridge;
};

} // namespace tovella

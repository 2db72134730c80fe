#pragma once

#include "agent/AgentBridge.h"

namespace tovella {

class AppleScriptBridge;

// Puts a text where the user was working when the conversation started: into
// that window's focused text field through accessibility, else by a paste
// into it. When that window is gone or does not come back to the front, the
// text stays on the clipboard ("clipboard_fallback") and nothing is pasted.
class InsertTextAction final : public AgentActionExecutable
{
public:
    static constexpr int activationPauseMs = 300;
    // After the first pause, the window's activation is awaited in these steps.
    static constexpr int frontPauseMs = 50;
    static constexpr int frontPauses = 20;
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

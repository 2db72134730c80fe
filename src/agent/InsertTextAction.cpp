#include "InsertTextAction.h"

#include "agent/AppleScriptBridge.h"
#include "agent/ScriptQuoting.h"
#include "model/TextInsertion.h"
#include "model/TextOutput.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"

#include <QCoreApplication>

#include <coroutine>
#include <memory>

namespace tovella {

namespace {

// Waits for an answer that a desktop step gives to a callback. The task
// resumes from the event loop, never inside the step that answers.
class Answer
{
public:
    using Reply = std::function<void(bool)>;
    explicit Answer(std::function<void(Reply)> start)
        : m_start(std::move(start))
    { }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_start([value = m_value, handle](bool answer) {
            *value = answer;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    bool await_resume() const noexcept { return *m_value; }

private:
    std::function<void(Reply)> m_start;
    std::shared_ptr<bool> m_value = std::make_shared<bool>(false);
};

QString leaveOnClipboard(const AppleScriptBridge::Desktop &desktop, const QString &text)
{
    if (desktop.output) {
        desktop.output->setText(text);
    } else if (desktop.pasteboard) {
        desktop.pasteboard->clearContents();
        desktop.pasteboard->setString(text);
    }
    return InsertTextAction::clipboardFallback;
}

// Everything after the first wait works on copies: the action itself may be
// gone by then; the bridge and the desktop live as long as the application.
QCoro::Task<QString> insertInto(
    AppleScriptBridge *bridge, std::optional<FrontmostApplication> target, QString text)
{
    const AppleScriptBridge::Desktop &desktop = bridge->desktop();
    TextOutput *output = desktop.output;
    if (target && target->window == 0)
        target.reset(); // nothing to bring back
    if (!output)
        co_return leaveOnClipboard(desktop, text);
    if (target) {
        // The window the conversation started in comes back, by the rule
        // every paste into a source window follows.
        // Named, not a temporary of the co_await: g++ 12 destroys such a
        // temporary's captures twice.
        Answer fronted(
            [output, target](Answer::Reply reply) { output->bringSourceToFront(target, output, reply); });
        const bool inFront = co_await fronted;
        if (!inFront)
            co_return leaveOnClipboard(desktop, text);
        co_await desktop.clock->sleep(InsertTextAction::activationPauseMs);
    } else {
        // Nowhere to go back to: the focused field may take the text as long
        // as it is not one of Tovella's own.
        const auto frontmost = desktop.running ? desktop.running->frontmostApplication() : std::nullopt;
        if (!frontmost || frontmost->processId == desktop.ownProcessId)
            co_return leaveOnClipboard(desktop, text);
    }

    if (desktop.accessibility && TextInsertion(*desktop.accessibility).insertTextViaAccessibility(text))
        co_return InsertTextAction::inserted;
    if (!target)
        co_return leaveOnClipboard(desktop, text);

    // The user's clipboard, every format, comes back once the window has
    // read the paste; a paste key that cannot be typed leaves the text there.
    Answer pasteDone([output, text](Answer::Reply reply) {
        output->pasteTemporarily(text, InsertTextAction::restorePauseMs, output, reply);
    });
    const bool pasted = co_await pasteDone;
    co_return pasted ? InsertTextAction::inserted : InsertTextAction::clipboardFallback;
}

} // namespace

const QString InsertTextAction::inserted = QStringLiteral("Text inserted");
const QString InsertTextAction::clipboardFallback = QStringLiteral("clipboard_fallback");

InsertTextAction::InsertTextAction(AppleScriptBridge &bridge, QString text)
    : text(std::move(text))
    , m_bridge(bridge)
{ }

QString InsertTextAction::mailScript() const
{
    return QStringLiteral("tell application \"Mail\"\n"
                          "    set visibleOutgoing to (outgoing messages whose visible is true)\n"
                          "    if (count of visibleOutgoing) > 0 then\n"
                          "        set draft to item 1 of visibleOutgoing\n"
                          "        set bodyText to ")
        + appleScriptTextExpression(text)
        + QStringLiteral("\n        set content of draft to bodyText\n"
                         "        -- Toggle visibility to force WebKit editor refresh\n"
                         "        set visible of draft to false\n"
                         "        delay 0.1\n"
                         "        set visible of draft to true\n"
                         "        activate\n"
                         "        return \"OK\"\n"
                         "    end if\n"
                         "    return \"NO_COMPOSE\"\n"
                         "end tell");
}

QString InsertTextAction::notesScript() const
{
    return QStringLiteral("tell application \"Notes\"\n"
                          "    set selectedNotes to selection\n"
                          "    if (count of selectedNotes) > 0 then\n"
                          "        set n to item 1 of selectedNotes\n"
                          "        set body of n to \"")
        + escapeForAppleScript(escapeForNotesHTML(text, true))
        + QStringLiteral("\"\n"
                         "        activate\n"
                         "        return \"OK\"\n"
                         "    end if\n"
                         "    return \"NO_NOTE\"\n"
                         "end tell");
}

QCoro::Task<QString> InsertTextAction::execute()
{
    const std::optional<FrontmostApplication> target = m_bridge.previousFrontApp();
    const QString id = target ? target->id : QString();
    // Applications whose scripting can replace the open draft or note.
    const QString script = id == AppleScriptBridge::mailId ? mailScript()
        : id == AppleScriptBridge::notesId                 ? notesScript()
                                                           : QString();
    if (!script.isEmpty()) {
        try {
            if (m_bridge.runAppleScript(script) == u"OK")
                co_return inserted;
        } catch (...) { }
    }
    co_return co_await insertInto(&m_bridge, target, text);
}

} // namespace tovella

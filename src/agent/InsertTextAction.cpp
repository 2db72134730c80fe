#include "InsertTextAction.h"

#include "agent/AppleScriptBridge.h"
#include "agent/ScriptQuoting.h"
#include "model/TextInsertion.h"
#include "model/TextOutput.h"
#include "platform/Clock.h"
#include "platform/Pasteboard.h"

namespace tovella {

namespace {

bool isInFront(const AppleScriptBridge::Desktop &desktop, const FrontmostApplication &target)
{
    const auto frontmost = desktop.running->frontmostApplication();
    if (!frontmost || frontmost->processId == desktop.ownProcessId)
        return false;
    if (target.window != 0)
        return frontmost->window == target.window;
    return frontmost->processId == target.processId;
}

QString leaveOnClipboard(Pasteboard *pasteboard, const QString &text)
{
    pasteboard->clearContents();
    pasteboard->setString(text);
    return InsertTextAction::clipboardFallback;
}

// Everything after the first pause works on copies: the action itself may be
// gone by then; the bridge and the desktop live as long as the application.
QCoro::Task<QString> insertInto(
    AppleScriptBridge *bridge, std::optional<FrontmostApplication> target, QString text)
{
    const AppleScriptBridge::Desktop &desktop = bridge->desktop();
    if (target) {
        if (!desktop.running->activate(*target))
            co_return leaveOnClipboard(desktop.pasteboard, text);
        co_await desktop.clock->sleep(InsertTextAction::activationPauseMs);
        for (int pause = 0; pause < InsertTextAction::frontPauses && !isInFront(desktop, *target); ++pause)
            co_await desktop.clock->sleep(InsertTextAction::frontPauseMs);
        if (!isInFront(desktop, *target))
            co_return leaveOnClipboard(desktop.pasteboard, text);
    } else {
        // Nowhere to go back to: the focused field may take the text as long
        // as it is not one of Tovella's own.
        const auto frontmost = desktop.running->frontmostApplication();
        if (!frontmost || frontmost->processId == desktop.ownProcessId)
            co_return leaveOnClipboard(desktop.pasteboard, text);
    }

    if (desktop.accessibility && TextInsertion(*desktop.accessibility).insertTextViaAccessibility(text))
        co_return InsertTextAction::inserted;

    if (!target)
        co_return leaveOnClipboard(desktop.pasteboard, text);
    const Pasteboard::Snapshot saved = desktop.pasteboard->save();
    desktop.pasteboard->clearContents();
    desktop.pasteboard->setString(text);
    TextOutput output(
        desktop.pasteboard, desktop.keys, desktop.clock, desktop.running, desktop.accessibility);
    bool failed = false;
    QObject::connect(&output, &TextOutput::keystrokeFailed, [&failed] { failed = true; });
    output.postPasteKeys(text);
    if (failed)
        co_return InsertTextAction::clipboardFallback;
    co_await desktop.clock->sleep(InsertTextAction::restorePauseMs);
    if (!saved.isEmpty())
        desktop.pasteboard->restore(saved);
    co_return InsertTextAction::inserted;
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

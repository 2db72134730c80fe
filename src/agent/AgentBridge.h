#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tovella {

// One validated tool call, ready to run. Running it gives the text that goes
// back to the agent; it may throw (AppleScriptError or any other error).
// The task runs on the main thread; only waits on the desktop (a file search
// on a worker, the pauses of an insertion) suspend it.
class AgentActionExecutable
{
public:
    virtual ~AgentActionExecutable() = default;
    virtual QCoro::Task<QString> execute() = 0;
    // The conversation that asked for it has ended: work still running on a
    // worker stops, and what it finds is dropped. Most actions have nothing
    // to stop.
    virtual void cancel() { }
};

// What the frontmost application shows, for the agent's prompt.
struct AgentAppContext
{
    QString name;
    QString text;
};

// The agent's way to the desktop: routes tool calls into actions, runs them,
// and reads what the prompt needs. AppleScriptBridge is the real one; the
// conversation service's tests script their own.
class AgentBridge
{
public:
    virtual ~AgentBridge() = default;

    // Validates a tool call's arguments (with "type" set to the tool name)
    // and builds its action; throws ActionRouterError, having done nothing.
    virtual std::unique_ptr<AgentActionExecutable> execute(const QJsonObject &parameters) = 0;
    // Runs an action; its error is rethrown unchanged.
    virtual QCoro::Task<QString> runAction(AgentActionExecutable &action) = 0;

    // The frontmost application's context; remembers that application as
    // where an inserted text goes.
    virtual std::optional<AgentAppContext> currentAppContext() = 0;
    // The user's mail sender addresses, in order; may be empty.
    virtual QStringList mailAccounts() = 0;
    // Asks the desktop to let Tovella drive app; never fails.
    virtual void requestAutomationAccess(const QString &app) = 0;
    // Removes a draft an earlier action left; never fails.
    virtual void deleteMailDraft(qint64 messageId) = 0;
    // The name of the application an inserted text would go to; empty when
    // there is none.
    virtual QString insertTargetName() const = 0;

    // The bridge the application installed at start-up.
    static AgentBridge *shared();
    static void setShared(AgentBridge *bridge);
};

} // namespace tovella

#pragma once

#include "agent/AgentBridge.h"
#include "agent/AgentErrors.h"
#include "platform/Clock.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace tovella::test {

// A desktop for the agent, scripted per tool: a result text, an error thrown
// while running, a refusal by the router, or a run that takes a while on the
// clock it is given (as a file search on a worker does). Records every call.
class FakeAgentBridge final : public AgentBridge
{
public:
    struct Script
    {
        QString result = QStringLiteral("OK");
        std::optional<AppleScriptError> error;
        // Refused before anything runs.
        std::optional<ActionRouterError> routerError;
        // How long the run takes on the clock.
        int runMs = 0;
    };

    explicit FakeAgentBridge(Clock *clock)
        : m_clock(clock)
    { }

    QHash<QString, Script> scripts;
    QStringList accounts;
    std::optional<AgentAppContext> context;
    QString target;

    QList<QJsonObject> routed;
    QList<QJsonObject> ran;
    // Runs that ended, whether or not anyone still listened.
    int finishedRuns = 0;
    QStringList automationRequests;
    QList<qint64> deletedDrafts;

    std::unique_ptr<AgentActionExecutable> execute(const QJsonObject &parameters) override
    {
        routed.append(parameters);
        const QString type = parameters.value(QStringLiteral("type")).toString();
        const Script script = scripts.value(type);
        if (script.routerError)
            throw *script.routerError;
        return std::make_unique<Action>(this, parameters);
    }

    QCoro::Task<QString> runAction(AgentActionExecutable &action) override
    {
        co_return co_await action.execute();
    }

    std::optional<AgentAppContext> currentAppContext() override { return context; }
    QStringList mailAccounts() override { return accounts; }
    void requestAutomationAccess(const QString &app) override { automationRequests.append(app); }
    void deleteMailDraft(qint64 messageId) override { deletedDrafts.append(messageId); }
    QString insertTargetName() const override { return target; }

private:
    class Action final : public AgentActionExecutable
    {
    public:
        Action(FakeAgentBridge *bridge, QJsonObject parameters)
            : m_bridge(bridge)
            , m_parameters(std::move(parameters))
        { }
        QCoro::Task<QString> execute() override
        {
            FakeAgentBridge *bridge = m_bridge;
            bridge->ran.append(m_parameters);
            const Script script
                = bridge->scripts.value(m_parameters.value(QStringLiteral("type")).toString());
            if (script.runMs > 0)
                co_await bridge->m_clock->sleep(script.runMs);
            ++bridge->finishedRuns;
            if (script.error)
                throw *script.error;
            co_return script.result;
        }

    private:
        FakeAgentBridge *m_bridge;
        QJsonObject m_parameters;
    };

    Clock *m_clock;
};

} // namespace tovella::test

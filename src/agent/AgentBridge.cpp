#include "AgentBridge.h"

#include "AgentErrors.h"

namespace tovella {

namespace {

// Stands in until the application installs its bridge: nothing routes and
// nothing is read, so every tool call fails plainly instead of crashing.
class UnwiredBridge final : public AgentBridge
{
public:
    std::unique_ptr<AgentActionExecutable> execute(const QJsonObject &parameters) override
    {
        throw ActionRouterError::unsupportedAction(parameters.value(QStringLiteral("type")).toString());
    }
    QCoro::Task<QString> runAction(AgentActionExecutable &action) override
    {
        co_return co_await action.execute();
    }
    std::optional<AgentAppContext> currentAppContext() override { return std::nullopt; }
    QStringList mailAccounts() override { return {}; }
    void requestAutomationAccess(const QString &) override { }
    void deleteMailDraft(qint64) override { }
    QString insertTargetName() const override { return {}; }
};

AgentBridge *g_shared = nullptr;

} // namespace

AgentBridge *AgentBridge::shared()
{
    if (g_shared)
        return g_shared;
    static UnwiredBridge unwired;
    return &unwired;
}

void AgentBridge::setShared(AgentBridge *bridge)
{
    g_shared = bridge;
}

} // namespace tovella

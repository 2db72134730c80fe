/*
 * Supplies the shared script runner, which answers each script with a fixed failure and never
 * looks at its text.
 */
#include "ScriptRunner.h"

namespace tovella {

ScriptRunner::~ScriptRunner() = default;

namespace {

// The desktop has no application-automation runner.
class NoScriptRunner final : public ScriptRunner
{
public:
    ScriptOutcome run(const QString &) override
    {
        return ScriptFailure {QStringLiteral("Application scripting is not available on this desktop."), -1};
    }
};

} // namespace

ScriptRunner *ScriptRunner::shared()
{
    // Built on first use and owned here; callers must not delete it.
    static NoScriptRunner runner;
    return &runner;
}

} // namespace tovella

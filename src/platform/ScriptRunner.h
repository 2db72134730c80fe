#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace tovella {

// Why a script did not run to its end.
struct ScriptFailure
{
    // The runner's own message, when it gave one.
    std::optional<QString> message;
    // The runner's error number; -1 when it gave none.
    int number = -1;
};

// A script's outcome: its result text, or the failure.
using ScriptOutcome = std::variant<QString, ScriptFailure>;

// Runs an application-automation script. The desktop has no such runner, so
// the default fails every script; the agent's actions then take their fallbacks.
class ScriptRunner
{
public:
    virtual ~ScriptRunner();

    // Runs the script text synchronously. Never reports success for a
    // script it did not run.
    virtual ScriptOutcome run(const QString &script) = 0;

    // The runner the application uses: on Linux one that always fails.
    static ScriptRunner *shared();
};

} // namespace tovella

#pragma once

#include "platform/ScriptRunner.h"

#include <QStringList>

#include <functional>

namespace tovella::test {

// Records every script; answers as the test says, else fails as the
// desktop's own runner does.
class FakeScriptRunner final : public ScriptRunner
{
public:
    ScriptOutcome run(const QString &script) override
    {
        scripts.append(script);
        if (answer)
            return answer(script);
        return ScriptFailure {};
    }

    QStringList scripts;
    std::function<ScriptOutcome(const QString &script)> answer;
};

} // namespace tovella::test

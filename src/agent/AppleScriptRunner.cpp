/*
 * Turns script source into result text or an exception by two routes: the in-process runner first,
 * then a child process when the first reports that permission was refused. Both routes turn an
 * empty result into the same "OK" text. The child's answer is final, as nothing is tried after it.
 */
#include "AppleScriptRunner.h"

#include "agent/AgentErrors.h"
#include "agent/ChildProcess.h"
#include "platform/ScriptRunner.h"

#include <QRegularExpression>

namespace tovella {

namespace {

const QString ok = QStringLiteral("OK");

} // namespace

AppleScriptRunner::AppleScriptRunner(ScriptRunner *inProcess, QString childRunnerPath)
    : m_inProcess(inProcess)
    , m_childRunnerPath(std::move(childRunnerPath))
{ }

QString AppleScriptRunner::runAppleScript(const QString &source) const
{
    // A script that never ran must not look like one that returned nothing.
    if (!m_inProcess)
        throw AppleScriptError::executionFailed(QStringLiteral("No script runner is available."), -1);
    const ScriptOutcome outcome = m_inProcess->run(source);
    if (const auto *failure = std::get_if<ScriptFailure>(&outcome)) {
        if (failure->number == permissionRefused)
            return runViaOsascript(source);
        throw AppleScriptError::executionFailed(
            failure->message.value_or(QStringLiteral("Unknown scripting error")), failure->number);
    }
    const QString &result = std::get<QString>(outcome);
    return result.isEmpty() ? ok : result;
}

QString AppleScriptRunner::runViaOsascript(const QString &source) const
{
    const ChildOutcome child = runChildProcess(m_childRunnerPath, {}, source.toUtf8());
    // Must come before the exit code is looked at: a child that never started leaves exitCode at
    // 0, which would pass for success and return "OK".
    if (child.launchError)
        throw AppleScriptError::executionFailed(
            QStringLiteral("Failed to launch osascript: ") + *child.launchError, -1);
    const QString output = decodeTrimmedOutput(child.standardOutput);
    if (child.exitCode == 0)
        return output.isEmpty() ? ok : output;
    const QString error = decodeTrimmedOutput(child.standardError);
    // The child's refusal is recognised by its text on standard error. The error thrown then names
    // the application found in the source, so a script with tell application "Mail" is reported as
    // Mail.
    if (error.contains(QStringLiteral("-1743"))
        || error.contains(QStringLiteral("not allowed assistive access")))
        throw AppleScriptError::automationDenied(scriptedApplication(source));
    throw AppleScriptError::executionFailed(
        error.isEmpty() ? QStringLiteral("osascript failed with exit code %1").arg(child.exitCode) : error,
        child.exitCode);
}

// Without a runner this does nothing, where runAppleScript would throw, and a refused script is
// not tried again in the child.
void AppleScriptRunner::runIgnoringOutcome(const QString &source) const
{
    if (m_inProcess)
        m_inProcess->run(source);
}

QString AppleScriptRunner::scriptedApplication(const QString &source)
{
    static const QRegularExpression tell(QStringLiteral("tell application \"([^\"]+)\""));
    const QRegularExpressionMatch match = tell.match(source);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Unknown");
}

} // namespace tovella

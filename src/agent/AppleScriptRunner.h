#pragma once

#include <QString>

namespace tovella {

class ScriptRunner;

// Runs automation scripts for the agent: in-process through the desktop's
// script runner, and again in a child script runner when the in-process run
// was refused for want of permission. Every failure is an AppleScriptError.
class AppleScriptRunner
{
public:
    static constexpr int permissionRefused = -1743;

    // inProcess may be null: then no script can run and every run throws.
    AppleScriptRunner(ScriptRunner *inProcess, QString childRunnerPath);

    // The script's result text, or "OK" when it gave none.
    QString runAppleScript(const QString &source) const;
    // The same, always in the child runner; the script goes in on standard
    // input, never on the command line.
    QString runViaOsascript(const QString &source) const;
    // In-process only; the outcome is of no interest.
    void runIgnoringOutcome(const QString &source) const;

    // The application the script tells first, or "Unknown".
    static QString scriptedApplication(const QString &source);

    const QString &childRunnerPath() const { return m_childRunnerPath; }

private:
    ScriptRunner *m_inProcess;
    QString m_childRunnerPath;
};

} // namespace tovella

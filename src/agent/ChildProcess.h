#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovella {

// What a child process did, once it ended.
struct ChildOutcome
{
    // Set when it could not be started; the system's reason.
    std::optional<QString> launchError;
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return !launchError && exitCode == 0; }
};

// Runs a program with an argument list (never through a shell), writes input
// to its standard input and closes it, and waits for it to end. Both output
// pipes are drained while it runs, so a child that writes a lot cannot block.
// Every descriptor it opens is closed again and the child is always reaped,
// whatever happened. A program that could not be found is not looked for
// again while this process runs: later runs report the same launch error.
ChildOutcome runChildProcess(
    const QString &program, const QStringList &arguments, const QByteArray &input = {});

// Output bytes as text, white space and line breaks trimmed at both ends;
// bytes that are not valid UTF-8 give an empty text.
QString decodeTrimmedOutput(const QByteArray &bytes);
// The same without trimming; none when the bytes are not valid UTF-8.
std::optional<QString> decodeOutput(const QByteArray &bytes);

} // namespace tovella

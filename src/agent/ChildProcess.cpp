#include "ChildProcess.h"

#include "model/UnicodeText.h"

#include <QProcess>

namespace tovella {

ChildOutcome runChildProcess(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    ChildOutcome outcome;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        outcome.launchError = process.errorString();
        return outcome;
    }
    // QProcess keeps reading both pipes while it waits, and writes the input
    // as the child takes it.
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    outcome.standardOutput = process.readAllStandardOutput();
    outcome.standardError = process.readAllStandardError();
    // A child killed by a signal has no exit status of its own.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

std::optional<QString> decodeOutput(const QByteArray &bytes)
{
    return unicode::decodeUtf8(bytes);
}

QString decodeTrimmedOutput(const QByteArray &bytes)
{
    return decodeOutput(bytes).value_or(QString()).trimmed();
}

} // namespace tovella

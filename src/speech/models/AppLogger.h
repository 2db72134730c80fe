#pragma once

#include <QString>

#include <memory>

namespace voxtide {

// The types an entry can have in the system log.
enum class SystemLogType { debug, info, default_, error, fault };

// Where the engine's log entries go besides the console: the systemd journal,
// unless a test installs its own with AppLogger::setSystemLog.
class SystemLog
{
public:
    virtual ~SystemLog();
    virtual void write(
        const QString &subsystem, const QString &category, SystemLogType type, const QString &message)
        = 0;
};

// The engine's logger: one per component category. Entries go to the system log
// (subsystem and category as structured fields), and warnings, errors and faults
// are also written to standard error as one line each:
//   [HH:mm:ss.SSS] [WARN] [Voxtide.<category>] <message>
// Whether a type reaches the system log follows the Qt logging rules of the
// category "<subsystem>.<category>" (debug is off unless QT_LOGGING_RULES turns
// it on; notice counts as info, error and fault as critical).
class AppLogger
{
public:
    enum class Level { debug = 0, info = 1, notice = 2, warning = 3, error = 4, fault = 5 };

    // "com.tidewright"
    static QString defaultSubsystem();

    explicit AppLogger(const QString &category);

    QString subsystem() const { return m_subsystem; }
    QString category() const { return m_category; }

    // Callers build the whole message; the logger adds nothing to it.
    void log(Level level, const QString &message) const;
    void debug(const QString &message) const { log(Level::debug, message); }
    void info(const QString &message) const { log(Level::info, message); }
    void notice(const QString &message) const { log(Level::notice, message); }
    void warning(const QString &message) const { log(Level::warning, message); }
    void error(const QString &message) const { log(Level::error, message); }
    void fault(const QString &message) const { log(Level::fault, message); }

    // Whether the system log takes entries of this type for this logger.
    bool isEnabled(SystemLogType type) const;

    // Writes one console line to standard error in a single write; a failed
    // write is reported on standard output.
    static void mirrorToConsole(Level level, const QString &category, const QString &message);

    static SystemLogType systemLogType(Level level);
    // "DEBUG", "INFO", "NOTICE", "WARN", "ERROR", "FAULT"
    static QString consoleWord(Level level);

    // Replaces the system log for the whole process; null restores the journal.
    static void setSystemLog(std::shared_ptr<SystemLog> log);

private:
    struct Handle;
    const Handle *m_osLogger;
    QString m_subsystem;
    QString m_category;
};

} // namespace voxtide

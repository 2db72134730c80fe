/*
 * Sends log messages to the system log and, from warning up, also to standard error. The
 * constructor looks up one shared Qt logging category per subsystem and category name, and log()
 * asks it whether the entry's type is enabled before fetching the installed sink and writing to
 * it. The console path does not ask, so switching a category off still leaves warnings visible
 * there. Two mutexes guard the process-wide state: one the table of handles, the other the
 * installed sink.
 */
#include "AppLogger.h"

#include <QLoggingCategory>
#include <QTime>

#include <systemd/sd-journal.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <syslog.h>
#include <unistd.h>

namespace voxtide {

// The system-log handle of one subsystem and category: the Qt logging category
// that decides which types are enabled. Handles live for the whole process.
struct AppLogger::Handle
{
    explicit Handle(const QString &name)
        : utf8Name(name.toUtf8())
        , category(utf8Name.constData(), QtInfoMsg)
    { }
    // QLoggingCategory keeps the pointer it is given rather than a copy of the name, so these
    // bytes must outlive it: utf8Name has to stay declared before category, since members are
    // built in that order and destroyed in reverse.
    QByteArray utf8Name;
    QLoggingCategory category;
};

namespace {

class JournalLog : public SystemLog
{
public:
    void write(const QString &subsystem, const QString &category, SystemLogType type,
        const QString &message) override
    {
        int priority = LOG_INFO;
        switch (type) {
        case SystemLogType::debug:
            priority = LOG_DEBUG;
            break;
        case SystemLogType::info:
            priority = LOG_INFO;
            break;
        case SystemLogType::default_:
            priority = LOG_NOTICE;
            break;
        case SystemLogType::error:
            priority = LOG_ERR;
            break;
        case SystemLogType::fault:
            priority = LOG_CRIT;
            break;
        }
        const QByteArray text = message.toUtf8();
        const QByteArray sub = subsystem.toUtf8();
        const QByteArray cat = category.toUtf8();
        // Message, subsystem and category go in as %s arguments, so percent signs in them are
        // written as they are. The closing nullptr ends the field list.
        sd_journal_send("MESSAGE=%s", text.constData(), "PRIORITY=%i", priority, "LOG_SUBSYSTEM=%s",
            sub.constData(), "LOG_CATEGORY=%s", cat.constData(), nullptr);
    }
};

std::mutex &stateMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SystemLog> &installedLog()
{
    static std::shared_ptr<SystemLog> log = std::make_shared<JournalLog>();
    return log;
}

// The caller gets its own shared pointer, so the write runs outside the lock and the sink stays
// alive even if setSystemLog replaces it meanwhile.
std::shared_ptr<SystemLog> currentLog()
{
    std::lock_guard lock(stateMutex());
    return installedLog();
}

QtMsgType qtType(SystemLogType type)
{
    switch (type) {
    case SystemLogType::debug:
        return QtDebugMsg;
    case SystemLogType::info:
    case SystemLogType::default_:
        return QtInfoMsg;
    case SystemLogType::error:
    case SystemLogType::fault:
        break;
    }
    return QtCriticalMsg;
}

} // namespace

SystemLog::~SystemLog() = default;

QString AppLogger::defaultSubsystem()
{
    return QStringLiteral("com.tidewright");
}

AppLogger::AppLogger(const QString &category)
    : m_subsystem(defaultSubsystem())
    , m_category(category)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<Handle>> handles;
    const QString name = m_subsystem + QLatin1Char('.') + m_category;
    std::lock_guard lock(mutex);
    // operator[] inserts a null pointer for a new name, and that null is what tells the
    // constructor to build the handle. Entries are never removed, so the raw pointer kept by each
    // logger stays valid, and loggers with the same category share one handle.
    auto &handle = handles[name];
    if (!handle)
        handle = std::make_unique<Handle>(name);
    m_osLogger = handle.get();
}

bool AppLogger::isEnabled(SystemLogType type) const
{
    return m_osLogger->category.isEnabled(qtType(type));
}

void AppLogger::log(Level level, const QString &message) const
{
    const SystemLogType type = systemLogType(level);
    if (isEnabled(type)) {
        if (auto sink = currentLog())
            sink->write(m_subsystem, m_category, type, message);
    }
    if (level == Level::warning || level == Level::error || level == Level::fault)
        mirrorToConsole(level, m_category, message);
}

void AppLogger::mirrorToConsole(Level level, const QString &category, const QString &message)
{
    const QString line = QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
        + QStringLiteral("] [") + consoleWord(level) + QStringLiteral("] [Voxtide.") + category
        + QStringLiteral("] ") + message + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    ssize_t written;
    // A signal can interrupt write() before a byte has gone out; only that case is retried.
    do {
        written = ::write(STDERR_FILENO, bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        const QByteArray notice = QByteArrayLiteral("Failed to write to stderr: ")
            + QString::fromLocal8Bit(std::strerror(errno)).toUtf8() + '\n';
        (void)!::write(STDOUT_FILENO, notice.constData(), size_t(notice.size()));
    }
}

// Warnings share the error type, as there is none between default_ and error: Level::warning ends
// up as LOG_ERR in the journal while the console line says WARN.
SystemLogType AppLogger::systemLogType(Level level)
{
    switch (level) {
    case Level::debug:
        return SystemLogType::debug;
    case Level::info:
        return SystemLogType::info;
    case Level::notice:
        return SystemLogType::default_;
    case Level::warning:
    case Level::error:
        return SystemLogType::error;
    case Level::fault:
        break;
    }
    return SystemLogType::fault;
}

QString AppLogger::consoleWord(Level level)
{
    switch (level) {
    case Level::debug:
        return QStringLiteral("DEBUG");
    case Level::info:
        return QStringLiteral("INFO");
    case Level::notice:
        return QStringLiteral("NOTICE");
    case Level::warning:
        return QStringLiteral("WARN");
    case Level::error:
        return QStringLiteral("ERROR");
    case Level::fault:
        break;
    }
    return QStringLiteral("FAULT");
}

void AppLogger::setSystemLog(std::shared_ptr<SystemLog> log)
{
    std::lock_guard lock(stateMutex());
    installedLog() = log ? std::move(log) : std::make_shared<JournalLog>();
}

} // namespace voxtide

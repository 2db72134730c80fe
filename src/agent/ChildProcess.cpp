#include "ChildProcess.h"

#include "model/UnicodeText.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

extern char **environ;

namespace tovella {

namespace {

// A file descriptor that is closed when its owner goes, on every road.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

struct Pipe
{
    Descriptor read;
    Descriptor write;
};

// Both ends close on exec, so no other child started meanwhile inherits them.
bool openPipe(Pipe &pipe)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    pipe.read.reset(ends[0]);
    pipe.write.reset(ends[1]);
    return true;
}

void setNonBlocking(const Descriptor &fd)
{
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
}

// A child that stops reading its input must not take this process down:
// while the input goes in, SIGPIPE is held back in this thread, and one that
// a write raised is taken away again before it is let through.
class BrokenPipeGuard
{
public:
    BrokenPipeGuard()
    {
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        const sigset_t pipe = brokenPipe();
        pthread_sigmask(SIG_BLOCK, &pipe, &m_previous);
    }
    BrokenPipeGuard(const BrokenPipeGuard &) = delete;
    BrokenPipeGuard &operator=(const BrokenPipeGuard &) = delete;
    ~BrokenPipeGuard()
    {
        if (!m_wasPending) {
            const sigset_t pipe = brokenPipe();
            const timespec now = {};
            while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) { }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }

private:
    static sigset_t brokenPipe()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        return set;
    }

    sigset_t m_previous;
    bool m_wasPending = false;
};

// Programs that could not be found, with the reason given when they were
// looked for: they are not looked for again while this process runs.
struct AbsentPrograms
{
    QMutex mutex;
    QHash<QString, QString> reasons;
};

AbsentPrograms &absentPrograms()
{
    static AbsentPrograms programs;
    return programs;
}

// Reads what the pipe holds now; closes it at its end or on an error.
void readAvailable(Descriptor &fd, QByteArray &into)
{
    char buffer[65536];
    while (fd) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || errno != EAGAIN)
                fd.reset();
            return;
        }
    }
}

// Writes as much of the input as the pipe takes now; closes it once all is
// written, or when the child no longer reads.
void writeAvailable(Descriptor &fd, const QByteArray &input, qsizetype &written)
{
    while (fd && written < input.size()) {
        const size_t chunk = size_t(std::min<qsizetype>(input.size() - written, 65536));
        const ssize_t n = ::write(fd.get(), input.constData() + written, chunk);
        if (n > 0) {
            written += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno != EAGAIN)
                fd.reset();
            return;
        }
    }
    if (written >= input.size())
        fd.reset();
}

// A descriptor that becomes readable when the child ends; none on kernels
// without process descriptors, where the child is looked at now and then.
Descriptor processDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return Descriptor(int(::syscall(SYS_pidfd_open, pid, 0)));
#else
    Q_UNUSED(pid);
    return {};
#endif
}

// Reaps the child if it has ended; its exit code, or -1 when a signal ended it.
std::optional<int> reap(pid_t pid, bool wait)
{
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0)
        return std::nullopt;
    if (done < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ChildOutcome runChildProcess(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    ChildOutcome outcome;
    {
        AbsentPrograms &absent = absentPrograms();
        const QMutexLocker lock(&absent.mutex);
        if (const auto known = absent.reasons.constFind(program); known != absent.reasons.constEnd()) {
            outcome.launchError = *known;
            return outcome;
        }
    }
    Pipe in;
    Pipe out;
    Pipe err;
    if (!openPipe(in) || !openPipe(out) || !openPipe(err)) {
        outcome.launchError = qt_error_string(errno);
        return outcome;
    }

    const QByteArray encodedProgram = QFile::encodeName(program);
    std::vector<QByteArray> encoded {encodedProgram};
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.get(), STDERR_FILENO);
    // The child starts with no signal blocked and SIGPIPE at its default,
    // whatever this process does with them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawnError
        = ::posix_spawnp(&pid, encodedProgram.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    // The child's ends are its own now, or nobody's.
    in.read.reset();
    out.write.reset();
    err.write.reset();
    if (spawnError != 0) {
        outcome.launchError = qt_error_string(spawnError);
        if (spawnError == ENOENT || spawnError == ENOTDIR) {
            AbsentPrograms &absent = absentPrograms();
            const QMutexLocker lock(&absent.mutex);
            absent.reasons.insert(program, *outcome.launchError);
        }
        return outcome;
    }

    // Both output pipes are drained while the input goes in, so a child that
    // writes a lot before it reads everything cannot block either side.
    setNonBlocking(in.write);
    setNonBlocking(out.read);
    setNonBlocking(err.read);
    qsizetype written = 0;
    const BrokenPipeGuard guard;
    if (input.isEmpty())
        in.write.reset();
    const Descriptor ended = processDescriptor(pid);
    std::optional<int> exitCode;
    while (in.write || out.read || err.read) {
        std::array<pollfd, 4> watched {};
        nfds_t count = 0;
        const auto watch = [&](const Descriptor &fd, short events) {
            if (fd)
                watched[count++] = pollfd {fd.get(), events, 0};
        };
        watch(in.write, POLLOUT);
        watch(out.read, POLLIN);
        watch(err.read, POLLIN);
        watch(ended, POLLIN);
        if (::poll(watched.data(), count, ended ? -1 : 50) < 0 && errno != EINTR)
            break;
        writeAvailable(in.write, input, written);
        readAvailable(out.read, outcome.standardOutput);
        readAvailable(err.read, outcome.standardError);
        // A child that has ended while something it started still holds
        // its pipes open: take what they hold now and stop there.
        exitCode = reap(pid, false);
        if (exitCode)
            break;
    }
    if (!exitCode) {
        exitCode = reap(pid, true);
    } else {
        readAvailable(out.read, outcome.standardOutput);
        readAvailable(err.read, outcome.standardError);
    }
    outcome.exitCode = *exitCode;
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

/*
 * Finds the application in front on an X11 desktop and can bring its window forward again. A query
 * reads the active window's properties in one error-checked pass, then ties them to a desktop
 * entry, falling back to the window's own class or title for the name. Entries are cached per
 * folder and reread when the folder's stamp changes; their Exec lines are parsed only when the
 * window class has matched no entry. Both directions share one display connection, opened at first
 * use, so connect() must succeed before m_display is touched.
 */
#include "X11RunningApplications.h"

#include "X11Display.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>

#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tovella {

namespace {

// What changes when an entry is added, removed or replaced in a folder.
QByteArray folderStamp(const QString &folder)
{
    struct stat info
    {
    };
    // A folder that does not exist gets a fixed stamp, so it is not read again until it appears.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return QByteArrayLiteral("missing");
    // Device and inode reveal a folder swapped for another with the same time; the nanoseconds
    // separate two changes within one second.
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino))
        + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// The value of the Exec key of an entry's [Desktop Entry] group, unescaped as a string.
QString execLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Leaving the group ends the search, so an Exec under a later group such as [Desktop
            // Action new] is not taken for the main one.
            if (inGroup)
                break;
            inGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inGroup || !line.startsWith(QLatin1String("Exec")))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // The prefix test also lets through a key like "ExecOther"; comparing the trimmed text
        // before '=' rejects it, while "Exec = editor" still passes.
        if (eq < 0 || line.left(eq).trimmed() != u"Exec")
            continue;
        QString value;
        const QString raw = line.mid(eq + 1).trimmed();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'\\' && i + 1 < raw.size()) {
                const QChar next = raw[++i];
                switch (next.unicode()) {
                case 's':
                    value += u' ';
                    break;
                case 'n':
                    value += u'\n';
                    break;
                case 't':
                    value += u'\t';
                    break;
                case 'r':
                    value += u'\r';
                    break;
                case '\\':
                    value += u'\\';
                    break;
                default:
                    // An unknown escape keeps its backslash, because execArguments() has a second
                    // level of escaping to undo: \" must arrive there as two characters to become
                    // a literal quote inside quotes.
                    value += raw[i - 1];
                    value += next;
                }
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return {};
}

// The arguments of an Exec line: separated by spaces, double quotes group,
// and inside them a backslash escapes the next character.
QStringList execArguments(const QString &line)
{
    QStringList args;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument: a "" b gives three arguments, while two
    // spaces in a row add nothing.
    bool any = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < line.size())
                current += line[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            // A quote inside a word does not end it: a"b c"d becomes the single argument ab cd.
            quoted = any = true;
        } else if (c == u' ' || c == u'\t') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last word has no separator after it; an unclosed quote also ends here, with what it has
    // collected.
    if (any)
        args << current;
    return args;
}

// Gives a path that can be compared with a process's executable: a bare name is looked up in PATH,
// then links are resolved. Empty when the program is not found.
QString canonicalProgram(const QString &program)
{
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

X11RunningApplications::X11RunningApplications(Workspace *workspace)
    : m_workspace(workspace)
{ }

X11RunningApplications::~X11RunningApplications() = default;

bool X11RunningApplications::connect() const
{
    if (m_display)
        return true;
    auto display = std::make_unique<X11Display>();
    if (!display->open())
        return false;
    // Stored only once open, so a failed attempt is repeated at the next call.
    m_display = std::move(display);
    return true;
}

// Returns 0 when nothing is in front. It runs inside the caller's checked(), since a window can
// vanish between any two of these requests.
unsigned long X11RunningApplications::activeWindow() const
{
    Display *dpy = m_display->get();
    const Window root = DefaultRootWindow(dpy);
    const QList<unsigned long> active = m_display->cardinals(root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active.isEmpty())
        return active.first();
    if (m_display->cardinals(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1)
        return 0; // a window manager that names no active window: nothing is in front

    // No window manager: the focused window, or the top-level window around it.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    Window window = focus;
    // The focus may sit on an inner window without WM_CLASS, so this climbs parent by parent to
    // the first one that has it. None and PointerRoot are focus values that name no window;
    // reaching the root also ends in 0.
    while (window != None && window != PointerRoot && window != root) {
        if (m_display->bytes(window, "WM_CLASS"))
            return window;
        Window parentRoot = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(dpy, window, &parentRoot, &parent, &children, &count))
            break;
        // Only the parent is wanted, but Xlib allocates the child list as well and leaves it to
        // the caller to free.
        if (children)
            XFree(children);
        window = parent;
    }
    return 0;
}

std::optional<FrontmostApplication> X11RunningApplications::frontmostApplication() const
{
    if (!connect())
        return std::nullopt;
    FrontmostApplication front;
    std::optional<QByteArray> wmClass;
    QList<unsigned long> pid;
    std::optional<QByteArray> machine;
    std::optional<QByteArray> title;
    std::optional<QByteArray> legacyTitle;
    // The window may be gone by the time we ask about it.
    const bool ok = m_display->checked([&] {
        front.window = activeWindow();
        if (!front.window)
            return;
        wmClass = m_display->bytes(front.window, "WM_CLASS");
        pid = m_display->cardinals(front.window, "_NET_WM_PID", XA_CARDINAL);
        machine = m_display->bytes(front.window, "WM_CLIENT_MACHINE");
        title = m_display->bytes(front.window, "_NET_WM_NAME");
        legacyTitle = m_display->bytes(front.window, "WM_NAME");
    });
    if (!ok || !front.window)
        return std::nullopt;

    // WM_CLASS holds two NUL-terminated strings: instance, then class.
    const QList<QByteArray> parts = wmClass.value_or(QByteArray()).split('\0');
    // "xterm\0XTerm\0" splits into "xterm", "XTerm" and an empty tail. A missing property splits
    // into one empty part, which leaves both names empty.
    const QString instance = parts.size() > 0 ? QString::fromLocal8Bit(parts[0]) : QString();
    const QString windowClass = parts.size() > 1 ? QString::fromLocal8Bit(parts[1]) : QString();
    // 0 stands for an unknown process and makes entryFor() skip the match by executable.
    front.processId = pid.isEmpty() ? 0 : qint64(pid.first());
    front.windowClass = windowClass;
    // A process id means something here only for a window of this machine.
    const bool local = !machine
        || QString::fromLocal8Bit(machine->chopped(machine->endsWith('\0') ? 1 : 0))
            == QSysInfo::machineHostName();

    if (const auto entry = entryFor(instance, windowClass, front.processId, local)) {
        front.id = entry->id;
        front.name = entry->name;
        front.isTerminal = entry->categories.contains(QStringLiteral("TerminalEmulator"));
    } else if (!windowClass.isEmpty()) {
        front.name = windowClass;
    } else if (title && !title->isEmpty()) {
        // _NET_WM_NAME is defined as UTF-8, so it is preferred; WM_NAME is read as Latin-1, the
        // encoding of the X11 STRING type.
        front.name = QString::fromUtf8(*title);
    } else if (legacyTitle) {
        front.name = QString::fromLatin1(*legacyTitle);
    }
    // The class table can only add to what the entry says: a terminal whose entry lacks the
    // category still counts as one.
    front.isTerminal = front.isTerminal || isKnownTerminalClass(windowClass);
    return front;
}

// The pointers lead into m_folders and hold only until a later call rereads or drops a folder, so
// they must not be kept. They are collected after all folders are refreshed for the same reason.
QList<const X11RunningApplications::Entry *> X11RunningApplications::entries() const
{
    const QStringList folders = m_workspace->applicationFolders();
    for (auto it = m_folders.begin(); it != m_folders.end();)
        it = folders.contains(it.key()) ? std::next(it) : m_folders.erase(it);
    for (const QString &folder : folders) {
        Folder &cached = m_folders[folder];
        const QByteArray stamp = folderStamp(folder);
        // A folder new to the cache has an empty stamp, which folderStamp() never returns, so it
        // is read the first time.
        if (cached.stamp == stamp)
            continue;
        cached.stamp = stamp;
        cached.entries.clear();
        for (const DesktopApplication &app : m_workspace->applicationsIn(folder))
            cached.entries.append(Entry {app, std::nullopt});
    }
    QList<const Entry *> out;
    QSet<QString> seen;
    // The first folder listed wins: an id present in two folders is taken from the earlier one,
    // and the later entry is left out.
    for (const QString &folder : folders)
        for (const Entry &entry : std::as_const(m_folders[folder].entries))
            if (!seen.contains(entry.app.id)) {
                seen.insert(entry.app.id);
                out << &entry;
            }
    return out;
}

std::optional<DesktopApplication> X11RunningApplications::entryFor(
    const QString &instance, const QString &windowClass, qint64 pid, bool local) const
{
    const QList<const Entry *> all = entries();
    // A match counts only for the entry the desktop itself uses for that id
    // (one higher up may hide or replace it).
    const auto firstOf = [&](auto &&matches) -> std::optional<DesktopApplication> {
        for (const Entry *entry : all)
            if (matches(*entry))
                if (auto app = m_workspace->applicationForId(entry->app.id))
                    return app;
        return std::nullopt;
    };
    // Empty values never match; otherwise an entry without StartupWMClass would fit a window
    // without WM_CLASS.
    const auto named = [&](const QString &value, Qt::CaseSensitivity cs) {
        return !value.isEmpty()
            && ((!windowClass.isEmpty() && value.compare(windowClass, cs) == 0)
                || (!instance.isEmpty() && value.compare(instance, cs) == 0));
    };
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        if (auto app = firstOf([&](const Entry &e) { return named(e.app.startupWMClass, cs); }))
            return app;
    // The case loop is the outer one, so an exact match anywhere beats a looser one of higher
    // precedence: for class "Editor" and instance "main", the id "Editor" wins over an earlier
    // "editor".
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        if (auto app = firstOf([&](const Entry &e) { return named(e.app.id, cs); }))
            return app;
    // A process id from another machine could belong to an unrelated program here. A window that
    // names no machine counts as local.
    if (pid <= 0 || !local)
        return std::nullopt;
    const QString executable
        = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).canonicalFilePath();
    // programOf() is also empty for a program that cannot be found, so without this return an
    // unreadable process link would match such an entry.
    if (executable.isEmpty())
        return std::nullopt;
    // Several entries may start one program ("editor %U" and "editor
    // --preferences"): the one that starts it with nothing but files names it.
    if (auto app = firstOf([&](const Entry &e) { return programOf(e) == executable && e.plainLaunch; }))
        return app;
    // No plain launch was found, so an entry that passes options is accepted too.
    return firstOf([&](const Entry &e) { return programOf(e) == executable; });
}

// Fills both program and plainLaunch on the first call and reuses them until the folder is reread.
// plainLaunch means nothing before that, which is why entryFor() calls this on the left of its &&.
QString X11RunningApplications::programOf(const Entry &entry) const
{
    if (!entry.program) {
        QStringList args = execArguments(execLine(entry.app.path));
        // "env NAME=value ... program": the program is the first word that sets nothing.
        if (!args.isEmpty() && QFileInfo(args.first()).fileName() == u"env") {
            args.removeFirst();
            // Options of env are skipped like assignments: "env -i LANG=C editor %U" leaves
            // "editor %U".
            while (!args.isEmpty() && (args.first().contains(u'=') || args.first().startsWith(u'-')))
                args.removeFirst();
        }
        entry.program = args.isEmpty() ? QString() : canonicalProgram(args.first());
        // Each argument after the program must be a two-character field code: "editor %U" and a
        // bare "editor" are plain, "editor --preferences" is not. With no arguments the start
        // stays at begin(), so it does not pass end().
        entry.plainLaunch = std::all_of(args.begin() + (args.isEmpty() ? 0 : 1), args.end(),
            [](const QString &arg) { return arg.size() == 2 && arg.startsWith(u'%'); });
    }
    return *entry.program;
}

bool X11RunningApplications::activate(const FrontmostApplication &application)
{
    if (!application.window || !connect())
        return false;
    Display *dpy = m_display->get();
    const Window window = application.window;
    const Window root = DefaultRootWindow(dpy);
    XWindowAttributes attributes {};
    // The attributes are not used; the request only probes whether the window still exists before
    // anything is changed.
    if (!m_display->checked([&] { XGetWindowAttributes(dpy, window, &attributes); }))
        return false;

    const QList<unsigned long> supported = m_display->cardinals(root, "_NET_SUPPORTED", XA_ATOM);
    const Atom activeAtom = m_display->atom("_NET_ACTIVE_WINDOW");
    // Without a window manager the list is normally empty, which leads to the direct way. There, a
    // window that is not viewable makes XSetInputFocus fail, and the result is false.
    if (!supported.contains(activeAtom)) {
        return m_display->checked([&] {
            XRaiseWindow(dpy, window);
            XSetInputFocus(dpy, window, RevertToParent, CurrentTime);
        });
    }
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = activeAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // source indication: a pager, which acts for the user
    event.xclient.data.l[1] = CurrentTime;
    // The requestor's own active window; 0 says it has none.
    event.xclient.data.l[2] = 0;
    // Sent to the root with these masks, the message reaches the window manager, which listens
    // there. True means the request was sent without error, not that the window is already in
    // front.
    return m_display->checked(
        [&] { XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event); });
}

bool X11RunningApplications::isKnownTerminalClass(const QString &windowClass)
{
    // A constant table: no list is built and no lower-cased copy is made per call.
    static constexpr QLatin1StringView terminals[] = {
        QLatin1StringView("xterm"),
        QLatin1StringView("uxterm"),
        QLatin1StringView("rxvt"),
        QLatin1StringView("urxvt"),
        QLatin1StringView("rxvt-unicode"),
        QLatin1StringView("lxterminal"),
        QLatin1StringView("gnome-terminal"),
        QLatin1StringView("mate-terminal"),
        QLatin1StringView("xfce4-terminal"),
        QLatin1StringView("konsole"),
        QLatin1StringView("qterminal"),
        QLatin1StringView("terminator"),
        QLatin1StringView("tilix"),
        QLatin1StringView("sakura"),
        QLatin1StringView("terminology"),
        QLatin1StringView("kitty"),
        QLatin1StringView("alacritty"),
        QLatin1StringView("wezterm"),
        QLatin1StringView("st-256color"),
        QLatin1StringView("eterm"),
        QLatin1StringView("aterm"),
        QLatin1StringView("mlterm"),
        QLatin1StringView("kterm"),
    };
    // Compares whole names, ignoring case: "XTerm" matches "xterm", "xterm-dev" does not, and an
    // empty class matches nothing.
    return std::any_of(std::begin(terminals), std::end(terminals), [&windowClass](QLatin1StringView name) {
        return windowClass.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace tovella

/*
 * Wraps a private Xlib connection for reading window properties, the server's time and selections.
 * open() must have succeeded before the requests are used, since they pass m_display on unchecked.
 * Protocol errors reach the owning object through the process-wide handler, which sets m_failed;
 * checked() turns that flag into a result. selectionTargets() builds on serverTime() to recognise
 * its own answer, and both make their helper window on first use and keep it for later calls.
 */
#include "X11Display.h"

#include <QHash>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>

namespace tovella {

// Xlib has one error handler for the whole process. Errors on our own
// connections are recorded on them; errors on anybody else's go to the handler
// that was there before.
struct X11ErrorRouter
{
    static QHash<Display *, X11Display *> &connections()
    {
        static QHash<Display *, X11Display *> map;
        return map;
    }
    static inline XErrorHandler previous = nullptr;
    static inline bool installed = false;

    static int handle(Display *display, XErrorEvent *event)
    {
        if (X11Display *own = connections().value(display)) {
            own->m_failed = true;
            return 0;
        }
        return previous ? previous(display, event) : 0;
    }

    static void add(X11Display *own)
    {
        // Installed once only: a second call would return this same handler as the previous one,
        // and an error on a foreign connection would then call itself without end.
        if (!installed) {
            previous = XSetErrorHandler(&X11ErrorRouter::handle);
            installed = true;
        }
        connections().insert(own->get(), own);
    }
    static void remove(X11Display *own) { connections().remove(own->get()); }
};

X11Display::X11Display() = default;

X11Display::~X11Display()
{
    if (!m_display)
        return;
    X11ErrorRouter::remove(this);
    XCloseDisplay(m_display);
}

bool X11Display::open()
{
    if (m_display)
        return true;
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return false;
    X11ErrorRouter::add(this);
    return true;
}

void X11Display::beginTrap()
{
    // Traps nest, and only the outermost clears the flag. A failure in an inner trap thus stays
    // recorded and makes the outer one fail as well.
    if (m_trapDepth++ == 0)
        m_failed = false;
}

bool X11Display::endTrap()
{
    // Xlib buffers requests and errors arrive later, so the flag means nothing until the server
    // has worked through everything sent.
    XSync(m_display, False);
    const bool ok = !m_failed;
    if (--m_trapDepth == 0)
        m_failed = false;
    return ok;
}

unsigned long X11Display::atom(const char *name) const
{
    return XInternAtom(m_display, name, False);
}

QList<unsigned long> X11Display::cardinals(
    unsigned long window, const char *property, unsigned long type) const
{
    QList<unsigned long> out;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so at most 1024 items are read and the rest of a longer
    // property is left out.
    const int status = XGetWindowProperty(
        m_display, window, atom(property), 0, 1024, False, type, &actualType, &format, &count, &after, &data);
    if (status == Success && actualType == type && format == 32 && data) {
        // Xlib hands 32-bit items over as longs.
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            out << items[i];
    }
    if (data)
        XFree(data);
    return out;
}

std::optional<QByteArray> X11Display::bytes(unsigned long window, const char *property) const
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // 65536 units of four bytes cap the result at 262144 bytes. A property that exists but is
    // empty yields an empty array, not none.
    const int status = XGetWindowProperty(m_display, window, atom(property), 0, 65536, False, AnyPropertyType,
        &actualType, &format, &count, &after, &data);
    std::optional<QByteArray> out;
    if (status == Success && actualType != None && format == 8)
        out = QByteArray(reinterpret_cast<const char *>(data), qsizetype(count));
    if (data)
        XFree(data);
    return out;
}

unsigned long X11Display::serverTime()
{
    // A property change is stamped with the server's time and reported to
    // whoever watches the window: ours, made for that alone.
    if (!m_clockWindow) {
        XSetWindowAttributes attributes {};
        attributes.event_mask = PropertyChangeMask;
        m_clockWindow = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, InputOnly,
            CopyFromParent, CWEventMask, &attributes);
    }
    const Atom property = atom("_TOVELLA_CLOCK");
    // Appending zero bytes leaves the property's content as it is, yet the server still reports a
    // change.
    XChangeProperty(m_display, m_clockWindow, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    // Blocks until the report arrives. Only property events of the clock window are taken, so
    // answers waiting for the request window stay queued.
    do
        XWindowEvent(m_display, m_clockWindow, PropertyChangeMask, &event);
    while (event.xproperty.atom != property);
    return event.xproperty.time;
}

unsigned long X11Display::selectionOwner(const char *selection) const
{
    return XGetSelectionOwner(m_display, atom(selection));
}

std::optional<QByteArrayList> X11Display::selectionTargets(const char *selection, int timeoutMs)
{
    using namespace std::chrono;
    const Atom selectionAtom = atom(selection);
    if (XGetSelectionOwner(m_display, selectionAtom) == None)
        return QByteArrayList();
    // The answer comes as an event to a window of ours; this one takes no
    // other events, so nothing else piles up in the queue.
    if (!m_requestWindow)
        m_requestWindow = XCreateWindow(
            m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    const Atom targets = atom("TARGETS");
    const Atom property = atom("_TOVELLA_TARGETS");
    // The owner echoes the request's time, which tells its answer from a
    // late one to an earlier request that ran out of time.
    const Time stamp = serverTime();
    // The owner stores its list in the property on our window and then sends SelectionNotify. That
    // event arrives although the window selects none, because an event sent with an empty mask
    // goes to the client that created the window.
    XConvertSelection(m_display, selectionAtom, targets, property, m_requestWindow, stamp);
    XFlush(m_display);

    const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
    XEvent event;
    for (;;) {
        bool answered = false;
        // Answers that do not match are dropped here. If a request stamped 5000 ran out of time
        // and this one is stamped 6000, a late answer bearing 5000 is passed over. CurrentTime is
        // accepted for owners that do not echo the stamp.
        while (!answered && XCheckTypedWindowEvent(m_display, m_requestWindow, SelectionNotify, &event))
            answered = event.xselection.selection == selectionAtom && event.xselection.target == targets
                && (event.xselection.time == stamp || event.xselection.time == CurrentTime);
        if (answered)
            break;
        // Worked out afresh on each turn, so unrelated traffic cannot extend the wait: of 500 ms,
        // an event after 200 leaves 300.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        // The check above has already moved arrived data into Xlib's queue, so this sleeps only
        // for new data. Waking early merely starts another turn.
        pollfd fd {ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
    // The owner answers with no property when it refuses the conversion.
    if (event.xselection.property == None)
        return std::nullopt;

    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // The True deletes the property once it has been read to its end, so this list is not left
    // behind for the next request.
    const int status = XGetWindowProperty(m_display, m_requestWindow, property, 0, 65536, True,
        AnyPropertyType, &actualType, &format, &count, &after, &data);
    std::optional<QByteArrayList> out;
    if (status == Success && actualType != None && format == 32) {
        // Xlib hands 32-bit items over as longs.
        QList<Atom> atoms;
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (items[i] != None)
                atoms << Atom(items[i]);
        QList<char *> names(atoms.size(), nullptr);
        QByteArrayList named;
        // The atoms come from another application, and a number the server does not know raises a
        // protocol error. The trap turns that into no result instead of a partial list.
        if (atoms.isEmpty()
            || checked([&] { XGetAtomNames(m_display, atoms.data(), int(atoms.size()), names.data()); })) {
            for (char *name : std::as_const(names))
                if (name)
                    named << QByteArray(name);
            out = named;
        }
        // Runs after a failure too, as some names may have been filled in; the others are still
        // null from the start.
        for (char *name : std::as_const(names))
            if (name)
                XFree(name);
    }
    if (data)
        XFree(data);
    return out;
}

} // namespace tovella

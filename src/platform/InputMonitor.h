#pragma once

#include <QObject>
#include <QPointF>

namespace tovella {

// Modifier bits as the shell's keyboard machine reads them.
namespace ModifierFlag {
constexpr quint32 shift = 0x20000;
constexpr quint32 control = 0x40000;
constexpr quint32 option = 0x80000; // Alt
constexpr quint32 command = 0x100000; // Super
constexpr quint32 function = 0x800000; // fn, where the keyboard reports it
constexpr quint32 cancelling = shift | option | command;
} // namespace ModifierFlag

// Key codes the shell acts on, independent of the keyboard layout.
namespace KeyCode {
constexpr quint16 space = 49;
constexpr quint16 escape = 53;
constexpr quint16 other = 0xFFFF;
} // namespace KeyCode

struct KeyEvent
{
    quint16 keyCode = KeyCode::other;
    quint32 modifierFlags = 0;
};

// A left or right mouse button going down anywhere on the desktop.
struct PointerPress
{
    // Where, in Qt's global coordinates (top left, device-independent pixels).
    QPointF position;
    // When, on the window system's clock: where the same press reaches one of
    // this process's windows, Qt's event carries this as its timestamp().
    quint64 time = 0;
};

// Observes the keyboard and pointer buttons of the whole desktop without
// grabbing them: other applications keep receiving every key. Events are
// delivered on the main thread. Keystrokes that Tovella posts itself are never
// reported, nor keys typed into Tovella's own windows (the local handlers
// there see them).
class InputMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputMonitor() override;

    // Starts observing; false when the desktop offers no way to (no X server,
    // no XInput2), in which case nothing is ever reported.
    virtual bool start() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    // The modifier state changed (a modifier went down or up); flags is the new state.
    void flagsChanged(quint32 flags);
    // A key that is not a modifier went down, with the modifiers held at that moment.
    void keyDown(const tovella::KeyEvent &event);
    // A pointer button went down (a click, or a step of the scroll wheel),
    // with the modifiers held at that moment.
    void buttonDown(quint32 modifierFlags);
    // The left or right mouse button went down anywhere on the desktop, this
    // process's own windows included. Delivered after the press, perhaps
    // well after on a busy interface thread: judge it by its own time and place.
    void mouseDown(const tovella::PointerPress &press);
};

} // namespace tovella

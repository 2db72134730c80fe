#pragma once

#include <X11/Xlib.h>

namespace tovella::test {

// A key code the current keyboard mapping leaves without any symbol, the
// highest such; 0 when every key code is taken. Tests give it a symbol of
// their own to see how a changed layout is followed.
inline int spareKeycode(Display *display)
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perKeycode = 0;
    KeySym *map = XGetKeyboardMapping(display, ::KeyCode(first), last - first + 1, &perKeycode);
    int spare = 0;
    for (int code = last; code >= first && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perKeycode; ++i)
            empty = empty && map[(code - first) * perKeycode + i] == NoSymbol;
        if (empty)
            spare = code;
    }
    XFree(map);
    return spare;
}

} // namespace tovella::test

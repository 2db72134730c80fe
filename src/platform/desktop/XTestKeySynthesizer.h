#pragma once

#include "platform/KeySynthesizer.h"

#include <memory>

namespace tovella {

class X11Display;

// Posts keystrokes through the XTest extension on a connection of its own.
// The X server delivers them like typed keys to the window with the keyboard
// focus. Key codes come from the current keyboard mapping, so Control+C is the
// key that types "c" whatever the layout puts where. Every posted event is
// announced to X11PostedKeystrokes first, so our own input monitor ignores it.
class XTestKeySynthesizer final : public KeySynthesizer
{
public:
    XTestKeySynthesizer();
    ~XTestKeySynthesizer() override;

    // Blocks the calling thread for pauseMs between press and release.
    bool post(Key key, bool withControl, int pauseMs = 0) override;

private:
    bool connect();
    std::unique_ptr<X11Display> m_display;
};

} // namespace tovella

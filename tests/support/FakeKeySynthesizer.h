#pragma once

#include "platform/KeySynthesizer.h"

#include <QList>

#include <functional>

namespace tovella::test {

// Records every keystroke instead of posting it.
class FakeKeySynthesizer final : public KeySynthesizer
{
public:
    struct Keystroke
    {
        Key key = Key::C;
        bool withControl = false;
        int pauseMs = 0;
        bool operator==(const Keystroke &) const = default;
    };

    bool post(Key key, bool withControl, int pauseMs = 0) override;

    QList<Keystroke> keystrokes;
    // What post answers; a refused keystroke is still recorded.
    bool accepts = true;
    // Runs for each keystroke after it is recorded, as the application in
    // front would react (a copy filling the pasteboard, for instance).
    std::function<void(const Keystroke &)> onPost;
};

} // namespace tovella::test

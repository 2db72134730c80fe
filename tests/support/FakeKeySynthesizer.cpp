#include "FakeKeySynthesizer.h"

namespace tovella::test {

bool FakeKeySynthesizer::post(Key key, bool withControl, int pauseMs)
{
    const Keystroke keystroke {key, withControl, pauseMs};
    keystrokes.append(keystroke);
    if (onPost)
        onPost(keystroke);
    return accepts;
}

} // namespace tovella::test

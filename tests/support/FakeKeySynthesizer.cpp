#include "FakeKeySynthesizer.h"

namespace tovella::test {

void FakeKeySynthesizer::post(Chord chord, int pauseMs, Done done)
{
    const Keystroke keystroke {chord, pauseMs};
    keystrokes.append(keystroke);
    if (onPost)
        onPost(keystroke);
    if (done)
        done(accepts);
}

} // namespace tovella::test

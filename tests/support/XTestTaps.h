#pragma once

namespace tovella::test {

// Taps Control the way a person would, from a client of its own: XTest's
// per-event delay spaces the presses (held 40 ms, 80 ms apart) without this
// process sleeping.
void tapControl(int times);

} // namespace tovella::test

#pragma once

#include <qcoro/qcorotask.h>

namespace tovella {

class APIService;
class Clock;

// The wait for the signed-in user's ID token that every request road makes
// right after sign-in, when the token may still be on its way: the token is
// checked at once, then again after each pause, up to a bound of pauses.
struct TokenWait
{
    int pauseMs = 0;
    int maxPauses = 0;
};

struct TokenWaitResult
{
    bool hasToken = false;
    // The pauses taken before the token came or the wait gave up.
    int pauses = 0;
};

// The API service and clock must outlive the wait; a caller that may go away
// meanwhile checks that it still exists once the wait returns.
QCoro::Task<TokenWaitResult> waitForIdToken(const APIService &api, Clock &clock, TokenWait wait);

} // namespace tovella

/*
 * Looks for the token between suspending sleeps; a last read after the loop also counts one that
 * came during the final pause.
 */
#include "TokenWait.h"

#include "model/APIService.h"
#include "platform/Clock.h"

namespace tovella {

QCoro::Task<TokenWaitResult> waitForIdToken(const APIService &api, Clock &clock, TokenWait wait)
{
    TokenWaitResult result;
    while (!api.idToken() && result.pauses < wait.maxPauses) {
        co_await clock.sleep(wait.pauseMs);
        ++result.pauses;
    }
    result.hasToken = api.idToken().has_value();
    co_return result;
}

} // namespace tovella

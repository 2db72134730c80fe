/*
 * Records each request, even a refused one; frontmost moves only when both flags are set.
 */
#include "FakeRunningApplications.h"

namespace tovella::test {

bool FakeRunningApplications::activate(const FrontmostApplication &application)
{
    activations.append(application);
    if (acceptsActivation && raisesAtOnce)
        frontmost = application;
    return acceptsActivation;
}

} // namespace tovella::test

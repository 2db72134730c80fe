#pragma once

#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <memory>

namespace tovella {

// Other applications' accessibility trees over the AT-SPI 2 bus (libatspi).
//
// The desktop has no "focused application" query, so the system-wide element
// works it out when asked: the element that last reported gaining the focus
// (an object:state-changed:focused listener, kept for the life of this
// object) when it still holds the focus inside an active top-level window;
// otherwise the active top-level window of the running applications is found
// and searched for the focused element (through the Collection interface where
// the toolkit offers it, else a bounded walk of the showing elements). Qt
// applications have no Collection interface and GTK ones do; both keep the
// focused and active states that this relies on.
//
// Every call waits at most a bounded time for the other application. An
// application that lets a call time out is not asked again during the same
// query, and one query (everything read through the elements of one
// systemWide() call) spends a bounded total time in calls; past that, reads
// answer nothing and writes fail. Errors of every kind become "nothing".
// A password field's text is never read.
class AtspiAccessibility : public Accessibility
{
public:
    struct Limits
    {
        // The longest wait for one answer of another application.
        int callTimeoutMs = 1000;
        // The total time one query may spend waiting for answers.
        int queryBudgetMs = 4000;
        // The most elements looked at when searching a window for the focus.
        int focusSearchLimit = 3000;
    };

    explicit AtspiAccessibility(Clock *clock = Clock::system());
    AtspiAccessibility(Clock *clock, Limits limits);
    ~AtspiAccessibility() override;

    // The accessibility bus is switched on for applications (org.a11y.Status
    // IsEnabled or ScreenReaderEnabled on the session bus) and its registry
    // answers.
    bool isTrusted() const override;
    AXElementRef systemWide() override;

    // The process-wide instance.
    static AtspiAccessibility *shared();

    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace tovella

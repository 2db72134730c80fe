#pragma once

#include "platform/Workspace.h"

#include <QList>

namespace tovella::test {

// The application in front is whatever the test says; activations are recorded.
class FakeRunningApplications final : public RunningApplications
{
public:
    std::optional<FrontmostApplication> frontmostApplication() const override { return frontmost; }
    // Records the request and, when accepted, brings that application to the front.
    bool activate(const FrontmostApplication &application) override;

    std::optional<FrontmostApplication> frontmost;
    QList<FrontmostApplication> activations;
    bool acceptsActivation = true;
    // An accepted request raises the window at once; without, the window
    // manager takes its time (the test moves frontmost) or never does it.
    bool raisesAtOnce = true;
};

} // namespace tovella::test

/*
 * Defines the destructors of four platform types out of line, so their headers only declare them.
 */
#include "InputMonitor.h"
#include "KeySynthesizer.h"
#include "Pasteboard.h"
#include "Workspace.h"

namespace tovella {

InputMonitor::~InputMonitor() = default;
KeySynthesizer::~KeySynthesizer() = default;

Pasteboard::~Pasteboard() = default;
RunningApplications::~RunningApplications() = default;

} // namespace tovella

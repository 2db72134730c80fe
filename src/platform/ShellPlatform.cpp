#include "InputMonitor.h"
#include "KeySynthesizer.h"
#include "Pasteboard.h"
#include "Workspace.h"

namespace tovella {

InputMonitor::~InputMonitor() = default;
KeySynthesizer::~KeySynthesizer() = default;

KeySynthesizer::Chord KeySynthesizer::chordFor(Shortcut shortcut, Target target)
{
    const Key key = shortcut == Shortcut::copy ? Key::C : Key::V;
    return {key, target == Target::terminal ? unsigned(control | shift) : unsigned(control)};
}

void KeySynthesizer::postShortcut(Shortcut shortcut, int pauseMs, Done done)
{
    const Target target = m_targetSource ? m_targetSource() : Target::application;
    post(chordFor(shortcut, target), pauseMs, [this, done = std::move(done)](bool posted) {
        if (!posted && m_failureObserver)
            m_failureObserver();
        if (done)
            done(posted);
    });
}
Pasteboard::~Pasteboard() = default;
RunningApplications::~RunningApplications() = default;

} // namespace tovella

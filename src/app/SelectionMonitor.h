#pragma once

#include "platform/Accessibility.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovella {

// Reads the text of the frontmost application's focused (else main) window
// through the accessibility interface, as context for writing when nothing is
// selected. It never changes anything in the application it reads.
class SelectionMonitor
{
public:
    // Elements this many levels below the window (the window is level 0) are
    // no longer read.
    static constexpr int maxDepth = 30;
    // The longest context handed on, in user-perceived characters.
    static constexpr qsizetype maxCharacters = 10'000;
    // A value shorter than this after trimming is left out.
    static constexpr qsizetype minValueCharacters = 2;

    explicit SelectionMonitor(Accessibility &accessibility);

    // The readable text of the focused window, parts joined by line feeds and
    // cut to maxCharacters; nothing when the window cannot be read or holds no
    // text (never an empty string).
    std::optional<QString> captureWindowContext();

    static SelectionMonitor &shared();

private:
    Accessibility &m_accessibility;
};

} // namespace tovella

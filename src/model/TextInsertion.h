#pragma once

#include "platform/Accessibility.h"

#include <QString>

namespace tovella {

// The accessibility side of putting text into another application: whether
// the focused element takes typed text, and writing text into it directly.
// The clipboard road is TextOutput.
class TextInsertion
{
public:
    explicit TextInsertion(Accessibility &accessibility);

    // Whether the focused element accepts typed text. When the desktop cannot
    // tell (no focused application or element can be read), the answer is yes,
    // so a rewrite goes in place.
    bool isFocusedElementEditable() const;

    // Puts text into the focused text element: over its selection or at its
    // caret, else appended to its value. True when the element shows the text
    // went in as far as can be checked; a field that accepts the write but
    // whose caret stays put counts as a failure.
    bool insertTextViaAccessibility(const QString &text);

private:
    Accessibility &m_accessibility;
};

} // namespace tovella

/*
 * Appends each chord to a list, lets the test's hook react to it and then reports the outcome, all
 * before post returns, so a test can read the keystrokes back as text.
 */
#include "FakeKeySynthesizer.h"

namespace tovella::test {

void FakeKeySynthesizer::post(Chord chord, int pauseMs, Done done)
{
    const Keystroke keystroke {chord, pauseMs};
    keystrokes.append(keystroke);
    // The hook runs before done, so whatever it changes is in place when the caller continues.
    if (onPost)
        onPost(keystroke);
    if (done)
        done(accepts);
}

QString FakeKeySynthesizer::name(Chord chord)
{
    QString key;
    switch (chord.key) {
    case Key::C:
        key = QStringLiteral("C");
        break;
    case Key::V:
        key = QStringLiteral("V");
        break;
    case Key::Right:
        key = QStringLiteral("Right");
        break;
    case Key::Return:
        key = QStringLiteral("Return");
        break;
    case Key::Insert:
        key = QStringLiteral("Insert");
        break;
    }
    QString modifiers;
    // Ctrl is written before Shift, so V with both gives "Ctrl+Shift+V".
    if (chord.modifiers & control)
        modifiers += QStringLiteral("Ctrl+");
    if (chord.modifiers & shift)
        modifiers += QStringLiteral("Shift+");
    return modifiers + key;
}

QStringList FakeKeySynthesizer::names() const
{
    QStringList out;
    for (const Keystroke &keystroke : keystrokes)
        out << name(keystroke.chord);
    return out;
}

} // namespace tovella::test

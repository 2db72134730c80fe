#pragma once

#include "platform/KeySynthesizer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tovella::test {

// Records every keystroke instead of posting it. The release is immediate:
// done runs before post returns.
class FakeKeySynthesizer final : public KeySynthesizer
{
public:
    struct Keystroke
    {
        Chord chord;
        int pauseMs = 0;
        bool operator==(const Keystroke &) const = default;
    };

    void post(Chord chord, int pauseMs = 0, Done done = {}) override;

    // A chord by name, as a person would write it: "Ctrl+C", "Shift+Insert", "Right".
    static QString name(Chord chord);
    // The keystrokes posted so far, by name.
    QStringList names() const;

    QList<Keystroke> keystrokes;
    // Whether keystrokes count as posted; a refused keystroke is still recorded.
    bool accepts = true;
    // Runs for each keystroke after it is recorded, as the application in
    // front would react (a copy filling the pasteboard, for instance).
    std::function<void(const Keystroke &)> onPost;
};

} // namespace tovella::test

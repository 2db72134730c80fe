#pragma once

#include <QString>

#include <optional>

namespace tovella {

class DefaultsStore;

// The choices the popover remembers for the rewrite roads, each a string in
// the user's defaults: an action's and a tone's raw value, a model id and a
// translation language's raw value. Only the popover writes them; the quick
// rewrite and the panels read them with fallbacks of their own.
struct SavedChoices
{
    static constexpr const char *actionKey = "selectedAction";
    static constexpr const char *modelKey = "selectedModel";
    static constexpr const char *toneKey = "selectedTone";
    static constexpr const char *languageKey = "selectedLanguage";

    // Absent when the key is missing or holds no text (a stored number reads
    // as its decimal text, as the defaults read it everywhere).
    std::optional<QString> action;
    std::optional<QString> model;
    std::optional<QString> tone;
    std::optional<QString> language;

    static SavedChoices read(const DefaultsStore &defaults);
};

} // namespace tovella

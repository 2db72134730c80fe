#pragma once

#include "model/Models.h"
#include "model/RewritePolicy.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tovella {

class AppPresetManager;
class DefaultsStore;

// The choices the popover remembers for the rewrite roads, each a string in
// the user's defaults: an action's and a tone's raw value, a model id and a
// translation language's raw value. Only the popover writes them; the quick
// rewrite and the panels read them here.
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

// The popover's standing choices.
struct PopoverChoices
{
    TovellaAction action = TovellaAction::rewrite;
    QString model = RewritePolicy::defaultModel();
    WritingTone tone = WritingTone::none;
    TargetLanguage language = TargetLanguage::english;

    // The source application's preset first (unless presets are overridden),
    // then the remembered choices, then the defaults.
    static PopoverChoices initial(const DefaultsStore &defaults, const AppPresetManager &presets,
        const std::optional<QString> &sourceAppBundleId);
    bool operator==(const PopoverChoices &) const = default;
};

// What a popover rewrite sends for a set of choices.
struct PopoverRequest
{
    QString model;
    QStringList fallbacks;
    WritingTone tone = WritingTone::none;
    std::optional<TargetLanguage> language;

    // Fast actions (grammar, concise, summarize) run on the fixed fast model
    // with its fallbacks unless the team brings its own keys.
    static PopoverRequest forChoices(const PopoverChoices &choices, bool byokEnabled);
    bool operator==(const PopoverRequest &) const = default;
};

} // namespace tovella

/*
 * Works out the choices a popover starts with and the request that a set of choices makes. Action,
 * model and tone each come from the source application's preset, else from the saved strings, else
 * from a fixed default. The request then replaces or leaves out what the action does not use,
 * without altering the choices.
 */
#include "SavedChoices.h"

#include "model/AppPresetManager.h"
#include "platform/DefaultsStore.h"

namespace tovella {

namespace {

std::optional<QString> stringAt(const DefaultsStore &defaults, const char *key)
{
    return defaults.stringValue(QString::fromLatin1(key));
}

// Absent and unrecognised text both give none, so the caller moves on to its next source.
template<typename E>
std::optional<E> parsed(const std::optional<QString> &raw)
{
    return raw ? fromRawValue<E>(*raw) : std::nullopt;
}

} // namespace

SavedChoices SavedChoices::read(const DefaultsStore &defaults)
{
    // Filled by position, so this order must match the order of the fields in SavedChoices.
    return {stringAt(defaults, actionKey), stringAt(defaults, modelKey), stringAt(defaults, toneKey),
        stringAt(defaults, languageKey)};
}

PopoverChoices PopoverChoices::initial(const DefaultsStore &defaults, const AppPresetManager &presets,
    const std::optional<QString> &sourceAppBundleId)
{
    const SavedChoices saved = SavedChoices::read(defaults);
    std::optional<AppPreset> preset;
    if (!presets.overridePresets() && sourceAppBundleId)
        preset = presets.presetForBundleId(sourceAppBundleId);

    PopoverChoices c;
    std::optional<TovellaAction> action = preset ? parsed<TovellaAction>(preset->action) : std::nullopt;
    // If the preset says "shorten" and the saved action is "expand", the first does not parse and
    // expand is used.
    c.action = action.value_or(parsed<TovellaAction>(saved.action).value_or(TovellaAction::rewrite));
    std::optional<QString> model = preset ? preset->modelId : std::nullopt;
    // Taken as it stands, without a look at the catalogue; keepModelOffered can replace it later.
    c.model = model.value_or(saved.model.value_or(RewritePolicy::defaultModel()));
    std::optional<WritingTone> tone = preset ? parsed<WritingTone>(preset->tone) : std::nullopt;
    c.tone = tone.value_or(parsed<WritingTone>(saved.tone).value_or(WritingTone::none));
    // The preset plays no part in the language.
    c.language = parsed<TargetLanguage>(saved.language).value_or(TargetLanguage::english);
    return c;
}

PopoverRequest PopoverRequest::forChoices(const PopoverChoices &choices, bool byokEnabled)
{
    using namespace RewritePolicy;
    PopoverRequest r;
    if (usesFastModel(choices.action, FastModelRule::unlessTeamKeys, byokEnabled)) {
        r.model = fastModel();
        r.fallbacks = fastModelFallbacks();
    } else {
        r.model = choices.model;
    }
    r.tone = sendsChosenTone(choices.action, ToneRule::popover) ? choices.tone : WritingTone::none;
    if (sendsLanguage(choices.action))
        r.language = choices.language;
    return r;
}

} // namespace tovella

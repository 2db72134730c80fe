/*
 * Reads the four remembered strings from the given defaults, leaving absent ones absent for the
 * caller to handle.
 */
#include "SavedChoices.h"

#include "platform/DefaultsStore.h"

namespace tovella {

namespace {

std::optional<QString> stringAt(const DefaultsStore &defaults, const char *key)
{
    return defaults.stringValue(QString::fromLatin1(key));
}

} // namespace

SavedChoices SavedChoices::read(const DefaultsStore &defaults)
{
    // The values must follow the order of the fields: all have one type, so a swap would still
    // compile.
    return {stringAt(defaults, actionKey), stringAt(defaults, modelKey), stringAt(defaults, toneKey),
        stringAt(defaults, languageKey)};
}

} // namespace tovella

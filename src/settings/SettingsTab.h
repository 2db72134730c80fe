#pragma once

#include "model/RawEnum.h"

namespace tovella {

// The settings window's tabs, in the order of its tab bar. The raw value is
// the tab's title, the same in every interface language.
enum class SettingsTab { general, sound, voice, grammar, presets, team };

template<>
struct RawEnumTraits<SettingsTab>
{
    static constexpr RawCase<SettingsTab> cases[] = {
        {SettingsTab::general, u"General"},
        {SettingsTab::sound, u"Sound"},
        {SettingsTab::voice, u"Voice"},
        {SettingsTab::grammar, u"Grammar"},
        {SettingsTab::presets, u"Presets"},
        {SettingsTab::team, u"Team"},
    };
};

} // namespace tovella

#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tovella {

// The context panel's tabs; the raw value is what a request sends as its action.
enum class ContextModeTab { rewrite, prompt, suggestReply };

inline constexpr std::array<ContextModeTab, 3> allContextModeTabs {
    ContextModeTab::rewrite, ContextModeTab::prompt, ContextModeTab::suggestReply};

QString rawValue(ContextModeTab tab);
std::optional<ContextModeTab> contextModeTabFromRawValue(const QString &raw);

} // namespace tovella

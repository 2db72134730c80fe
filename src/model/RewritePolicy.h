#pragma once

#include "model/Models.h"

#include <QString>
#include <QStringList>

namespace tovella {

// The request rules every way into a rewrite shares (the quick rewrite, the
// floating panel, the popover): which actions run on the fixed fast model and
// with which fallbacks, the model that stands in when nothing was chosen, and
// the few rules on which the roads knowingly differ, each written here once.
namespace RewritePolicy {

inline constexpr const char *fastModelId = "gpt-5-nano-2025-08-07";

QString fastModel();
// Tried in this order when the fast model fails (the popover's road).
QStringList fastModelFallbacks();
// The model of a user who never chose one.
QString defaultModel();

// Grammar, concise and summarize: short work that runs on the fast model.
bool isFastAction(TovellaAction action);
bool isFastAction(const QString &rawAction);

// When a fast action gives up the chosen model.
enum class FastModelRule {
    // The quick rewrite: always, whatever the catalogue says. Its request is
    // built without the catalogue at hand, and the team's own keys change
    // only the models the user picks in the panel and popover.
    always,
    // The panel and popover: only while the team brings no keys of its own;
    // with its own keys the team's chosen models serve every action.
    unlessTeamKeys,
};
bool usesFastModel(TovellaAction action, FastModelRule rule, bool byokEnabled);
bool usesFastModel(const QString &rawAction, FastModelRule rule, bool byokEnabled);

// Whether a road sends the chosen tone with an action. The quick rewrite
// sends it only with "rewrite" and no tone otherwise; the popover, whose tone
// row shows for rewrite, concise, expand and summarize, sends it with those
// four and "none" with the rest. The panel's own actions carry their tones in
// their table.
enum class ToneRule { quickRewrite, popover };
bool sendsChosenTone(TovellaAction action, ToneRule rule);
bool sendsChosenTone(const QString &rawAction, ToneRule rule);

// Every road sends the language with "translate" only.
bool sendsLanguage(TovellaAction action);

} // namespace RewritePolicy

} // namespace tovella

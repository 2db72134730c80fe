/*
 * Decides, in functions without state, which model, tone and language an action leads to. The
 * overloads that take a raw string parse it and then ask the enumeration version, so text matching
 * no action gives false.
 */
#include "RewritePolicy.h"

#include "model/ModelService.h"

namespace tovella::RewritePolicy {

QString fastModel()
{
    return QString::fromLatin1(fastModelId);
}

// The last entry follows builtInDefaultModelId, so changing that constant changes this list too.
QStringList fastModelFallbacks()
{
    return {QStringLiteral("gemini-2.0-flash"), defaultModel()};
}

QString defaultModel()
{
    return QString::fromLatin1(ModelService::builtInDefaultModelId);
}

bool isFastAction(TovellaAction action)
{
    return action == TovellaAction::grammar || action == TovellaAction::concise
        || action == TovellaAction::summarize;
}

bool isFastAction(const QString &rawAction)
{
    const auto action = fromRawValue<TovellaAction>(rawAction);
    return action && isFastAction(*action);
}

// For summarize, the always rule gives true whatever the flag, while unlessTeamKeys gives true
// only when the flag is off. Translate gives false under both.
bool usesFastModel(TovellaAction action, FastModelRule rule, bool byokEnabled)
{
    return isFastAction(action) && (rule == FastModelRule::always || !byokEnabled);
}

bool usesFastModel(const QString &rawAction, FastModelRule rule, bool byokEnabled)
{
    const auto action = fromRawValue<TovellaAction>(rawAction);
    return action && usesFastModel(*action, rule, byokEnabled);
}

bool sendsChosenTone(TovellaAction action, ToneRule rule)
{
    if (rule == ToneRule::quickRewrite)
        return action == TovellaAction::rewrite;
    return action == TovellaAction::rewrite || action == TovellaAction::concise
        || action == TovellaAction::expand || action == TovellaAction::summarize;
}

bool sendsChosenTone(const QString &rawAction, ToneRule rule)
{
    const auto action = fromRawValue<TovellaAction>(rawAction);
    return action && sendsChosenTone(*action, rule);
}

bool sendsLanguage(TovellaAction action)
{
    return action == TovellaAction::translate;
}

} // namespace tovella::RewritePolicy

/*
 * Holds the current choices and answers what they mean for the options shown and the request sent.
 * seed sets the starting choices and the store; after that, a setter given a new value updates the
 * choice, and remember stores it and emits changed. Row visibility and the request are both worked
 * out from the same choices and byok flag, so they change together.
 */
#include "PopoverChoicesModel.h"

#include "model/ModelService.h"
#include "platform/DefaultsStore.h"

namespace tovella {

PopoverChoicesModel::PopoverChoicesModel(ModelService *models, QObject *parent)
    : QObject(parent)
    , m_models(models)
{ }

void PopoverChoicesModel::seed(
    DefaultsStore *defaults, const AppPresetManager &presets, const std::optional<QString> &sourceAppBundleId)
{
    // Set before the comparison so that later changes reach this store even when the seeded
    // choices equal the current ones. With null, the choices take their default values and later
    // changes are not stored.
    m_defaults = defaults;
    const PopoverChoices seeded
        = defaults ? PopoverChoices::initial(*defaults, presets, sourceAppBundleId) : PopoverChoices {};
    if (seeded == m_choices)
        return;
    m_choices = seeded;
    Q_EMIT changed();
}

void PopoverChoicesModel::setAction(TovellaAction action)
{
    if (action == m_choices.action)
        return;
    m_choices.action = action;
    remember(SavedChoices::actionKey, rawValue(action));
}

void PopoverChoicesModel::setModel(const QString &model)
{
    if (model == m_choices.model)
        return;
    m_choices.model = model;
    remember(SavedChoices::modelKey, model);
}

void PopoverChoicesModel::setTone(WritingTone tone)
{
    if (tone == m_choices.tone)
        return;
    m_choices.tone = tone;
    remember(SavedChoices::toneKey, rawValue(tone));
}

void PopoverChoicesModel::setLanguage(TargetLanguage language)
{
    if (language == m_choices.language)
        return;
    m_choices.language = language;
    remember(SavedChoices::languageKey, rawValue(language));
}

// When the model is still offered, validModelId returns it as it is, and setModel then neither
// stores nor signals.
void PopoverChoicesModel::keepModelOffered()
{
    if (m_models)
        setModel(m_models->validModelId(m_choices.model));
}

bool PopoverChoicesModel::showsToneRow() const
{
    // The tone row shows exactly for the actions that send the chosen tone.
    return RewritePolicy::sendsChosenTone(m_choices.action, RewritePolicy::ToneRule::popover);
}

bool PopoverChoicesModel::showsLanguageRow() const
{
    return RewritePolicy::sendsLanguage(m_choices.action);
}

bool PopoverChoicesModel::showsFixedModel() const
{
    return RewritePolicy::usesFastModel(
        m_choices.action, RewritePolicy::FastModelRule::unlessTeamKeys, byokEnabled());
}

PopoverRequest PopoverChoicesModel::request() const
{
    return PopoverRequest::forChoices(m_choices, byokEnabled());
}

// Tiers are compared exactly, so an entry with "Premium" would land in neither group.
PopoverChoicesModel::ModelGroups PopoverChoicesModel::groupByTier(const QList<RemoteModel> &catalogue)
{
    ModelGroups groups;
    for (const RemoteModel &m : catalogue) {
        if (!m.tier || *m.tier == QLatin1String("standard"))
            groups.fast.append(m);
        else if (*m.tier == QLatin1String("premium"))
            groups.advanced.append(m);
    }
    return groups;
}

bool PopoverChoicesModel::byokEnabled() const
{
    return m_models && m_models->byokEnabled();
}

// Callers update m_choices first, so slots on changed read the new value. The signal is sent even
// without a store.
void PopoverChoicesModel::remember(const char *key, const QString &value)
{
    if (m_defaults)
        m_defaults->setString(QString::fromLatin1(key), value);
    Q_EMIT changed();
}

} // namespace tovella

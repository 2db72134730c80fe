/*
 * Serves the display and editing of presets: a one-line summary, the step from a preset to the
 * editor's choices and back, and the search among installed applications. An edit starts with
 * load() and ends with saveInto() on a preset, whose id, application identifier and name stay
 * untouched.
 */
#include "AppPresetEditing.h"

#include "model/ModelService.h"
#include "model/Models.h"

#include <QCoreApplication>
#include <QStringList>

namespace tovella {

QString summaryText(const AppPreset &preset, const ModelService &models)
{
    QStringList pieces;
    if (preset.action) {
        // A raw value without an enumerator adds no piece, so a preset can hold settings and still
        // be summed up as the default.
        if (const auto action = fromRawValue<TovellaAction>(*preset.action))
            pieces << displayName(*action);
    }
    if (preset.tone) {
        const auto tone = fromRawValue<WritingTone>(*preset.tone);
        if (tone && *tone != WritingTone::none)
            pieces << displayName(*tone);
    }
    if (preset.modelId) {
        if (const auto model = models.modelWithId(*preset.modelId))
            pieces << model->displayName;
    }
    if (pieces.isEmpty())
        return QCoreApplication::translate("tovella::PresetsTab", "Default settings");
    return pieces.join(QStringLiteral(" · "));
}

PresetChoices PresetChoices::load(const AppPreset &preset)
{
    PresetChoices choices;
    choices.modelId = preset.modelId.value_or(QString());
    if (preset.action)
        choices.action = *preset.action;
    if (preset.tone)
        choices.tone = *preset.tone;
    return choices;
}

void PresetChoices::saveInto(AppPreset &preset) const
{
    // An absent action or tone does not stay absent: after load() and saveInto() the preset holds
    // "rewrite" and "none" explicitly.
    preset.action = action;
    preset.tone = tone;
    preset.modelId = modelId.isEmpty() ? std::nullopt : std::optional<QString>(modelId);
}

QList<InstalledApp> filterInstalledApps(const QList<InstalledApp> &apps, const QString &searchText)
{
    if (searchText.isEmpty())
        return apps;
    QList<InstalledApp> found;
    for (const InstalledApp &app : apps)
        if (app.name.contains(searchText, Qt::CaseInsensitive))
            found << app;
    return found;
}

} // namespace tovella

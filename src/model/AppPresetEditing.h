#pragma once

#include "model/AppPreset.h"

#include <QList>
#include <QString>

namespace tovella {

class ModelService;

// One line on what a preset sets: the action's label, the tone's name unless
// it is "none", and the model's name while the catalogue holds it, joined by
// " · "; "Default settings" (translated) when none of them is known.
QString summaryText(const AppPreset &preset, const ModelService &models);

// The preset editor's three choices, kept as the raw texts the preset holds
// so that a value no menu offers survives an edit untouched.
struct PresetChoices
{
    // Empty: the default model.
    QString modelId;
    QString action = QStringLiteral("rewrite");
    QString tone = QStringLiteral("none");

    // The preset's values, with "rewrite", "none" and the default model
    // standing in for absent ones.
    static PresetChoices load(const AppPreset &preset);
    // Writes action and tone always, and the model only when one is chosen.
    void saveInto(AppPreset &preset) const;

    bool operator==(const PresetChoices &) const = default;
};

// The installed applications whose name contains the search text, ignoring
// letter case, in their order; all of them for an empty search. The text is
// taken as typed (not trimmed) and only names are searched.
QList<InstalledApp> filterInstalledApps(const QList<InstalledApp> &apps, const QString &searchText);

} // namespace tovella

#pragma once

#include "model/SavedChoices.h"

#include <QList>
#include <QObject>

#include <optional>

namespace tovella {

class AppPresetManager;
class DefaultsStore;
class ModelService;

// The popover's standing choices for rewrites while its main screen is open:
// seeded from the source application's preset or the remembered choices, each
// change the user makes remembered under the SavedChoices keys, and the
// request they make. The shared view model owns the one instance.
class PopoverChoicesModel : public QObject
{
    Q_OBJECT
public:
    // The catalogue tells whether the team brings its own keys and which
    // models it still offers; without one, no team keys and nothing repaired.
    explicit PopoverChoicesModel(ModelService *models, QObject *parent = nullptr);

    // Seeds the choices for a newly made main screen. Seeding remembers
    // nothing; the changes that follow are remembered in defaults.
    void seed(DefaultsStore *defaults, const AppPresetManager &presets,
        const std::optional<QString> &sourceAppBundleId);

    const PopoverChoices &choices() const { return m_choices; }

    // A change is remembered at once; choosing the current value again
    // changes and remembers nothing.
    void setAction(TovellaAction action);
    void setModel(const QString &model);
    void setTone(WritingTone tone);
    void setLanguage(TargetLanguage language);

    // Replaces a chosen model the catalogue no longer offers by the one it
    // would use, and remembers that.
    void keepModelOffered();

    // Which rows the options show for the chosen action.
    bool showsToneRow() const;
    bool showsLanguageRow() const;
    // A fast action without the team's own keys runs on the fixed model; the
    // chosen model is kept for the next action that uses it.
    bool showsFixedModel() const;

    // What a rewrite sends for the current choices.
    PopoverRequest request() const;

    // The model menu's sections, each in the catalogue's order: fast holds the
    // models without a tier or "standard", advanced the "premium" ones; a
    // model with any other tier is in neither.
    struct ModelGroups
    {
        QList<RemoteModel> fast;
        QList<RemoteModel> advanced;
    };
    static ModelGroups groupByTier(const QList<RemoteModel> &catalogue);

Q_SIGNALS:
    void changed();

private:
    bool byokEnabled() const;
    void remember(const char *key, const QString &value);

    ModelService *m_models;
    DefaultsStore *m_defaults = nullptr;
    PopoverChoices m_choices;
};

} // namespace tovella

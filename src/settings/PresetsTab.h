#pragma once

#include "model/AppPreset.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tovella {

class AppPicker;
class AppPresetManager;
class ModelService;
class PresetEditor;

// The Presets tab of the settings window: a row for each stored preset with
// its summary and buttons to edit and remove it, and "Add App Preset", which
// goes through the application picker into the preset editor. A new preset
// joins the list only when the editor saves it.
class PresetsTab : public QWidget
{
    Q_OBJECT
public:
    PresetsTab(AppPresetManager *presets, ModelService *models, QWidget *parent = nullptr);
    // Over the shared preset manager and model catalogue.
    explicit PresetsTab(QWidget *parent = nullptr);

    // Opens the application picker ("Add App Preset").
    void showAppPicker();
    // A new preset for the picked application, handed to the editor unsaved.
    void createPreset(const InstalledApp &app);
    // The editor on a copy of a stored preset.
    void editPreset(const AppPreset &preset);
    // Removes the preset at once and stores the shorter list.
    void deletePreset(const AppPreset &preset);

    // The picker and the editor while they are open.
    AppPicker *appPicker() const { return m_appPicker; }
    PresetEditor *presetEditor() const { return m_presetEditor; }
    // The preset last handed to the editor; kept after the editor closes.
    const std::optional<AppPreset> &editingPreset() const { return m_editingPreset; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuildRows();
    void retranslate();

    AppPresetManager *m_presets;
    ModelService *m_models;
    std::optional<AppPreset> m_editingPreset;
    QPointer<AppPicker> m_appPicker;
    QPointer<PresetEditor> m_presetEditor;

    QVBoxLayout *m_rows;
    QWidget *m_emptyState;
    QLabel *m_emptyTitle;
    QLabel *m_emptyText;
    QPushButton *m_add;
};

} // namespace tovella

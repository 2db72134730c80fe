#pragma once

#include "model/AppPreset.h"
#include "model/AppPresetEditing.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace tovella {

class AppPresetManager;
class ModelService;

// The sheet that sets a preset's action, tone and model. The choices stay in
// the sheet until "Save Preset", which writes them into the preset and stores
// it; "Cancel" and Escape leave everything as it was.
class PresetEditor : public QDialog
{
    Q_OBJECT
public:
    PresetEditor(
        const AppPreset &preset, ModelService *models, AppPresetManager *presets, QWidget *parent = nullptr);

    const AppPreset &preset() const { return m_preset; }
    const PresetChoices &choices() const { return m_choices; }

    // The choices of a menu entry; a value no menu offers may be kept.
    void setSelectedAction(const QString &action);
    void setSelectedTone(const QString &tone);
    void setSelectedModelId(const QString &modelId);

    // The menu's text and look for the chosen model.
    QString modelButtonText() const;
    bool modelButtonShowsPremium() const;
    QMenu *modelMenu() const { return m_modelMenu; }

    // Writes the choices into the preset, stores it and closes.
    void savePreset();

Q_SIGNALS:
    // The preset as the save wrote it, before it is stored.
    void presetChanged(const tovella::AppPreset &preset);

protected:
    void changeEvent(QEvent *event) override;

private:
    void loadPreset();
    void rebuildModelMenu();
    void refreshChoices();
    void retranslate();

    AppPreset m_preset;
    ModelService *m_models;
    AppPresetManager *m_presets;
    PresetChoices m_choices;

    QLabel *m_subtitle;
    QLabel *m_actionTitle;
    QLabel *m_toneTitle;
    QLabel *m_modelTitle;
    QComboBox *m_action;
    QComboBox *m_tone;
    QToolButton *m_modelButton;
    QMenu *m_modelMenu;
    QPushButton *m_cancel;
    QPushButton *m_save;
};

} // namespace tovella

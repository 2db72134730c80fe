#pragma once

#include <QWidget>

class QComboBox;

namespace tovella {

class DefaultsStore;
class FloatingPanelController;
class ModelService;

// The model menu under both panels: the catalogue in a "Fast" and an
// "Advanced" section. A choice lasts until the panel is shown again and is
// never remembered for the popover.
class PanelFooterView : public QWidget
{
    Q_OBJECT
public:
    PanelFooterView(FloatingPanelController *controller, ModelService *models, QWidget *parent = nullptr);

    QString currentModelId() const;
    void selectModel(const QString &modelId);
    QComboBox *menu() const { return m_menu; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    FloatingPanelController *m_controller;
    ModelService *m_models;
    QComboBox *m_menu;
};

} // namespace tovella

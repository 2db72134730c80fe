#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace tovella {

class FloatingPanelController;

// The context panel's toolbar: whether the captured text goes along, its
// length, and the tone of the requests.
class ContextModeToolbarView : public QWidget
{
    Q_OBJECT
public:
    explicit ContextModeToolbarView(FloatingPanelController *controller, QWidget *parent = nullptr);

    QCheckBox *contextSwitch() const { return m_switch; }
    QLabel *countLabel() const { return m_count; }
    QComboBox *toneMenu() const { return m_tone; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void retranslate();

    FloatingPanelController *m_controller;
    QCheckBox *m_switch;
    QLabel *m_count;
    QLabel *m_toneLabel;
    QComboBox *m_tone;
};

} // namespace tovella

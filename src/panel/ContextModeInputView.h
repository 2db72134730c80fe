#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace tovella {

class FloatingPanelController;

// What the user types in the context panel: the text to rewrite or the
// instruction. Hidden on the Suggest Reply tab.
class ContextModeInputView : public QWidget
{
    Q_OBJECT
public:
    explicit ContextModeInputView(FloatingPanelController *controller, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }

private:
    void refresh();

    FloatingPanelController *m_controller;
    QLabel *m_label;
    QPlainTextEdit *m_editor;
};

} // namespace tovella

#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace tovella {

class FloatingPanelController;

// The context-mode panel's window: a titled utility window that stays on top
// and shows the text captured from the focused window.
class ContextModePanelView : public QWidget
{
    Q_OBJECT
public:
    explicit ContextModePanelView(FloatingPanelController *controller);

    QString shownText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    FloatingPanelController *m_controller;
    QPlainTextEdit *m_context;
};

} // namespace tovella

#pragma once

#include <QWidget>

class QPlainTextEdit;
class QToolButton;

namespace tovella {

class FloatingPanelController;

// The floating panel's window: a frameless panel that stays on top and never
// takes the focus, so that the application the text came from stays active.
// It shows the panel's input text and a close button.
class FloatingPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingPanelView(FloatingPanelController *controller);

    QString shownText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    FloatingPanelController *m_controller;
    QPlainTextEdit *m_text;
    QToolButton *m_closeButton;
};

} // namespace tovella

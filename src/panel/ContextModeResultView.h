#pragma once

#include "PanelPresentation.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tovella {

class FloatingPanelController;

// The context panel's result area: progress, the streamed text, an error,
// the result with Replace, Copy (Back) and Retry, the reply suggestions, or
// the empty state of the selected tab.
class ContextModeResultView : public QWidget
{
    Q_OBJECT
public:
    explicit ContextModeResultView(FloatingPanelController *controller, QWidget *parent = nullptr);

    PanelPresentation::ContextResultState state() const { return m_state; }

private:
    void refresh();
    void build();
    QWidget *buildProgress(const QString &text);
    QWidget *buildRunning();
    QWidget *buildError();
    QWidget *buildResult();
    QWidget *buildSuggestions();
    QWidget *buildEmpty();

    FloatingPanelController *m_controller;
    QVBoxLayout *m_layout;
    PanelPresentation::ContextResultState m_state {};
    bool m_runningHasText = false;
    QPointer<QWidget> m_current;
    QPointer<QLabel> m_text;
};

} // namespace tovella

#pragma once

#include <QWidget>

namespace tovella {

class ContextModeInputView;
class ContextModeResultView;
class ContextModeTabBarView;
class ContextModeToolbarView;
class FloatingPanelController;
class PanelFooterView;

// The context-mode panel's window: a titled utility window that stays on top
// and takes the keyboard, holding the toolbar, the input, the tabs, the
// result area and the model menu. Closing it leaves context mode.
class ContextModePanelView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 500;
    static constexpr int maximumScrollHeight = 250;

    explicit ContextModePanelView(FloatingPanelController *controller);

    // Puts the keyboard in the editor, unless the Suggest Reply tab hides it.
    void focusInput();

    ContextModeToolbarView *toolbar() const { return m_toolbar; }
    ContextModeInputView *input() const { return m_input; }
    ContextModeTabBarView *tabBar() const { return m_tabBar; }
    ContextModeResultView *resultView() const { return m_result; }
    PanelFooterView *footer() const { return m_footer; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void retranslate();

    FloatingPanelController *m_controller;
    ContextModeToolbarView *m_toolbar;
    ContextModeInputView *m_input;
    QWidget *m_inputDivider;
    ContextModeTabBarView *m_tabBar;
    ContextModeResultView *m_result;
    PanelFooterView *m_footer;
};

} // namespace tovella

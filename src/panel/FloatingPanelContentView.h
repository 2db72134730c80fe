#pragma once

#include "FloatingPanelController.h"

#include <QPointer>
#include <QWidget>

namespace tovella {

class FittingScrollArea;
class MoreActionsView;
class PanelFooterView;
class ResultView;
class TabBarView;

// The rewrite panel's content: the tab bar, the view the selected tab calls
// for (the hint and preview, a result, or the further actions) and the model
// menu.
class FloatingPanelContentView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;
    static constexpr int maximumScrollHeight = 400;

    explicit FloatingPanelContentView(FloatingPanelController *controller, QWidget *parent = nullptr);

    void handleTabSelected(FloatingPanelTab tab);

    TabBarView *tabBar() const { return m_tabBar; }
    QWidget *content() const { return m_content; }
    PanelFooterView *footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Shown { none, prompt, result, more };
    void showContent();

    FloatingPanelController *m_controller;
    TabBarView *m_tabBar;
    FittingScrollArea *m_scroll;
    PanelFooterView *m_footer;
    Shown m_shown = Shown::none;
    QPointer<QWidget> m_content;
};

} // namespace tovella

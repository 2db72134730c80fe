#pragma once

#include "ContextModeTab.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace tovella {

class FloatingPanelController;

// The context panel's tabs; Suggest Reply only while the context goes along.
class ContextModeTabBarView : public QWidget
{
    Q_OBJECT
public:
    explicit ContextModeTabBarView(FloatingPanelController *controller, QWidget *parent = nullptr);

    static QString title(ContextModeTab tab);
    static QString symbolName(ContextModeTab tab);
    QPushButton *button(ContextModeTab tab) const;
    // Selecting a tab, also the one already selected: clears the result area
    // and starts the tab's request when it can run.
    void select(ContextModeTab tab);

private:
    void refresh();

    FloatingPanelController *m_controller;
    QList<QPushButton *> m_buttons;
};

} // namespace tovella

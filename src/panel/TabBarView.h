#pragma once

#include "FloatingPanelController.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace tovella {

// The rewrite panel's four tabs. A click selects the tab, then reports it.
class TabBarView : public QWidget
{
    Q_OBJECT
public:
    explicit TabBarView(FloatingPanelController *controller, QWidget *parent = nullptr);

    static QString title(FloatingPanelTab tab);
    QPushButton *button(FloatingPanelTab tab) const;

Q_SIGNALS:
    void tabSelected(tovella::FloatingPanelTab tab);

private:
    void refresh();

    FloatingPanelController *m_controller;
    QList<QPushButton *> m_buttons;
};

} // namespace tovella

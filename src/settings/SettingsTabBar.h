#pragma once

#include "settings/SettingsTab.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace tovella {

// One tab of the bar: its title over a 2-point underline that spans its whole
// share of the bar. It never takes the keyboard focus; the bar's owner offers
// keyboard shortcuts instead.
class SettingsTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    SettingsTabButton(SettingsTab tab, QWidget *parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    bool isSelected() const { return m_selected; }
    // Moves the highlight: at once, or eased in and out over 0.15 s.
    void setSelected(bool selected, bool animated);
    // How far the highlight has come in, from 0 (plain) to 1 (selected).
    qreal highlight() const { return m_highlight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SettingsTab m_tab;
    bool m_selected = false;
    qreal m_highlight = 0;
    QVariantAnimation *m_animation;
};

// The row of the six tabs, dividing the window's width equally between them.
class SettingsTabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int animationMs = 150;

    explicit SettingsTabBar(QWidget *parent = nullptr);

    SettingsTab selectedTab() const { return m_selected; }
    void setSelectedTab(SettingsTab tab, bool animated = false);
    QList<SettingsTabButton *> buttons() const { return m_buttons; }
    QSize sizeHint() const override;

Q_SIGNALS:
    // A click chose the tab (not sent for setSelectedTab).
    void tabClicked(tovella::SettingsTab tab);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SettingsTab m_selected = SettingsTab::general;
    QList<SettingsTabButton *> m_buttons;
};

} // namespace tovella

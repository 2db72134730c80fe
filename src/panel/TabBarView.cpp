/*
 * Builds a row of equally styled buttons, one for each tab, and keeps their look in step with the
 * controller's selected tab. A click sets the tab on the controller and then emits tabSelected;
 * the highlight is redrawn by refresh when the controller reports the change, so a selection made
 * elsewhere shows too.
 */
#include "TabBarView.h"

#include "ui/PanelStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tovella {

namespace {

// The order is both the order on screen and the index into m_buttons. Lookups use int(tab), so the
// enumerators must have the values 0 to 3 in this same order.
constexpr FloatingPanelTab tabs[] = {FloatingPanelTab::fixGrammar, FloatingPanelTab::rewrite,
    FloatingPanelTab::prompt, FloatingPanelTab::more};

} // namespace

QString TabBarView::title(FloatingPanelTab tab)
{
    switch (tab) {
    case FloatingPanelTab::fixGrammar:
        return QStringLiteral("Fix Grammar");
    case FloatingPanelTab::rewrite:
        return QStringLiteral("Tovella");
    case FloatingPanelTab::prompt:
        return QStringLiteral("Prompt");
    case FloatingPanelTab::more:
        return QStringLiteral("More");
    }
    return {};
}

TabBarView::TabBarView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    for (FloatingPanelTab tab : tabs) {
        auto *b = new QPushButton(title(tab), this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QPushButton::clicked, this, [this, tab] {
            // Set before the signal, so that a receiver of tabSelected asking the controller finds
            // the new tab.
            m_controller->setSelectedTab(tab);
            Q_EMIT tabSelected(tab);
        });
        row->addWidget(b);
        m_buttons.append(b);
    }
    connect(m_controller, &FloatingPanelController::selectedTabChanged, this, &TabBarView::refresh);
    // Must follow the loop, as refresh indexes m_buttons for each tab.
    refresh();
}

QPushButton *TabBarView::button(FloatingPanelTab tab) const
{
    // value gives null for an index outside the list instead of failing.
    return m_buttons.value(int(tab));
}

void TabBarView::refresh()
{
    QColor selectedBack = PanelStyle::accent();
    selectedBack.setAlphaF(0.15);
    QColor hoverBack = PanelStyle::primaryText();
    hoverBack.setAlphaF(0.05);
    for (FloatingPanelTab tab : tabs) {
        QPushButton *b = m_buttons[int(tab)];
        const bool selected = m_controller->selectedTab() == tab;
        b->setFont(PanelStyle::font(12, selected ? QFont::DemiBold : QFont::Normal));
        b->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 6px;"
                           " padding: 8px 0px; }"
                           "QPushButton:hover { background: %3; }")
                .arg(PanelStyle::rgba(selected ? PanelStyle::accent() : PanelStyle::primaryText()),
                    selected ? PanelStyle::rgba(selectedBack) : QStringLiteral("transparent"),
                    PanelStyle::rgba(selected ? selectedBack : hoverBack)));
    }
}

} // namespace tovella

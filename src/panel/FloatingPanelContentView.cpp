/*
 * Builds a fixed-width column of tab bar, scroll area and footer, and swaps the widget inside the
 * scroll area as the controller's state changes. A chosen tab is turned into a controller action,
 * while the swap follows the controller's selectedTabChanged and selectedTextChanged signals. The
 * kind of view last built is remembered, so moving between tabs that share a view keeps the
 * widget.
 */
#include "FloatingPanelContentView.h"

#include "FittingScrollArea.h"
#include "InitialPromptView.h"
#include "MoreActionsView.h"
#include "PanelFooterView.h"
#include "ResultView.h"
#include "TabBarView.h"
#include "ui/Divider.h"
#include "ui/PanelStyle.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tovella {

FloatingPanelContentView::FloatingPanelContentView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_tabBar(new TabBarView(controller, this))
    , m_scroll(new FittingScrollArea(maximumScrollHeight, this))
    , m_footer(new PanelFooterView(controller, controller->services().models, this))
{
    setFixedWidth(contentWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tabBar);
    column->addWidget(divider(this));
    column->addWidget(m_scroll);
    column->addWidget(divider(this));
    column->addWidget(m_footer);
    connect(m_tabBar, &TabBarView::tabSelected, this, &FloatingPanelContentView::handleTabSelected);
    connect(m_controller, &FloatingPanelController::selectedTabChanged, this,
        &FloatingPanelContentView::showContent);
    connect(m_controller, &FloatingPanelController::selectedTextChanged, this, [this] {
        // InitialPromptView is handed the text, not the controller, so a new selection needs a new
        // view; resetting m_shown gets past the early return in showContent.
        if (m_shown == Shown::prompt)
            m_shown = Shown::none; // the preview shows the new selection
        showContent();
    });
    showContent();
}

void FloatingPanelContentView::handleTabSelected(FloatingPanelTab tab)
{
    // The More tab starts no request, so the previous answer and error have to be cleared here.
    m_controller->setResult(QString());
    m_controller->setErrorMessage(std::nullopt);
    switch (tab) {
    case FloatingPanelTab::fixGrammar:
        m_controller->performAction(FloatingPanelAction::Kind::fixGrammar);
        break;
    case FloatingPanelTab::rewrite:
        m_controller->performAction(FloatingPanelAction::Kind::improve);
        break;
    case FloatingPanelTab::prompt:
        m_controller->performAction(FloatingPanelAction::prompt(m_controller->selectedText()));
        break;
    case FloatingPanelTab::more:
        break;
    }
}

void FloatingPanelContentView::showContent()
{
    const auto tab = m_controller->selectedTab();
    // Shown::prompt means that no tab is chosen; FloatingPanelTab::prompt shows the result, as do
    // fixGrammar and rewrite.
    const Shown wanted = !tab ? Shown::prompt : tab == FloatingPanelTab::more ? Shown::more : Shown::result;
    // m_content turns null if its widget is deleted, and the view is then rebuilt even for the
    // same kind.
    if (wanted == m_shown && m_content)
        return;
    m_shown = wanted;
    switch (wanted) {
    case Shown::prompt:
        m_content = new InitialPromptView(m_controller->selectedText());
        break;
    case Shown::more:
        m_content = new MoreActionsView(m_controller);
        break;
    default:
        m_content = new ResultView(m_controller);
        break;
    }
    m_scroll->setContent(m_content, 16);
}

void FloatingPanelContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset keeps the one-pixel border inside the widget: at width 400 the path
    // runs from 0.5 to 399.5 and the stroke covers 0 to 400.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, PanelStyle::windowBackground());
    painter.setPen(QColor(0, 0, 0, 50));
    painter.drawPath(shape);
}

} // namespace tovella

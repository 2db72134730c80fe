/*
 * Builds the context-mode window as one fixed column: toolbar, input, tabs, scrolling result area
 * and footer, with dividers between them. The child views share one controller and don't call each
 * other; the window itself only reacts to tab changes, language changes, moves, resizes and
 * closing. Its size is never set directly but follows from the children's size hints, so a longer
 * result makes the window taller until the scroll area reaches its maximum.
 */
#include "ContextModePanelView.h"

#include "ContextModeInputView.h"
#include "ContextModeResultView.h"
#include "ContextModeTabBarView.h"
#include "ContextModeToolbarView.h"
#include "FittingScrollArea.h"
#include "FloatingPanelController.h"
#include "PanelFooterView.h"
#include "ui/Divider.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tovella {

// The window has no parent widget, so no Qt parent deletes it, and the controller is kept as a
// plain pointer that must outlive it. The result view is also created without a parent and gets
// one when it is put into the scroll area.
ContextModePanelView::ContextModePanelView(FloatingPanelController *controller)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_controller(controller)
    , m_toolbar(new ContextModeToolbarView(controller, this))
    , m_input(new ContextModeInputView(controller, this))
    , m_inputDivider(divider(this))
    , m_tabBar(new ContextModeTabBarView(controller, this))
    , m_result(new ContextModeResultView(controller))
    , m_footer(new PanelFooterView(controller, controller->services().models, this))
{
    setObjectName(QStringLiteral("contextModePanel"));
    setAutoFillBackground(true);
    auto *scroll = new FittingScrollArea(maximumScrollHeight, this);
    scroll->setContent(m_result, 16);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ties the window to the layout's size hint: it grows and shrinks with the content, and the
    // user can't resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_toolbar->setFixedWidth(panelWidth);
    column->addWidget(m_toolbar);
    column->addWidget(divider(this));
    column->addWidget(m_input);
    column->addWidget(m_inputDivider);
    column->addWidget(m_tabBar);
    column->addWidget(divider(this));
    column->addWidget(scroll);
    column->addWidget(divider(this));
    column->addWidget(m_footer);
    // The input disappears on the Suggest Reply tab. Its divider must go too, or two lines would
    // lie on top of each other between toolbar and tabs.
    connect(m_controller, &FloatingPanelController::contextModeTabChanged, this, [this] {
        m_inputDivider->setVisible(m_controller->contextModeTab() != ContextModeTab::suggestReply);
    });
    retranslate();
}

void ContextModePanelView::focusInput()
{
    if (m_controller->contextModeTab() == ContextModeTab::suggestReply)
        return;
    m_input->editor()->setFocus(Qt::OtherFocusReason);
}

bool ContextModePanelView::event(QEvent *event)
{
    // The base class handles the event first, so the new geometry is in effect before the window
    // is pushed back on the screen. Its answer is returned unchanged.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
        retranslate();
        break;
    case QEvent::Resize:
    case QEvent::Move:
        // The window manager's frame arrives after the first show: the
        // whole frame must stay on the screen.
        if (isVisible())
            FloatingPanelController::keepOnScreen(this);
        break;
    default:
        break;
    }
    return handled;
}

void ContextModePanelView::closeEvent(QCloseEvent *event)
{
    // The close button leaves context mode as an outside click does, so no
    // later click is spent on a window that is gone.
    event->ignore();
    // Qt leaves the window open once the event is ignored, so hiding it rests on this call.
    m_controller->hideContextModePanel();
}

void ContextModePanelView::retranslate()
{
    setWindowTitle(tr("Context Mode"));
}

} // namespace tovella

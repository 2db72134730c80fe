/*
 * Shows the tabs as a row of flat buttons and starts the work that belongs to a chosen tab. A
 * click goes through select, which resets the controller's result data and then begins a request
 * if there is something to run. The look isn't changed there: the controller's signals call
 * refresh, which restyles the buttons, so a tab changed from elsewhere shows up the same way.
 */
#include "ContextModeTabBarView.h"

#include "FloatingPanelController.h"
#include "ui/PanelStyle.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tovella {

QString ContextModeTabBarView::title(ContextModeTab tab)
{
    switch (tab) {
    case ContextModeTab::rewrite:
        return QStringLiteral("Rewrite");
    case ContextModeTab::prompt:
        return QStringLiteral("Prompt");
    case ContextModeTab::suggestReply:
        return QStringLiteral("Suggest Reply");
    }
    return {};
}

QString ContextModeTabBarView::symbolName(ContextModeTab tab)
{
    switch (tab) {
    case ContextModeTab::rewrite:
        return QStringLiteral("wand.and.stars");
    case ContextModeTab::prompt:
        return QStringLiteral("text.bubble");
    case ContextModeTab::suggestReply:
        return QStringLiteral("arrowshape.turn.up.left.fill");
    }
    return {};
}

ContextModeTabBarView::ContextModeTabBarView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    // Buttons are appended in the order of allContextModeTabs, while button and refresh look them
    // up by the enum's number. Both orders must stay the same: rewrite is 0, prompt 1 and
    // suggestReply 2.
    for (ContextModeTab tab : allContextModeTabs) {
        auto *b = new QPushButton(title(tab), this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QPushButton::clicked, this, [this, tab] { select(tab); });
        row->addWidget(b);
        m_buttons.append(b);
    }
    connect(
        m_controller, &FloatingPanelController::contextModeTabChanged, this, &ContextModeTabBarView::refresh);
    connect(
        m_controller, &FloatingPanelController::contextEnabledChanged, this, &ContextModeTabBarView::refresh);
    refresh();
}

// Gives null instead of failing when the number is outside the list.
QPushButton *ContextModeTabBarView::button(ContextModeTab tab) const
{
    return m_buttons.value(int(tab));
}

// The old result, error, suggestions and selection are cleared before the new request starts, as
// clearing afterwards could wipe what it has already reported. With "hi" in the input, choosing
// Rewrite runs at once; with an empty input it only leaves a cleared result area. Suggest Reply
// needs no input and always fetches.
void ContextModeTabBarView::select(ContextModeTab tab)
{
    m_controller->setContextModeTab(tab);
    m_controller->setResult(QString());
    m_controller->setErrorMessage(std::nullopt);
    m_controller->setReplySuggestions({});
    m_controller->setSelectedSuggestion(std::nullopt);
    if (tab == ContextModeTab::suggestReply)
        m_controller->fetchReplySuggestions();
    else if (!m_controller->contextModeInput().isEmpty())
        m_controller->runContextMode();
}

void ContextModeTabBarView::refresh()
{
    QColor selectedBack = PanelStyle::accent();
    selectedBack.setAlphaF(0.15);
    QColor hoverBack = PanelStyle::primaryText();
    hoverBack.setAlphaF(0.05);
    for (ContextModeTab tab : allContextModeTabs) {
        QPushButton *b = m_buttons[int(tab)];
        const bool selected = m_controller->contextModeTab() == tab;
        const QColor color = selected ? PanelStyle::accent() : PanelStyle::primaryText();
        // Suggest Reply is offered only while the context is enabled, which is why
        // contextEnabledChanged also leads here.
        b->setVisible(tab != ContextModeTab::suggestReply || m_controller->contextEnabled());
        b->setIcon(PanelStyle::symbolIcon(symbolName(tab), 11, color));
        b->setFont(PanelStyle::font(12, selected ? QFont::DemiBold : QFont::Normal));
        // A selected tab gets the same tint at rest and on hover, so it doesn't react to the
        // mouse; the others go from transparent to a faint tint.
        b->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 6px;"
                           " padding: 8px 0px; }"
                           "QPushButton:hover { background: %3; }")
                .arg(PanelStyle::rgba(color),
                    selected ? PanelStyle::rgba(selectedBack) : QStringLiteral("transparent"),
                    PanelStyle::rgba(selected ? selectedBack : hoverBack)));
    }
}

} // namespace tovella

/*
 * Shows a labelled text box whose content is kept equal to the controller's context input in both
 * directions. Typing goes to the controller, and a change there comes back to the editor only if
 * the texts differ. The controller's current tab decides the wording and whether the view is
 * visible at all.
 */
#include "ContextModeInputView.h"

#include "FloatingPanelController.h"
#include "ui/PanelStyle.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tovella {

ContextModeInputView::ContextModeInputView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_label(PanelStyle::label(QString(), 11, QFont::Normal, PanelStyle::secondaryText(), this))
    , m_editor(new QPlainTextEdit(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    column->addWidget(m_label);
    // The style sheet below selects the editor by this name, so the two must change together.
    m_editor->setObjectName(QStringLiteral("contextInput"));
    m_editor->setFont(PanelStyle::font(13));
    // The style sheet's padding of 8 above and 8 below takes up the added 16, leaving 70 for the
    // text.
    m_editor->setFixedHeight(70 + 16);
    // The Tab key moves the focus on instead of typing a tab.
    m_editor->setTabChangesFocus(true);
    m_editor->setStyleSheet(QStringLiteral("#contextInput { background: %1; border: none; border-radius: 8px;"
                                           " padding: 8px; }")
                                .arg(PanelStyle::rgba(PanelStyle::controlBackground())));
    column->addWidget(m_editor);

    connect(m_editor, &QPlainTextEdit::textChanged, this,
        [this] { m_controller->setContextModeInput(m_editor->toPlainText()); });
    connect(m_controller, &FloatingPanelController::contextModeInputChanged, this, [this] {
        // Without this test each keystroke could come back as setPlainText(), which moves the
        // cursor to the start and clears the undo history.
        if (m_editor->toPlainText() != m_controller->contextModeInput())
            m_editor->setPlainText(m_controller->contextModeInput());
    });
    connect(
        m_controller, &FloatingPanelController::contextModeTabChanged, this, &ContextModeInputView::refresh);
    refresh();
}

void ContextModeInputView::refresh()
{
    const bool prompt = m_controller->contextModeTab() == ContextModeTab::prompt;
    // Tabs other than the prompt tab get the rewrite wording, including the one for which the view
    // is hidden. The typed text is left alone when the tab changes.
    setVisible(m_controller->contextModeTab() != ContextModeTab::suggestReply);
    m_label->setText(
        prompt ? QStringLiteral("Enter your instruction:") : QStringLiteral("Enter text to rewrite:"));
    m_editor->setPlaceholderText(prompt
            ? QStringLiteral("e.g., Summarize this, Write a response, Extract key points...")
            : QStringLiteral("Type or paste text to rewrite with context awareness..."));
}

} // namespace tovella

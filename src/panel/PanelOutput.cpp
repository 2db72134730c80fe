#include "PanelOutput.h"

#include "FloatingPanelController.h"
#include "model/TextOutput.h"

#include <QLoggingCategory>

namespace tovella {

Q_DECLARE_LOGGING_CATEGORY(lcPanel)

PanelOutput::PanelOutput(TextOutput *output, QObject *parent)
    : QObject(parent)
    , m_output(output)
{ }

void PanelOutput::copy(const QString &text)
{
    if (m_output)
        m_output->setText(text);
}

void PanelOutput::replaceSelection(const QString &text)
{
    if (m_output)
        m_output->pasteText(text, FloatingPanelController::pasteDelayMs);
}

void PanelOutput::insertBelowSelection(const QString &text)
{
    // Each key follows the one before it after a short gap, so the target
    // application has handled the cursor move before the paste.
    if (m_output)
        m_output->pasteText(text, FloatingPanelController::pasteDelayMs,
            {TextOutput::Placement::insertBelow, 0, 0, FloatingPanelController::insertKeyGapMs});
}

void PanelOutput::replaceInApplication(const QString &text, const std::optional<FrontmostApplication> &app)
{
    if (!m_output)
        return;
    // The context panel took the focus: the remembered window is brought back
    // first, and nothing is pasted when it is gone.
    m_output->pasteIntoSource(text, app,
        {FloatingPanelController::activateDelayMs, FloatingPanelController::contextPasteDelayMs}, this,
        [app](bool pasted) {
            const QString name = app && !app->name.isEmpty() ? app->name : QStringLiteral("unknown app");
            if (pasted)
                qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Pasted result to" << name;
            else
                qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: The window of" << name
                                           << "is gone; the result stays on the clipboard";
        });
}

} // namespace tovella

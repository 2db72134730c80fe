#include "ContextModePanelView.h"

#include "FloatingPanelController.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tovella {

ContextModePanelView::ContextModePanelView(FloatingPanelController *controller)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("contextModePanel"));
    resize(FloatingPanelController::contextPanelSize.toSize());

    // Text of another application's window: plain text only.
    m_context = new QPlainTextEdit(this);
    m_context->setReadOnly(true);
    m_context->setPlainText(m_controller->contextText());
    connect(m_controller, &FloatingPanelController::contextTextChanged, this,
        [this] { m_context->setPlainText(m_controller->contextText()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_context);

    retranslate();
}

QString ContextModePanelView::shownText() const
{
    return m_context->toPlainText();
}

void ContextModePanelView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ContextModePanelView::retranslate()
{
    setWindowTitle(tr("Context Mode"));
}

} // namespace tovella

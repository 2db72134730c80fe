/*
 * Builds the hint row and, below it, a faded preview of the selected text. The preview is a static
 * function that needs no instance, so other views can use it on its own.
 */
#include "InitialPromptView.h"

#include "ui/PanelStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tovella {

QLabel *InitialPromptView::selectionPreview(const QString &selectedText, QWidget *parent)
{
    QColor color = PanelStyle::secondaryText();
    // Scales the alpha the colour already has, so a translucent text colour becomes fainter still.
    color.setAlphaF(color.alphaF() * 0.8);
    QLabel *preview = PanelStyle::label(selectedText, 12, QFont::Normal, color, parent);
    preview->setObjectName(QStringLiteral("selectionPreview"));
    preview->setWordWrap(true);
    preview->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    preview->setStyleSheet(
        QStringLiteral("#selectionPreview { color: %1; background: %2; border-radius: 6px;"
                       " padding: 10px; }")
            .arg(PanelStyle::rgba(color), PanelStyle::rgba(PanelStyle::controlBackground())));
    // At most three lines; the actions still send the whole selection.
    const int lineHeight = QFontMetrics(preview->font()).lineSpacing();
    // The 20 is the style sheet's 10 pixels of padding above and below: with a line spacing of 15
    // the limit is 65. Text beyond it is cut off at the bottom, since the label is aligned to the
    // top.
    preview->setMaximumHeight(3 * lineHeight + 20);
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    return preview;
}

InitialPromptView::InitialPromptView(const QString &selectedText, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(
        PanelStyle::symbolLabel(QStringLiteral("hand.tap"), 20, PanelStyle::secondaryText(), this));
    m_hint = PanelStyle::label(
        tr("Select an action above"), 13, QFont::Medium, PanelStyle::secondaryText(), this);
    row->addWidget(m_hint);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(selectionPreview(selectedText, this));
}

void InitialPromptView::changeEvent(QEvent *event)
{
    // The hint was translated when it was set, so a language switch has to fetch it again.
    if (event->type() == QEvent::LanguageChange)
        m_hint->setText(tr("Select an action above"));
    QWidget::changeEvent(event);
}

} // namespace tovella

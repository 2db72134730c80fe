#pragma once

// The small pieces the team management screen's files build from.

#include "ui/Divider.h"
#include "ui/PanelStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QVBoxLayout>

namespace tovella::teamview {

using ScreenStyle::TextStyle;

// A rounded panel on the control background colour.
inline QFrame *card(int radius, QWidget *parent = nullptr)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: %1; border-radius: %2px; }")
                             .arg(PanelStyle::rgba(PanelStyle::controlBackground()))
                             .arg(radius));
    return frame;
}

inline QLabel *text(
    TextStyle style, const QString &content, bool secondary = false, QWidget *parent = nullptr)
{
    QLabel *label = ScreenStyle::label(style, parent, secondary);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(content);
    return label;
}

inline QLabel *centredText(TextStyle style, bool secondary)
{
    QLabel *label = ScreenStyle::label(style, nullptr, secondary);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A divider inset 16 points on both sides.
inline QWidget *insetDivider()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(divider(holder, Divider::gray));
    return holder;
}

// A centred column filling the page: used by the empty, failed and loading states.
inline QWidget *centredPage(const QList<QWidget *> &items, int spacing)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 60);
    column->setSpacing(spacing);
    column->addStretch(1);
    // Texts take the full width and wrap inside it; buttons keep their own width.
    for (QWidget *item : items)
        column->addWidget(item, 0, qobject_cast<QLabel *>(item) ? Qt::Alignment() : Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

} // namespace tovella::teamview

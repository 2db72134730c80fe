#pragma once

// The small pieces the provider-key sheet's files build from.

#include "teams/BYOKLimitText.h"
#include "teams/BYOKSettingsView.h"
#include "ui/BusyIndicator.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace tovella::byok {

inline constexpr std::array<BYOKSettingsView::LimitRow, 4> limitRows {BYOKSettingsView::LimitRow::maxWords,
    BYOKSettingsView::LimitRow::rate, BYOKSettingsView::LimitRow::actions,
    BYOKSettingsView::LimitRow::context};

// A rounded box in the control background colour.
inline QFrame *box(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("box"));
    frame->setStyleSheet(QStringLiteral("QFrame#box { background: palette(base); border-radius: 8px; }"));
    return frame;
}

inline QLabel *symbolLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

inline void setSymbol(QLabel *label, const QString &name, int size, const QColor &tint)
{
    label->setPixmap(glyphSymbol(name, size, tint, label->devicePixelRatioF()));
    label->setProperty("symbol", name);
}

inline void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A small button whose label gives way to a spinner while busy.
inline QPushButton *smallButton(QWidget *parent, BusyIndicator **spinner = nullptr)
{
    auto *button = new QPushButton(parent);
    button->setFont(ScreenStyle::font(ScreenStyle::TextStyle::caption));
    if (spinner) {
        auto *layout = new QHBoxLayout(button);
        layout->setContentsMargins(0, 0, 0, 0);
        *spinner = new BusyIndicator(button, 12);
        layout->addWidget(*spinner, 0, Qt::AlignCenter);
        (*spinner)->hide();
    }
    return button;
}

inline void showBusy(QPushButton *button, BusyIndicator *spinner, bool busy, const QString &title)
{
    const QSize size = button->sizeHint();
    button->setText(busy ? QString() : title);
    if (busy)
        button->setMinimumSize(size);
    spinner->setVisible(busy);
}

} // namespace tovella::byok

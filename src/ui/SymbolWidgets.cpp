#include "SymbolWidgets.h"

#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace tovella {

namespace {

qreal ratioOf(const QWidget *widget)
{
    return widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
}

} // namespace

QLabel *symbolLabel(const QString &name, int size, const QColor &tint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(glyphSymbol(name, size, tint, ratioOf(parent)));
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("symbol", name);
    return label;
}

QToolButton *symbolButton(const QString &name, int size, const QColor &tint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    // The transparent border keeps the button's size when the ring shows.
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 0;"
                       " background: transparent; }"
                       "QToolButton:focus { border-color: %1; }")
            .arg(PanelStyle::rgba(PanelStyle::accent())));
    setButtonSymbol(button, name, size, tint);
    return button;
}

void setButtonSymbol(QToolButton *button, const QString &name, int size, const QColor &tint)
{
    button->setIcon(QIcon(glyphSymbol(name, size, tint, ratioOf(button))));
    button->setIconSize(QSize(size, size));
    button->setProperty("symbol", name);
}

QToolButton *trashButton(int size, QWidget *parent)
{
    return symbolButton(QStringLiteral("trash"), size, GlassStyle::red(), parent);
}

} // namespace tovella

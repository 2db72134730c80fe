/*
 * Puts named symbols on labels and tool buttons, rendering each through glyphSymbol at the pixel
 * ratio of the widget concerned. symbolButton also attaches a FocusRing, which turns focus events
 * into a "focusRing" property that the button's style sheet reads to colour its border. The
 * pictures are pixmaps made at call time, so a new tint or ratio on a button takes another call to
 * setButtonSymbol.
 */
#include "SymbolWidgets.h"

#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace tovella {

namespace {

qreal ratioOf(const QWidget *widget)
{
    // Without a widget there is no screen to go by, so the application-wide ratio is used.
    return widget ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
}

// Rings a symbol button while the keyboard brought the focus to it, not
// while a window gave it the focus on opening.
class FocusRing : public QObject
{
public:
    using QObject::QObject;

    // Focus gained by Tab, Shift+Tab or a shortcut sets the ring; any other reason, and every loss
    // of focus, clears it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            const bool ring = event->type() == QEvent::FocusIn
                && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                    || reason == Qt::ShortcutFocusReason);
            auto *button = static_cast<QWidget *>(watched);
            if (button->property("focusRing").toBool() != ring) {
                button->setProperty("focusRing", ring);
                // Style sheet rules that select on a property are not re-evaluated when it
                // changes, so the button is polished afresh.
                button->style()->unpolish(button);
                button->style()->polish(button);
            }
        }
        // The event goes on to the button, which still does its own focus handling.
        return false;
    }
};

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
                       "QToolButton[focusRing=\"true\"] { border-color: %1; }")
            .arg(PanelStyle::rgba(PanelStyle::accent())));
    // The button is the filter's parent and deletes it.
    button->installEventFilter(new FocusRing(button));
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

#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace tovella {

// A label showing the named symbol at size points in the tint.
QLabel *symbolLabel(const QString &name, int size, const QColor &tint, QWidget *parent = nullptr);

// A borderless button showing the named symbol at size points in the tint.
// Tab reaches it, and it draws a ring round itself while the keyboard gave
// it the focus; a click leaves the focus where it was, so typing goes on.
QToolButton *symbolButton(const QString &name, int size, const QColor &tint, QWidget *parent = nullptr);
// Shows another symbol or tint on a symbol button.
void setButtonSymbol(QToolButton *button, const QString &name, int size, const QColor &tint);

// The symbol button that removes one entry of a list: "trash" in the
// destructive red. The caller names it after the entry it removes.
QToolButton *trashButton(int size, QWidget *parent = nullptr);

} // namespace tovella

#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tovella {

// The panels' shared look: colours, fonts, the symbols they draw and the few
// kinds of label and button they are built from.
namespace PanelStyle {

// Result captions, the no-change mark and inserted words.
QColor teal();
// Deleted words.
QColor red();
// The context switch.
QColor purple();
QColor orange();
QColor accent();
QColor secondaryText();
QColor primaryText();
QColor controlBackground();
QColor windowBackground();

QFont font(qreal pointSize, QFont::Weight weight = QFont::Normal);

// A named symbol drawn at size points in the colour; the one place symbol
// names become pictures. An unknown name draws nothing.
QPixmap symbol(const QString &name, int size, const QColor &color);
QIcon symbolIcon(const QString &name, int size, const QColor &color);

// A label for text from outside: always plain text.
QLabel *label(const QString &text, qreal pointSize, QFont::Weight weight, const QColor &color,
    QWidget *parent = nullptr);
QLabel *symbolLabel(const QString &name, int size, const QColor &color, QWidget *parent = nullptr);

// A flat button with a symbol and a title, drawn on a rounded background
// (none when background is invalid); it never takes the keyboard focus.
QPushButton *button(const QString &symbolName, int symbolSize, const QString &title, qreal pointSize,
    QFont::Weight weight, const QColor &foreground, const QColor &background, int padX, int padY,
    QWidget *parent = nullptr);

QString rgba(const QColor &color);

} // namespace PanelStyle

} // namespace tovella

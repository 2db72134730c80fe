#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QTimer;

namespace tovella {

// The look shared by the popover's screens: text styles, the large action
// button, the outlined text field, link buttons and the red error line.
namespace ScreenStyle {

enum class TextStyle { title, title2, headline, subheadline, body, caption, caption2 };

QFont font(TextStyle style, const QFont &base = QFont());
QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal);
QColor accentColor();
QColor secondaryColor();
QColor errorColor();

// A label in a text style; secondary draws it in the secondary colour. Text
// set on it is shown as plain text.
QLabel *label(TextStyle style, QWidget *parent, bool secondary = false);
// The red caption line under a screen's main button, hidden while empty.
QLabel *errorLabel(QWidget *parent);
// Shows text on an error label, or hides it when there is none.
void showError(QLabel *label, const std::optional<QString> &text);
// A tool tip that shows text from outside literally: tool tips take anything
// that looks like markup for rich text.
QString plainToolTip(const QString &text);
// A borderless button drawn as a link in the accent colour (or secondary).
QPushButton *linkButton(
    QWidget *parent, TextStyle style = TextStyle::caption, bool medium = true, bool secondary = false);

// A small button in the accent colour with light text: the one button a
// window or sheet offers to finish with ("Done").
QPushButton *prominentButton(QWidget *parent);

} // namespace ScreenStyle

// The large full-width button: 50 points high, rounded, white text on the
// accent colour while its form is valid and gray otherwise. While busy it
// shows a spinner in place of its title and cannot be pressed.
class ActionButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ActionButton(QWidget *parent = nullptr);
    // Valid draws the accent colour; the button is enabled when valid and not busy.
    void setValid(bool valid);
    void setBusy(bool busy);
    bool isValid() const { return m_valid; }
    bool isBusy() const { return m_busy; }
    QColor backgroundColor() const;
    // An outlined button on the text background (the login screen's choices).
    void setOutlined(bool outlined);
    void setLeadingIcon(const QIcon &icon)
    {
        m_icon = icon;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    bool m_valid = true;
    bool m_busy = false;
    bool m_outlined = false;
    int m_angle = 0;
    QTimer *m_spin;
    QIcon m_icon;
};

// A text field with a rounded outline, accent-coloured while it has the focus.
class RoundedField : public QLineEdit
{
    Q_OBJECT
public:
    explicit RoundedField(QWidget *parent = nullptr, double pointSize = 16, int radius = 8, int border = 1);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void restyle();
    int m_radius;
    int m_border;
};

} // namespace tovella

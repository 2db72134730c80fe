/*
 * Provides the popover's flat footer buttons, which run a given action on a click and change
 * colour under the mouse. The base class handles action and colour; the two derived classes set
 * their texts through changeEvent(), both at construction and when the language changes.
 */
#include "PopoverButtons.h"

#include "ui/ScreenStyle.h"

#include <QApplication>
#include <QEvent>

namespace tovella {

using namespace ScreenStyle;

FooterButton::FooterButton(
    std::function<void()> action, const QColor &hoverColor, const QFont &font, QWidget *parent)
    : QPushButton(parent)
    , m_hoverColor(hoverColor)
{
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    setFont(font);
    // The button keeps its own copy of the action, which must be callable.
    connect(this, &QPushButton::clicked, this, [action] { action(); });
    restyle();
}

void FooterButton::enterEvent(QEnterEvent *event)
{
    // Set before restyle(), which picks the colour by this flag.
    m_hovered = true;
    restyle();
    QPushButton::enterEvent(event);
}

void FooterButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    restyle();
    QPushButton::leaveEvent(event);
}

void FooterButton::restyle()
{
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                                 "padding: 2px 4px; } QPushButton:focus { text-decoration: underline; }")
                      .arg((m_hovered ? m_hoverColor : secondaryColor()).name()));
}

SettingsButton::SettingsButton(std::function<void()> action, QWidget *parent)
    : FooterButton(std::move(action), QColor(128, 0, 128), systemFont(14), parent)
{
    // A null event means first set-up: the texts are set and the base handler, which needs a real
    // event, is skipped.
    changeEvent(nullptr);
}

void SettingsButton::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange) {
        // The gear stays out of the translated text and the accessible name.
        setText(QStringLiteral("⚙ ") + tr("Settings"));
        setAccessibleName(tr("Settings"));
    }
    if (event)
        FooterButton::changeEvent(event);
}

// ScreenStyle:: is needed because a plain font() here would mean QWidget's own member.
SignOutButton::SignOutButton(std::function<void()> action, QWidget *parent)
    : FooterButton(std::move(action), errorColor(),
        ScreenStyle::font(TextStyle::caption, QApplication::font("QPushButton")), parent)
{
    changeEvent(nullptr);
}

void SignOutButton::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange) {
        setText(tr("Sign Out"));
        setAccessibleName(text());
    }
    if (event)
        FooterButton::changeEvent(event);
}

} // namespace tovella

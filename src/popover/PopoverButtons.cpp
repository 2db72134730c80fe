#include "PopoverButtons.h"

#include "account/ScreenStyle.h"

#include <QEvent>

namespace tovella {

using namespace ScreenStyle;

namespace {

void styleFlat(QPushButton *button, const QColor &color)
{
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                       "padding: 2px 4px; } QPushButton:focus { text-decoration: underline; }")
            .arg(color.name()));
}

} // namespace

SettingsButton::SettingsButton(std::function<void()> action, QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    setFont(systemFont(14));
    connect(this, &QPushButton::clicked, this, [action] { action(); });
    restyle();
    changeEvent(nullptr);
}

void SettingsButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    restyle();
    QPushButton::enterEvent(event);
}

void SettingsButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    restyle();
    QPushButton::leaveEvent(event);
}

void SettingsButton::restyle()
{
    styleFlat(this, m_hovered ? QColor(128, 0, 128) : secondaryColor());
}

void SettingsButton::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange) {
        setText(QStringLiteral("⚙ ") + tr("Settings"));
        setAccessibleName(tr("Settings"));
    }
    if (event)
        QPushButton::changeEvent(event);
}

SignOutButton::SignOutButton(std::function<void()> action, QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    setFont(ScreenStyle::font(TextStyle::caption, QPushButton::font()));
    connect(this, &QPushButton::clicked, this, [action] { action(); });
    restyle();
    changeEvent(nullptr);
}

void SignOutButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    restyle();
    QPushButton::enterEvent(event);
}

void SignOutButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    restyle();
    QPushButton::leaveEvent(event);
}

void SignOutButton::restyle()
{
    styleFlat(this, m_hovered ? errorColor() : secondaryColor());
}

void SignOutButton::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange) {
        setText(tr("Sign Out"));
        setAccessibleName(text());
    }
    if (event)
        QPushButton::changeEvent(event);
}

} // namespace tovella

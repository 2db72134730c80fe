#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

namespace tovella {

// A flat footer button in the secondary colour that takes its own colour
// while hovered. A press starts the action and returns at once.
class FooterButton : public QPushButton
{
    Q_OBJECT
public:
    bool isHovered() const { return m_hovered; }

protected:
    FooterButton(std::function<void()> action, const QColor &hoverColor, const QFont &font, QWidget *parent);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void restyle();
    QColor m_hoverColor;
    bool m_hovered = false;
};

// The footer's Settings button: a gear and "Settings", purple while hovered.
class SettingsButton : public FooterButton
{
    Q_OBJECT
public:
    explicit SettingsButton(std::function<void()> action, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
};

// The footer's Sign Out button, red while hovered.
class SignOutButton : public FooterButton
{
    Q_OBJECT
public:
    explicit SignOutButton(std::function<void()> action, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
};

} // namespace tovella

#pragma once

#include <QPushButton>

#include <functional>

namespace tovella {

// The footer's Settings button: a gear and "Settings", purple while hovered.
class SettingsButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SettingsButton(std::function<void()> action, QWidget *parent = nullptr);
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();
    bool m_hovered = false;
};

// The footer's Sign Out button, red while hovered. A press starts the action
// and returns at once.
class SignOutButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SignOutButton(std::function<void()> action, QWidget *parent = nullptr);
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restyle();
    bool m_hovered = false;
};

} // namespace tovella

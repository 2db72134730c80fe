#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace tovella {

class Clock;
class LanguageManager;
class Timer;

// A drawing of a switch; it shows a state and does not respond to clicks.
class AnimatedToggle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int toggleWidth = 38;
    static constexpr int toggleHeight = 22;
    static constexpr int knobSize = 18;
    static constexpr int knobPadding = 2;

    explicit AnimatedToggle(QWidget *parent = nullptr);
    bool isOn() const { return m_isOn; }
    // Moves the knob over 0.2 s.
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isOn = false;
    qreal m_position = 0; // 0 off, 1 on
    QVariantAnimation *m_animation;
};

// The content of the "Tovella Setup" window: a pointer towards the settings,
// what to turn on, a picture of Tovella's row whose switch turns on and off
// by itself, and a button that turns accessibility on directly.
class AccessibilityHelperView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int firstOnMs = 800;
    static constexpr int onForMs = 1500;
    static constexpr int offForMs = 1000;

    AccessibilityHelperView(Clock *clock, LanguageManager *languageManager,
        std::function<bool()> enableAccessibility, QWidget *parent = nullptr);
    ~AccessibilityHelperView() override;

    bool toggleIsOn() const { return m_toggle->isOn(); }
    QPushButton *enableButton() const { return m_enable; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void step();

    Clock *m_clock;
    std::function<bool()> m_enableAccessibility;
    AnimatedToggle *m_toggle;
    QLabel *m_instruction;
    QLabel *m_appName;
    QLabel *m_explanation;
    QPushButton *m_enable;
    std::unique_ptr<Timer> m_cycle;
};

} // namespace tovella

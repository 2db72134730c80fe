#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace tovella {

// Minutes with a down and an up button, one minute a step, within 1 to 999.
// It shows any value it is given, also one outside that range, and changes it
// only when the user presses a button: a value that came from elsewhere is
// never bent into the range behind the user's back.
class MinuteStepper : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minimum = 1;
    static constexpr int maximum = 999;

    explicit MinuteStepper(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Shows the value; sends nothing.
    void setValue(int minutes);
    void stepUp();
    void stepDown();

    QLabel *label() const { return m_label; }
    QToolButton *downButton() const { return m_down; }
    QToolButton *upButton() const { return m_up; }

Q_SIGNALS:
    // A button changed the value.
    void stepped(int minutes);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    int m_value = minimum;
    QLabel *m_label;
    QToolButton *m_down;
    QToolButton *m_up;
};

} // namespace tovella

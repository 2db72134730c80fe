#pragma once

#include <QCheckBox>
#include <QColor>

namespace tovella {

// An on/off switch: a rounded track with a round knob, tinted while on. It is a
// check box underneath, so keyboards and the accessibility bus treat it as one.
class ToggleSwitch : public QCheckBox
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    void setTint(const QColor &tint);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QColor m_tint;
};

} // namespace tovella

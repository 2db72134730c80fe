/*
 * Declares a fixed-size spinner widget that is driven by its own timer and needs no calls beyond
 * being shown or hidden.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace tovella {

// A circular progress indicator that spins while visible.
class BusyIndicator : public QWidget
{
    Q_OBJECT
public:
    // An invalid colour, the default, selects the style's secondary colour.
    explicit BusyIndicator(QWidget *parent = nullptr, int diameter = 20, QColor color = QColor());
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_diameter;
    // In degrees, kept below 360.
    int m_angle = 0;
    QColor m_color;
};

} // namespace tovella

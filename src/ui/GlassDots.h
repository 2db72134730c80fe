#pragma once

#include <QWidget>

#include <array>

class QAbstractAnimation;

namespace tovella {

// Three dots that swell and fade in one after the other, 0.2 s apart, and
// pulse for as long as they are shown. Each showing starts again from small,
// faint dots.
class GlassDots : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dotSize = 6;
    static constexpr int spacing = 3;
    static constexpr int pulseMs = 600;
    static constexpr int staggerMs = 200;

    explicit GlassDots(QWidget *parent = nullptr);

    bool isAnimating() const { return m_animating; }
    // How far dot i is from its small, faint look (0) to its full look (1).
    qreal dotProgress(int index) const { return m_progress.at(size_t(index)); }

    QSize sizeHint() const override { return {3 * dotSize + 2 * spacing, dotSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void reset();

    bool m_animating = false;
    std::array<qreal, 3> m_progress {};
    std::array<QAbstractAnimation *, 3> m_animations {};
};

} // namespace tovella

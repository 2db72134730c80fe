#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace tovella {

// A capsule button of the agent's panel: a symbol and a title in the tint on
// a faintly tinted glass capsule. It never takes the keyboard focus and is
// never a default button, so Return elsewhere never presses it.
class GlassActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    GlassActionButton(const QString &title, const QString &icon, const QColor &tint,
        std::function<void()> action, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QColor tint() const { return m_tint; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_tint;
};

} // namespace tovella

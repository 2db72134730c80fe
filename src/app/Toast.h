#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

namespace tovella {

class Clock;

// A short notice beside the pointer: a symbol and a line of text (a few
// lines for a long message) that fade away on their own. It never takes the
// keyboard focus.
class Toast : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 200;
    static constexpr int height = 50;
    static constexpr int fadeMs = 300;
    // The text's width in a notice whose message needs more than one line.
    static constexpr int wideTextWidth = 300;

    // Shows a new notice centred horizontally on the pointer (top-left screen
    // coordinates), its lower edge 20 points above it; after the duration it
    // fades out over 0.3 s and closes. Each call makes its own notice.
    static Toast *show(
        const QString &message, const QString &symbolName, double seconds, QPoint pointer, Clock *clock);

    QString message() const { return m_message; }
    bool hasSymbol() const { return m_hasSymbol; }

Q_SIGNALS:
    void fadeStarted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Toast(const QString &message, const QString &symbolName);
    QString m_message;
    bool m_hasSymbol = false;
};

} // namespace tovella

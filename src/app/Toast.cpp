/*
 * Builds a small frameless notice window and runs its whole life from one static call. The
 * constructor lays out the symbol and the message and settles the final size, which the placement
 * then relies on. After the given time on the clock, an opacity animation runs, and its end closes
 * the window, which also deletes it.
 */
#include "Toast.h"

#include "platform/Clock.h"
#include "ui/GlassStyle.h"
#include "ui/Symbols.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <algorithm>

namespace tovella {

Toast::Toast(const QString &message, const QString &symbolName)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::X11BypassWindowManagerHint)
    , m_message(message)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    // The window has no parent, so closing it is what frees it. A pointer returned by show() must
    // not be used after the fade has ended.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(width, height);

    auto *symbol = new QLabel(this);
    symbol->setGeometry(12, 12, 26, 26);
    const QPixmap pixmap = symbolPixmap(symbolName, 26, GlassStyle::green(), devicePixelRatioF());
    m_hasSymbol = !pixmap.isNull();
    // Without a pixmap the label stays empty, and the text keeps its place at x = 44.
    if (m_hasSymbol)
        symbol->setPixmap(pixmap);

    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("message"));
    label->setGeometry(44, 14, 150, 22);
    // Markup in a message is shown literally instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setText(message);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);

    // A message longer than the one line wraps in a wider, taller notice.
    if (QFontMetrics(font).horizontalAdvance(message) > label->width()) {
        label->setWordWrap(true);
        const int textHeight = label->heightForWidth(wideTextWidth);
        label->setGeometry(44, 14, wideTextWidth, textHeight);
        // Replaces the fixed size set above. A text height of 60 gives 360 by 88; one of 22 or
        // less keeps the height at 50.
        setFixedSize(44 + wideTextWidth + 16, std::max(height, 14 + textHeight + 14));
    }
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30, 225)); // a dark heads-up panel
    p.drawRoundedRect(rect(), 12, 12);
}

Toast *Toast::show(
    const QString &message, const QString &symbolName, double seconds, QPoint pointer, Clock *clock)
{
    auto *toast = new Toast(message, symbolName);
    // The class's own width and height constants hide QWidget's methods, hence the qualified
    // calls. With the pointer at (500, 400), a 200 by 50 notice goes to (400, 330), so its lower
    // edge is at 380.
    toast->move(pointer.x() - toast->QWidget::width() / 2, pointer.y() - 20 - toast->QWidget::height());
    toast->QWidget::show();
    clock->singleShot(int(seconds * 1000), toast, [toast] {
        Q_EMIT toast->fadeStarted();
        // The animation is a child of the notice and is deleted along with it.
        auto *fade = new QPropertyAnimation(toast, "windowOpacity", toast);
        fade->setDuration(fadeMs);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, toast, &QWidget::close);
        fade->start();
    });
    return toast;
}

} // namespace tovella

/*
 * Holds a count of minutes and shows it beside two auto-repeating buttons. A click runs stepUp or
 * stepDown, which change the count, call refresh to bring the label and buttons in line, and then
 * emit stepped; setValue takes the same path without the signal. A slot on stepped therefore finds
 * the new number already on display.
 */
#include "MinuteStepper.h"

#include "ui/ScreenStyle.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tovella {

MinuteStepper::MinuteStepper(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    // Digits of one width, so the buttons stay put while the number changes.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSizeF is -1 for a font sized in pixels, so 10 points stand in then.
    digits.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 10);
    m_label->setFont(digits);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_label);
    m_down = new QToolButton(this);
    m_down->setText(QStringLiteral("\u2212"));
    m_down->setAutoRepeat(true);
    m_up = new QToolButton(this);
    m_up->setText(QStringLiteral("+"));
    m_up->setAutoRepeat(true);
    for (QToolButton *button : {m_down, m_up}) {
        button->setFixedSize(22, 22);
        row->addWidget(button);
    }
    connect(m_down, &QToolButton::clicked, this, &MinuteStepper::stepDown);
    connect(m_up, &QToolButton::clicked, this, &MinuteStepper::stepUp);
    refresh();
}

void MinuteStepper::setValue(int minutes)
{
    m_value = minutes;
    refresh();
}

void MinuteStepper::stepUp()
{
    if (m_value >= maximum)
        return;
    // From below the range the first step up lands on its bottom: -5 gives qMax(-4, 1) = 1, while
    // 7 gives 8.
    m_value = qMax(m_value + 1, minimum);
    refresh();
    Q_EMIT stepped(m_value);
}

void MinuteStepper::stepDown()
{
    if (m_value <= minimum)
        return;
    // From above the range the first step down lands on its top.
    m_value = qMin(m_value - 1, maximum);
    refresh();
    Q_EMIT stepped(m_value);
}

void MinuteStepper::refresh()
{
    m_label->setText(tr("%1 min").arg(m_value));
    // Outside the range just the way back stays open: 1200 enables the down button and disables
    // the up button.
    m_down->setEnabled(m_value > minimum);
    m_up->setEnabled(m_value < maximum);
    m_down->setAccessibleName(tr("Fewer minutes"));
    m_up->setAccessibleName(tr("More minutes"));
    m_label->setAccessibleName(m_label->text());
}

void MinuteStepper::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace tovella

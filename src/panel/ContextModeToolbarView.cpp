/*
 * Lets the user turn the captured context on or off, shows its length and offers the tone for
 * requests. User actions go from the switch and the menu to the controller, and the controller's
 * signals come back through refresh, which sets the widgets without echoing the change. Changing
 * the language refills the texts and the menu and then restores the selection from the controller.
 */
#include "ContextModeToolbarView.h"

#include "FloatingPanelController.h"
#include "PanelPresentation.h"
#include "model/RawEnum.h"
#include "ui/PanelStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace tovella {

namespace {

// The menu's entries in order, used in both directions: a chosen index is looked up here, while
// refresh uses the tone's enum number as the index. The order must therefore match the enum's
// values from zero, or the menu would show a different tone than the one set.
constexpr WritingTone tones[] = {WritingTone::none, WritingTone::professional, WritingTone::casual,
    WritingTone::friendly, WritingTone::formal, WritingTone::confident, WritingTone::empathetic,
    WritingTone::persuasive, WritingTone::witty, WritingTone::technical};

} // namespace

ContextModeToolbarView::ContextModeToolbarView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_switch(new QCheckBox(this))
    , m_count(PanelStyle::label(QString(), 10, QFont::Normal, PanelStyle::secondaryText(), this))
    , m_toneLabel(PanelStyle::label(QString(), 11, QFont::Normal, PanelStyle::secondaryText(), this))
    , m_tone(new QComboBox(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    auto *left = new QHBoxLayout;
    left->setSpacing(6);
    m_switch->setFocusPolicy(Qt::NoFocus);
    m_switch->setIcon(PanelStyle::symbolIcon(QStringLiteral("brain"), 11, PanelStyle::purple()));
    m_switch->setFont(PanelStyle::font(11));
    left->addWidget(m_switch);
    left->addWidget(m_count);
    row->addLayout(left);
    row->addStretch();
    auto *right = new QHBoxLayout;
    right->setSpacing(6);
    right->addWidget(m_toneLabel);
    m_tone->setFixedWidth(120);
    m_tone->setFont(PanelStyle::font(11));
    m_tone->setFocusPolicy(Qt::NoFocus);
    right->addWidget(m_tone);
    row->addLayout(right);

    retranslate();
    connect(m_switch, &QCheckBox::toggled, m_controller, &FloatingPanelController::setContextEnabled);
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // refresh can't send a tone back to the controller.
    connect(m_tone, &QComboBox::activated, this,
        [this](int index) { m_controller->setContextModeTone(tones[index]); });
    for (auto signal : {&FloatingPanelController::contextEnabledChanged,
             &FloatingPanelController::contextTextChanged, &FloatingPanelController::contextModeToneChanged})
        connect(m_controller, signal, this, &ContextModeToolbarView::refresh);
    refresh();
}

void ContextModeToolbarView::retranslate()
{
    m_switch->setText(tr("Context"));
    m_toneLabel->setText(tr("Tone:"));
    // Clearing sets the index to -1 and the first added item makes it 0. Listeners must not take
    // these steps for choices; the closing refresh selects the real tone again.
    const QSignalBlocker blocker(m_tone);
    m_tone->clear();
    for (WritingTone tone : tones)
        m_tone->addItem(tone == WritingTone::none ? tr("None") : displayName(tone));
    refresh();
}

void ContextModeToolbarView::refresh()
{
    const bool enabled = m_controller->contextEnabled();
    {
        // The toggled signal is wired to setContextEnabled, so without the blocker showing the
        // controller's state would write it back. The inner block ends the blocking as soon as the
        // state is set.
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(enabled);
    }
    const QColor color = enabled ? PanelStyle::purple() : PanelStyle::secondaryText();
    m_switch->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(PanelStyle::rgba(color)));
    // The length is hidden when the context is off, but its text is still updated, so it is right
    // when shown again.
    m_count->setVisible(enabled);
    m_count->setText(tr("%1 chars").arg(PanelPresentation::shownContextLength(m_controller->contextText())));
    const QSignalBlocker blocker(m_tone);
    m_tone->setCurrentIndex(int(m_controller->contextModeTone()));
}

void ContextModeToolbarView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

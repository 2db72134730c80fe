/*
 * Builds the common frame of a settings page: a scrolling column of sections, each an optional
 * header over a rounded card of rows. A caller gets a section from addSection, shapes a row with
 * settingsRow and a LabelBlock, and passes it to addRow, which adds the dividing lines. Texts are
 * set separately, so they can be replaced later without rebuilding anything.
 */
#include "SettingsList.h"

#include "ui/Divider.h"
#include "ui/ScreenStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tovella {

using ScreenStyle::TextStyle;

SettingsSection::SettingsSection(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_header = ScreenStyle::label(TextStyle::subheadline, this, true);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setContentsMargins(10, 0, 10, 0);
    QFont font = m_header->font();
    font.setWeight(QFont::DemiBold);
    m_header->setFont(font);
    // Stays hidden until setHeader gets a text, so a section without one leaves no gap above its
    // card.
    m_header->hide();
    column->addWidget(m_header);
    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("SettingsCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#SettingsCard { background: palette(base); border-radius: 8px; }"));
    m_rows = new QVBoxLayout(m_card);
    m_rows->setContentsMargins(12, 4, 12, 4);
    m_rows->setSpacing(0);
    column->addWidget(m_card);
}

QWidget *SettingsSection::addRow(QWidget *row)
{
    auto *holder = new QWidget(m_card);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The line belongs to the row below it, so three rows get two lines. It sits in the returned
    // holder, and hiding the holder hides both.
    if (m_rows->count() > 0)
        column->addWidget(divider(holder, Divider::hairline));
    row->setParent(holder);
    row->setMinimumHeight(36);
    column->addWidget(row);
    m_rows->addWidget(holder);
    return holder;
}

void SettingsSection::setHeader(const QString &text)
{
    m_header->setText(text);
    m_header->setVisible(!text.isEmpty());
}

SettingsList::SettingsList(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("SettingsListContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 12, 20, 12);
    m_column->setSpacing(12);
    m_column->addStretch();
    setWidget(content);
    // Comes after setWidget, which turns the content's background fill on.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

SettingsSection *SettingsList::addSection()
{
    auto *section = new SettingsSection(widget());
    // The stretch from the constructor must stay last to keep the sections at the top. With two
    // sections the count is 3, so the new one goes in at index 2, just before it.
    m_column->insertWidget(m_column->count() - 1, section);
    return section;
}

// The labels are children of the row, but the block itself has no parent until settingsRow adds it
// to the row's layout.
LabelBlock::LabelBlock(int spacing, QWidget *row)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    m_title = ScreenStyle::label(TextStyle::body, row);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setWordWrap(false);
    m_subtitle = ScreenStyle::label(TextStyle::caption, row, true);
    m_subtitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text colours even inside a button, whose own text role differs.
    m_title->setForegroundRole(QPalette::WindowText);
    m_subtitle->setForegroundRole(QPalette::WindowText);
    addWidget(m_title);
    addWidget(m_subtitle);
}

void LabelBlock::setTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    // A hidden subtitle takes no space, so the title stands alone in the row.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QWidget *settingsRow(QWidget *row, LabelBlock *labels, const QList<QWidget *> &trailing)
{
    // The labels, or a bare stretch when there are none, take the spare width and push the
    // trailing widgets to the right. The row must not have a layout yet.
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    if (labels)
        line->addLayout(labels, 1);
    else
        line->addStretch(1);
    for (QWidget *widget : trailing)
        line->addWidget(widget, 0, Qt::AlignVCenter);
    return row;
}

} // namespace tovella

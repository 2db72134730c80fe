#pragma once

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

class QLabel;

namespace tovella {

// One group of rows on a rounded card, with an optional header above it.
class SettingsSection : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsSection(QWidget *parent = nullptr);

    // The header text above the card; hidden while empty.
    QLabel *header() const { return m_header; }
    // Appends a row, with a thin line between it and the one before; hiding
    // the returned holder hides the row and its line.
    QWidget *addRow(QWidget *row);
    // Sets the header's text and shows it.
    void setHeader(const QString &text);

private:
    QLabel *m_header;
    QWidget *m_card;
    QVBoxLayout *m_rows;
};

// A tab's content: its sections stacked on the window background, scrolling
// when they are taller than the window.
class SettingsList : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsList(QWidget *parent = nullptr);

    SettingsSection *addSection();

private:
    QVBoxLayout *m_column;
};

// A title in the body font over a subtitle in the caption font and the
// secondary colour; spacing is the gap between the two. The labels belong to
// the row that holds the block, beside its controls, so that a label can name
// its control on the accessibility bus. An empty subtitle is hidden.
class LabelBlock : public QVBoxLayout
{
    Q_OBJECT
public:
    LabelBlock(int spacing, QWidget *row);

    void setTexts(const QString &title, const QString &subtitle);
    QLabel *title() const { return m_title; }
    QLabel *subtitle() const { return m_subtitle; }

private:
    QLabel *m_title;
    QLabel *m_subtitle;
};

// Lays out a row: the label block (if any) at the left, taking the room the
// controls leave, and the controls at the right, centred vertically.
QWidget *settingsRow(QWidget *row, LabelBlock *labels, const QList<QWidget *> &trailing);

} // namespace tovella

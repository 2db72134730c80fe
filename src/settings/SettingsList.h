#pragma once

#include <QScrollArea>
#include <QWidget>

class QLabel;
class QVBoxLayout;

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
// secondary colour; spacing is the gap between the two.
class LabelBlock : public QWidget
{
    Q_OBJECT
public:
    explicit LabelBlock(int spacing = 4, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    QLabel *title() const { return m_title; }
    QLabel *subtitle() const { return m_subtitle; }

private:
    QLabel *m_title;
    QLabel *m_subtitle;
};

// A row: a horizontal line of widgets, centred vertically.
QWidget *settingsRow(QWidget *parent, const QList<QWidget *> &leading, const QList<QWidget *> &trailing);

} // namespace tovella

#pragma once

#include <QAbstractScrollArea>
#include <QList>

class QAbstractItemModel;
class QToolButton;

namespace tovella {

class ElidedLabel;

// One row of the protected words: the word, cut to the row's room, and its
// trash button.
class WordRow : public QWidget
{
    Q_OBJECT
public:
    explicit WordRow(QWidget *parent = nullptr);

    // Shows the word at the row of the list's model.
    void bind(int index, const QString &word);
    int index() const { return m_index; }
    QString word() const { return m_word; }
    ElidedLabel *text() const { return m_text; }
    QToolButton *trash() const { return m_trash; }

Q_SIGNALS:
    void removeClicked(const QString &word);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    int m_index = -1;
    QString m_word;
    ElidedLabel *m_text;
    QToolButton *m_trash;
};

// A scrolling list of words over a model (the words, filtered): only the rows
// in sight exist as widgets, so filtering a long list costs the filter and a
// screenful of rows, not a widget for every word. Each row's trash button is
// a control of its own for keyboards and assistive technology: Tab walks
// the words from the first in sight to the last of the list, scrolling each
// into sight, and a button keeps its word while the list scrolls under it.
class WordListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit WordListView(QAbstractItemModel *model, QWidget *parent = nullptr);

    // The rows in sight, top to bottom.
    QList<WordRow *> visibleRows() const;
    // Scrolls the list as little as it takes to show the whole row.
    void scrollToRow(int index);

Q_SIGNALS:
    void removeRequested(const QString &word);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void placeRows();
    WordRow *focusedRow() const;
    // The row whose button the focus enters the list at, for Tab or Backtab.
    WordRow *entryRow(Qt::FocusReason reason) const;
    WordRow *rowAt(int index) const;
    // Gives the focus to the first widget outside the list after (or before) it.
    bool leaveList(bool next);

    QAbstractItemModel *m_model;
    QList<WordRow *> m_rows;
    // The model rows that have a row widget in sight: [m_first, m_end).
    int m_first = 0;
    int m_end = 0;
    bool m_focusInside = false;
};

} // namespace tovella

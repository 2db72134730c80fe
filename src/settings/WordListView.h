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

    void setWord(const QString &word);
    QString word() const { return m_word; }
    ElidedLabel *text() const { return m_text; }
    QToolButton *trash() const { return m_trash; }

Q_SIGNALS:
    void removeClicked(const QString &word);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QString m_word;
    ElidedLabel *m_text;
    QToolButton *m_trash;
};

// A scrolling list of words over a model (the words, filtered): only the rows
// in sight exist as widgets, so filtering a long list costs the filter and a
// screenful of rows, not a widget for every word. Each row's trash button is
// a control of its own for keyboards and assistive technology.
class WordListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 30;

    explicit WordListView(QAbstractItemModel *model, QWidget *parent = nullptr);

    // The rows in sight, top to bottom.
    QList<WordRow *> visibleRows() const;

Q_SIGNALS:
    void removeRequested(const QString &word);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void refresh();
    void placeRows();

    QAbstractItemModel *m_model;
    QList<WordRow *> m_rows;
};

} // namespace tovella

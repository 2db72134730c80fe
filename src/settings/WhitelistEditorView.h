#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStringListModel;
class QToolButton;

namespace tovella {

class WhitelistManager;
class WordListView;

// The protected words that contain the search text in any letter case, as
// typed, in stored order.
class WordFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit WordFilterModel(QObject *parent = nullptr);
    void setSearchText(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_search;
};

// The protected-words sheet: add, search, remove and reset the words that
// grammar correction leaves alone. Every change goes to the manager at once.
class WhitelistEditorView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sheetWidth = 360;
    static constexpr int sheetHeight = 480;

    explicit WhitelistEditorView(WhitelistManager *manager, QWidget *parent = nullptr);

    // The words the list shows: all of them, or those containing the search
    // text (case-insensitive, as typed) in stored order.
    QStringList filteredWords() const;
    // Adds the add field's text without spaces and tabs at its ends; empties
    // the field unless nothing was left to add.
    void submitWord();
    // Removes every entry equal to the word from the stored list.
    void removeWord(const QString &word);

    QLineEdit *addField() const { return m_newWord; }
    QToolButton *addButton() const { return m_add; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *clearSearchButton() const { return m_clearSearch; }
    // The words the rows show, top to bottom, and the trash button of a row.
    QStringList shownWords() const;
    QToolButton *removeButton(const QString &word) const;
    // The text in the list's place while it is empty.
    QLabel *emptyText() const { return m_emptyText; }
    QLabel *countText() const { return m_count; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *resetButton() const { return m_reset; }

Q_SIGNALS:
    void doneClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void refreshWords();
    void refreshSearch();
    void refreshPlace();
    void refreshAddButton();

    WhitelistManager *m_manager;
    QLabel *m_title;
    QPushButton *m_done;
    QLabel *m_explanation;
    QLineEdit *m_newWord;
    QToolButton *m_add;
    QLineEdit *m_search;
    QToolButton *m_clearSearch;
    QStackedWidget *m_listPlace;
    QStringListModel *m_words;
    WordFilterModel *m_filter;
    WordListView *m_list;
    QLabel *m_emptyText;
    QLabel *m_count;
    QPushButton *m_reset;
};

} // namespace tovella

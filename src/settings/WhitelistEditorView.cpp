/*
 * Edits the manager's word list through a fixed-size sheet. Additions, removals and resets go to
 * the manager, and the view changes only when whitelistWordsChanged comes back and refreshWords
 * reloads the string model. A filter proxy sits between that model and the list, and refreshPlace
 * swaps the list for a message when the proxy has no rows. Texts are set in retranslate, which
 * runs at construction and again on each language change.
 */
#include "WhitelistEditorView.h"

#include "model/UnicodeText.h"
#include "model/WhitelistManager.h"
#include "settings/WordListView.h"
#include "ui/Divider.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

using ScreenStyle::TextStyle;

namespace {
constexpr int padding = 12;
} // namespace

WordFilterModel::WordFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

// Unchanged text returns early, so the rows are not filtered again for nothing.
void WordFilterModel::setSearchText(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    // Runs only the row filter again. Rows that come or go are announced as inserted or removed,
    // and the list view refreshes on those signals.
    invalidateRowsFilter();
}

// An empty search accepts every row. The search text is not trimmed: "api " with its space matches
// "API key" but not "API".
bool WordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return m_search.isEmpty()
        || sourceModel()
               ->index(sourceRow, 0, sourceParent)
               .data()
               .toString()
               .contains(m_search, Qt::CaseInsensitive);
}

WhitelistEditorView::WhitelistEditorView(WhitelistManager *manager, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("WhitelistEditorView"));
    setFixedSize(sheetWidth, sheetHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(padding, padding, padding, padding);
    m_title = ScreenStyle::label(TextStyle::headline, this);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(m_title, 1);
    m_done = ScreenStyle::prominentButton(this);
    header->addWidget(m_done);
    column->addLayout(header);
    column->addWidget(divider(this, Divider::sunken));

    m_explanation = ScreenStyle::label(TextStyle::caption, this, true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_explanation->setContentsMargins(padding, 8, padding, 8);
    column->addWidget(m_explanation);

    auto *addRow = new QHBoxLayout;
    addRow->setContentsMargins(padding, 0, padding, 8);
    m_newWord = new QLineEdit(this);
    m_newWord->setClearButtonEnabled(false);
    addRow->addWidget(m_newWord, 1);
    m_add = symbolButton(QStringLiteral("plus.circle.fill"), 20, ScreenStyle::accentColor(), this);
    addRow->addWidget(m_add);
    column->addLayout(addRow);

    auto *searchBox = new QWidget(this);
    searchBox->setObjectName(QStringLiteral("SearchBox"));
    searchBox->setAttribute(Qt::WA_StyledBackground);
    searchBox->setStyleSheet(
        QStringLiteral("#SearchBox { background: rgba(128,128,128,26); border-radius: 8px; }"));
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(8, 8, 8, 8);
    searchRow->addWidget(
        symbolLabel(QStringLiteral("magnifyingglass"), 14, ScreenStyle::secondaryColor(), this));
    m_search = new QLineEdit(searchBox);
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchRow->addWidget(m_search, 1);
    m_clearSearch
        = symbolButton(QStringLiteral("xmark.circle.fill"), 14, ScreenStyle::secondaryColor(), this);
    // Hidden before it joins the layout; refreshSearch shows it once there is text to clear.
    m_clearSearch->hide();
    searchRow->addWidget(m_clearSearch);
    auto *searchOuter = new QHBoxLayout;
    searchOuter->setContentsMargins(padding, 0, padding, 8);
    searchOuter->addWidget(searchBox);
    column->addLayout(searchOuter);
    column->addWidget(divider(this, Divider::sunken));

    // The order of the two pages matters: refreshPlace selects them by number, 0 for the list and
    // 1 for the message.
    m_listPlace = new QStackedWidget(this);
    m_words = new QStringListModel(this);
    m_filter = new WordFilterModel(this);
    // The list reads the filter and the filter reads the string model, so a row number in the list
    // is a position among the matches, not in the stored words. Removal therefore goes by word.
    m_filter->setSourceModel(m_words);
    m_list = new WordListView(m_filter, m_listPlace);
    m_list->setObjectName(QStringLiteral("WordRows"));
    m_listPlace->addWidget(m_list);
    auto *empty = new QWidget(m_listPlace);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch();
    emptyColumn->addWidget(
        symbolLabel(QStringLiteral("text.badge.plus"), 34, ScreenStyle::secondaryColor(), empty));
    m_emptyText = ScreenStyle::label(TextStyle::body, empty, true);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch();
    m_listPlace->addWidget(empty);
    column->addWidget(m_listPlace, 1);
    column->addWidget(divider(this, Divider::sunken));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(padding, padding, padding, padding);
    m_count = ScreenStyle::label(TextStyle::caption, this, true);
    m_count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    footer->addWidget(m_count, 1);
    m_reset = new QPushButton(this);
    // Push buttons inside a dialog are auto-default, so without this Enter in a text field could
    // press the reset button.
    m_reset->setAutoDefault(false);
    m_reset->setFont(ScreenStyle::font(TextStyle::caption, font()));
    QPalette secondary = m_reset->palette();
    secondary.setColor(QPalette::ButtonText, ScreenStyle::secondaryColor());
    m_reset->setPalette(secondary);
    footer->addWidget(m_reset);
    column->addLayout(footer);

    connect(m_done, &QPushButton::clicked, this, &WhitelistEditorView::doneClicked);
    connect(m_newWord, &QLineEdit::returnPressed, this, &WhitelistEditorView::submitWord);
    connect(m_newWord, &QLineEdit::textChanged, this, &WhitelistEditorView::refreshAddButton);
    connect(m_add, &QToolButton::clicked, this, &WhitelistEditorView::submitWord);
    connect(m_search, &QLineEdit::textChanged, this, &WhitelistEditorView::refreshSearch);
    connect(m_list, &WordListView::removeRequested, this, &WhitelistEditorView::removeWord);
    // Clearing the field emits textChanged, so refreshSearch drops the filter and hides this
    // button again.
    connect(m_clearSearch, &QToolButton::clicked, m_search, &QLineEdit::clear);
    // The manager must exist and outlast the view's use of it: it is connected here, read during
    // construction, and not owned by the view.
    connect(m_reset, &QPushButton::clicked, m_manager, &WhitelistManager::resetToDefaults);
    connect(m_manager, &WhitelistManager::whitelistWordsChanged, this, &WhitelistEditorView::refreshWords);

    // The first fill. retranslate also loads the words through refreshWords; the other two calls
    // bring the clear and add buttons in line with the empty fields, so the clear button starts
    // hidden and the add button disabled.
    retranslate();
    refreshSearch();
    refreshAddButton();
}

// Reads the proxy rather than the row widgets, so matches scrolled out of sight are included,
// unlike in shownWords.
QStringList WhitelistEditorView::filteredWords() const
{
    QStringList words;
    words.reserve(m_filter->rowCount());
    for (int row = 0; row < m_filter->rowCount(); ++row)
        words << m_filter->index(row, 0).data().toString();
    return words;
}

// Enter in the field arrives here even while the add button is disabled, so blank text has to be
// caught again. Text of spaces only stays in the field.
void WhitelistEditorView::submitWord()
{
    const QString word = unicode::trimmedHorizontalWhitespace(m_newWord->text());
    if (word.isEmpty())
        return;
    m_manager->addWord(word);
    // Emptied whatever the manager did with the word; the resulting textChanged also disables the
    // add button.
    m_newWord->clear();
}

void WhitelistEditorView::removeWord(const QString &word)
{
    m_manager->removeWord(word);
}

void WhitelistEditorView::refreshAddButton()
{
    m_add->setEnabled(!unicode::trimmedHorizontalWhitespace(m_newWord->text()).isEmpty());
}

// Reloads the string model from the manager. This has to happen before refreshPlace, which counts
// the rows the filter lets through.
void WhitelistEditorView::refreshWords()
{
    m_words->setStringList(m_manager->whitelistWords());
    // Counts the stored words, not the matches: with 40 words and a search that finds 3, it still
    // says 40.
    m_count->setText(tr("%n words", nullptr, int(m_manager->whitelistWords().size())));
    refreshPlace();
}

// The filter has to take the new text before refreshPlace counts its rows, or the page shown would
// belong to the previous search.
void WhitelistEditorView::refreshSearch()
{
    m_clearSearch->setVisible(!m_search->text().isEmpty());
    m_filter->setSearchText(m_search->text());
    // A new search shows its matches from the first.
    m_list->verticalScrollBar()->setValue(0);
    refreshPlace();
}

// The message is chosen by the search field alone: with any text in it, even a single space, an
// empty result reads as no matches. It is set even while the list is showing, so it is ready when
// the page changes.
void WhitelistEditorView::refreshPlace()
{
    const bool empty = m_filter->rowCount() == 0;
    m_listPlace->setCurrentIndex(empty ? 1 : 0);
    m_emptyText->setText(m_search->text().isEmpty() ? tr("No words in list") : tr("No matching words"));
}

// Empty while the message page is up, because the list's row widgets do not count as shown then.
QStringList WhitelistEditorView::shownWords() const
{
    QStringList words;
    if (m_listPlace->currentWidget() != m_list)
        return words;
    for (const WordRow *row : m_list->visibleRows())
        words << row->word();
    return words;
}

// Finds only words that have a row in sight; a word scrolled away or filtered out gives null. The
// comparison is exact, and of equal words the topmost row wins.
QToolButton *WhitelistEditorView::removeButton(const QString &word) const
{
    for (const WordRow *row : m_list->visibleRows())
        if (row->word() == word)
            return row->trash();
    return nullptr;
}

void WhitelistEditorView::retranslate()
{
    m_title->setText(tr("Protected Words"));
    m_done->setText(tr("Done"));
    m_explanation->setText(tr("Words in this list will not be modified by grammar correction. Use this for "
                              "brand names, technical terms, or proper nouns."));
    m_newWord->setPlaceholderText(tr("Add word..."));
    m_newWord->setAccessibleName(tr("Add word..."));
    m_add->setAccessibleName(tr("Add Word"));
    m_search->setPlaceholderText(tr("Search..."));
    m_search->setAccessibleName(tr("Search..."));
    m_clearSearch->setAccessibleName(tr("Clear Search"));
    m_reset->setText(tr("Reset to Defaults"));
    // The word count and the empty-list message are translated too, and both are set from here.
    refreshWords();
}

// Moves the focus only if nothing inside the sheet has it, so a sheet shown again leaves the
// cursor where it was. A window with no focus widget counts as outside as well.
void WhitelistEditorView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Typing goes to the add field from the start; the dialog around the
    // sheet would otherwise give the focus to its first button, Done.
    if (!isAncestorOf(window()->focusWidget()))
        m_newWord->setFocus(Qt::OtherFocusReason);
}

void WhitelistEditorView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

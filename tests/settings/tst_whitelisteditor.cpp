/*
 * Drives the whitelist editor through its own widgets and compares the rows on screen, the list in
 * the defaults file and the word count in the footer. Each test seeds the file first and then
 * builds store, manager and view in that order, since the manager is given the store and the view
 * the manager. One temporary folder serves the whole run, so a test that did not seed would start
 * from the words of the one before. The later tests strain the list itself with an overlong word,
 * a thousand words and a run from the keyboard alone.
 */
#include "model/WhitelistManager.h"
#include "platform/DefaultsStore.h"
#include "settings/WhitelistEditorView.h"
#include "settings/WordListView.h"
#include "ui/ElidedLabel.h"
#include "ui/Sheet.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tovella;

namespace {
const QString key = QString::fromLatin1(WhitelistManager::storageKey);
// Already in the order the editor keeps, which ignores letter case, so an expected list differs
// from it just by the added word.
const QStringList start = {"GitHub", "iOS", "JSON"};
} // namespace

// The sheet over a real defaults file; what it stores is read back through a
// fresh store, as the next start would.
class WhitelistEditorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }
    // Each call opens the file anew, so a change that stayed in the view's own store is not seen
    // here. A missing key reads as an empty list.
    QStringList stored() const { return DefaultsStore(path()).stringListValue(key).value_or(QStringList()); }
    void seed(const QStringList &words)
    {
        // Without the old file the new store has nothing to load and the list is the one value in
        // it. The store is a temporary, so the words must be on disk by the end of the statement
        // below, before the test opens its own store.
        QFile::remove(path());
        DefaultsStore(path()).setStringList(key, words);
    }

    // Words that have a row on screen. For a long list these are fewer than filteredWords(), which
    // holds every match of the search.
    static QStringList shown(WhitelistEditorView &view) { return view.shownWords(); }
    // The result is clicked unchecked, so callers ask for words that are in view at that moment.
    static QToolButton *trashOf(WhitelistEditorView &view, const QString &word)
    {
        return view.removeButton(word);
    }

private Q_SLOTS:
    void submitWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("viaButton");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("fieldAfter");
        QTest::newRow("trimmed and sorted in")
            << QStringLiteral("  Kubernetes\t") << false
            << QStringList {"GitHub", "iOS", "JSON", "Kubernetes"} << QString();
        QTest::newRow("plus button") << QStringLiteral("api") << true
                                     << QStringList {"api", "GitHub", "iOS", "JSON"} << QString();
        // The trailing space shows that trimming comes before the comparison. The field is emptied
        // although nothing was added.
        QTest::newRow("duplicate ignored silently") << QStringLiteral("JSON ") << false << start << QString();
        // The duplicate check tells letter cases apart while the order ignores them, so json
        // becomes a fourth word and lands behind JSON.
        QTest::newRow("other letter case is another word")
            << QStringLiteral("json") << false << QStringList {"GitHub", "iOS", "JSON", "json"} << QString();
        QTest::newRow("spaces only stay in the field")
            << QStringLiteral("   ") << false << start << QStringLiteral("   ");
    }
    void submitWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, viaButton);
        QFETCH(QStringList, words);
        QFETCH(QString, fieldAfter);
        seed(start);
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        QTest::keyClicks(view.addField(), typed);
        // The button follows the trimmed text: three spaces leave it disabled although the field
        // is not empty.
        QCOMPARE(view.addButton()->isEnabled(), !typed.trimmed().isEmpty());
        // Return is sent for the row of spaces too, where the button is disabled, so this path
        // must refuse a blank word by itself.
        if (viaButton)
            view.addButton()->click();
        else
            QTest::keyClick(view.addField(), Qt::Key_Return);
        QCOMPARE(shown(view), words);
        QCOMPARE(stored(), words);
        QCOMPARE(view.addField()->text(), fieldAfter);
        QCOMPARE(view.countText()->text(), QStringLiteral("%1 words").arg(words.size()));
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << QString() << QStringList {"GitHub", "iOS", "JSON", "Kubernetes"};
        QTest::newRow("any letter case") << QStringLiteral("O") << QStringList {"iOS", "JSON"};
        QTest::newRow("inside a word") << QStringLiteral("bern") << QStringList {"Kubernetes"};
        // Unlike the add field, the search is not trimmed: the leading space is part of the
        // pattern, so iOS does not match.
        QTest::newRow("used as typed, spaces included") << QStringLiteral(" ios") << QStringList {};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        seed({"GitHub", "iOS", "JSON", "Kubernetes"});
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        QTest::keyClicks(view.searchField(), search);
        QCOMPARE(view.filteredWords(), shown);
        // The fetched list hides the helper of the same name, hence the class name in front.
        QCOMPARE(WhitelistEditorTest::shown(view), shown);
        // isVisible() is true only while the parents are shown as well, so this relies on the
        // view.show() above.
        QCOMPARE(view.clearSearchButton()->isVisible(), !search.isEmpty());
        // The footer counts every word, not only those shown.
        QCOMPARE(view.countText()->text(), QStringLiteral("4 words"));
        if (shown.isEmpty()) {
            QVERIFY(view.emptyText()->isVisible());
            QCOMPARE(view.emptyText()->text(), QStringLiteral("No matching words"));
        }
        if (!search.isEmpty()) {
            view.clearSearchButton()->click();
            QCOMPARE(view.searchField()->text(), QString());
            QCOMPARE(view.filteredWords().size(), 4);
        }
    }

    // The trash removes every equal entry from the stored list, also while a
    // search hides the rest; an emptied list says so.
    void removeWord()
    {
        // Neither sorted nor free of duplicates, as a file written elsewhere could be: the two
        // equal entries each get their own row.
        seed({"JSON", "GitHub", "JSON", "json"});
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        QTest::keyClicks(view.searchField(), QStringLiteral("JS"));
        QCOMPARE(shown(view), (QStringList {"JSON", "JSON", "json"}));
        // One click takes out both JSON entries, while json, which differs in letter case, stays.
        trashOf(view, QStringLiteral("JSON"))->click();
        QTRY_COMPARE(shown(view), QStringList {"json"});
        QCOMPARE(stored(), (QStringList {"GitHub", "json"}));
        QCOMPARE(view.countText()->text(), QStringLiteral("2 words"));
        trashOf(view, QStringLiteral("json"))->click();
        QTRY_VERIFY(view.emptyText()->isVisible());
        // GitHub is still stored and merely hidden by the search, so the text speaks of matches
        // and not of an empty list.
        QCOMPARE(view.emptyText()->text(), QStringLiteral("No matching words"));
        view.clearSearchButton()->click();
        trashOf(view, QStringLiteral("GitHub"))->click();
        QTRY_VERIFY(view.emptyText()->isVisible());
        QCOMPARE(view.emptyText()->text(), QStringLiteral("No words in list"));
        // This holds for a stored empty list as well as for a missing key, since stored() reads
        // both alike.
        QCOMPARE(stored(), QStringList());
        QCOMPARE(view.countText()->text(), QStringLiteral("0 words"));
    }

    void resetBringsBackTheBuiltInWordsAtOnce()
    {
        seed({"Kubernetes"});
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        view.resetButton()->click();
        const int builtIn = int(WhitelistManager::defaultWords().size());
        QCOMPARE(view.filteredWords().size(), builtIn);
        QVERIFY(!view.filteredWords().contains(QStringLiteral("Kubernetes")));
        // The built-in list may be longer than the sheet is high, so the rows are compared with
        // just as many words from its beginning.
        QCOMPARE(shown(view), view.filteredWords().mid(0, shown(view).size()));
        QCOMPARE(stored(), manager.whitelistWords());
        QCOMPARE(view.countText()->text(), QStringLiteral("%1 words").arg(builtIn));
    }

    // A word of 80 characters is cut in its own row, whole in its tool tip,
    // and leaves every row's trash button inside the sheet.
    void longWordLeavesEveryTrashInside()
    {
        const QString longWord = QString(u'W').repeated(80);
        seed({"GitHub", longWord, "iOS"});
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        // The checks below read widget geometry, which is settled only once the window has been
        // laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.width(), WhitelistEditorView::sheetWidth);
        const auto rows = view.findChild<WordListView *>()->visibleRows();
        QCOMPARE(rows.size(), 3);
        for (const WordRow *row : rows) {
            // The button's position is relative to its row, so it is mapped to the sheet before
            // the two rectangles are compared.
            const QRect trash(row->trash()->mapTo(&view, QPoint(0, 0)), row->trash()->size());
            QVERIFY2(view.rect().contains(trash), qPrintable(row->word()));
            QVERIFY(trash.width() > 0);
            QVERIFY(row->text()->geometry().right() < row->trash()->geometry().left());
        }
        // W sorts behind GitHub and iOS, which puts the long word in the third row.
        QCOMPARE(rows.at(2)->word(), longWord);
        // text() of the label is the shortened string as drawn, ending in the ellipsis; the whole
        // word is found in the tool tip, which stays empty for a word that fits.
        const ElidedLabel *cut = rows.at(2)->text();
        QVERIFY(cut->isElided());
        QVERIFY(cut->text().endsWith(QStringLiteral("…")));
        QVERIFY(cut->fontMetrics().horizontalAdvance(cut->text()) <= cut->contentsRect().width());
        QVERIFY(cut->toolTip().contains(longWord));
        QVERIFY(!rows.at(0)->text()->isElided());
        QVERIFY(rows.at(0)->text()->toolTip().isEmpty());

        QTest::mouseClick(rows.at(2)->trash(), Qt::LeftButton);
        QTRY_COMPARE(shown(view), (QStringList {"GitHub", "iOS"}));
        QCOMPARE(stored(), (QStringList {"GitHub", "iOS"}));
    }

    // A long list keeps a screenful of rows: scrolling shows the words further
    // down, whose trash buttons work there; the search narrows the same rows.
    void longListScrollsThroughTheWords()
    {
        QStringList words;
        // Padding to four digits makes the text order equal the number order, so word0000 is first
        // and word0999 last.
        for (int i = 0; i < 1000; ++i)
            words << QStringLiteral("word%1").arg(i, 4, 10, QLatin1Char('0'));
        seed(words);
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *list = view.findChild<WordListView *>();
        // Rows that fit completely. The two extra ones allowed below leave room for rows cut at
        // the upper and lower edge.
        const int inSight = list->viewport()->height() / WordListView::rowHeight;
        QVERIFY(inSight >= 5);
        QVERIFY(shown(view).size() <= inSight + 2);
        QCOMPARE(shown(view).first(), QStringLiteral("word0000"));
        // Counts the row widgets that exist, not just those reported as shown: a thousand words
        // must not make a thousand widgets.
        QCOMPARE(view.findChildren<WordRow *>().size(), shown(view).size());

        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCOMPARE(shown(view).last(), QStringLiteral("word0999"));
        const WordRow *last = list->visibleRows().last();
        QVERIFY(last->geometry().bottom() <= list->viewport()->height());
        trashOf(view, QStringLiteral("word0999"))->click();
        QTRY_COMPARE(shown(view).last(), QStringLiteral("word0998"));
        QCOMPARE(stored().size(), 999);
        QVERIFY(!stored().contains(QStringLiteral("word0999")));

        QTest::keyClicks(view.searchField(), QStringLiteral("99"));
        // Nine words end in 99, from 0099 to 0899, and nine run from 0990 to 0998. word0999 would
        // be the nineteenth, but it was removed above.
        QCOMPARE(view.filteredWords().size(), 18); // word0099 to word0899, word0990 to word0998
        // The list stood near its end before the search, so narrowing it has to bring the first
        // match back into view.
        QCOMPARE(shown(view).first(), QStringLiteral("word0099"));
        QVERIFY(view.findChildren<WordRow *>().size() <= inSight + 2);
    }

    // The sheet as the settings window opens it, used from the keyboard only:
    // typing goes to the add field, Return adds without closing, Tab walks the
    // trash buttons down the list keeping each in sight, and a focused button
    // removes its own word after the list scrolled under it.
    void keyboardOnly()
    {
        QStringList words;
        for (int i = 100; i < 160; ++i)
            words << QStringLiteral("PostgreSQL-%1").arg(i);
        seed(words);
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        QWidget owner;
        owner.resize(500, 600);
        owner.show();
        auto *view = new WhitelistEditorView(&manager);
        QPointer<QDialog> sheet = makeSheet(&owner, view);
        sheet->open();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // Looked up again for every key, so the keys go where the focus really is and a wrong
        // focus shows up as a failure.
        const auto focus = [] { return QApplication::focusWidget(); };
        QCOMPARE(focus(), view->addField());

        QTest::keyClicks(focus(), QStringLiteral("Zebra"));
        QTest::keyClick(focus(), Qt::Key_Return);
        QVERIFY(stored().contains(QStringLiteral("Zebra")));
        // Return in a dialog normally presses a default button. The pointer is tested first
        // because it is null if the sheet was closed and deleted.
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(view->addField()->text(), QString());
        QCOMPARE(focus(), view->addField());

        // Past the empty add field's disabled button and the search field into the list.
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), view->searchField());
        auto *list = view->findChild<WordListView *>();
        // Gives the word of the focused button's row if that row lies wholly inside the viewport,
        // and otherwise an empty string, which matches no expected word. One comparison thus
        // checks both focus and scrolling.
        const auto focusedRowInSight = [&] {
            auto *row = qobject_cast<WordRow *>(focus()->parentWidget());
            return row && row->geometry().top() >= 0 && row->geometry().bottom() < list->viewport()->height()
                ? row->word()
                : QString();
        };
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focusedRowInSight(), QStringLiteral("PostgreSQL-100"));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        // Twenty-two more rows are meant to go past the lower edge, which the scroll bar check
        // after the loop confirms.
        for (int i = 101; i <= 122; ++i) {
            QTest::keyClick(focus(), Qt::Key_Tab);
            QCOMPARE(focusedRowInSight(), QStringLiteral("PostgreSQL-%1").arg(i));
        }
        QVERIFY(list->verticalScrollBar()->value() > 0);
        QCOMPARE(focus()->accessibleName(), QStringLiteral("Remove PostgreSQL-122"));

        // The list scrolls two rows down under the focused button.
        QWidget *trash = focus();
        const int before = list->verticalScrollBar()->value();
        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // A single step of the scroll bar is one row high, so two steps move the list by exactly
        // two rows.
        QCOMPARE(list->verticalScrollBar()->value(), before + 2 * WordListView::rowHeight);
        QCOMPARE(focus(), trash);
        QCOMPARE(focus()->accessibleName(), QStringLiteral("Remove PostgreSQL-122"));
        // The button must remove the word it is named after, not the one that now stands where it
        // was before scrolling.
        QTest::keyClick(focus(), Qt::Key_Space);
        QStringList left = words;
        left.removeOne(QStringLiteral("PostgreSQL-122"));
        // The operator appends to left itself, so Zebra stays in it for the comparison further
        // down. It belongs at the end because it sorts behind the PostgreSQL words.
        QCOMPARE(stored(), left << QStringLiteral("Zebra"));
        QVERIFY(!view->shownWords().contains(QStringLiteral("PostgreSQL-122")));

        // The next word moved into the removed one's place, under the focus.
        // Scrolled far out of sight, the button still removes its own word,
        // and shows it as it does.
        QCOMPARE(focus()->accessibleName(), QStringLiteral("Remove PostgreSQL-123"));
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QVERIFY(!view->shownWords().contains(QStringLiteral("PostgreSQL-123")));
        QCOMPARE(focus()->accessibleName(), QStringLiteral("Remove PostgreSQL-123"));
        // Press and release are sent apart because the press alone has to scroll the row back into
        // sight, which can be checked only before the release removes it.
        QTest::keyPress(focus(), Qt::Key_Space);
        QCOMPARE(focusedRowInSight(), QStringLiteral("PostgreSQL-123"));
        QTest::keyRelease(focus(), Qt::Key_Space);
        left.removeOne(QStringLiteral("PostgreSQL-123"));
        QCOMPARE(stored(), left);

        // Backtab from the first word leaves the list for the search field,
        // Tab from the last for the footer.
        QCOMPARE(focus()->accessibleName(), QStringLiteral("Remove PostgreSQL-124"));
        // With 122 and 123 gone, the words 100 to 121 stand before 124, which makes 22 steps to
        // the first.
        for (int i = 0; i < 22; ++i)
            QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focusedRowInSight(), QStringLiteral("PostgreSQL-100"));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focus(), view->searchField());
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focusedRowInSight(), QStringLiteral("PostgreSQL-100"));
        // Sixty words plus Zebra less the two removed leave 59, so 58 steps lead from the first to
        // the last.
        for (int i = 0; i < 58; ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focusedRowInSight(), QStringLiteral("Zebra"));
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), view->resetButton());
    }
};

QTEST_MAIN(WhitelistEditorTest)
#include "tst_whitelisteditor.moc"

#include "model/WhitelistManager.h"
#include "platform/DefaultsStore.h"
#include "settings/WhitelistEditorView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tovella;

namespace {
const QString key = QString::fromLatin1(WhitelistManager::storageKey);
const QStringList start = {"GitHub", "iOS", "JSON"};
} // namespace

// The sheet over a real defaults file; what it stores is read back through a
// fresh store, as the next start would.
class WhitelistEditorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }
    QStringList stored() const { return DefaultsStore(path()).stringListValue(key).value_or(QStringList()); }
    void seed(const QStringList &words)
    {
        QFile::remove(path());
        DefaultsStore(path()).setStringList(key, words);
    }

    static QStringList shown(WhitelistEditorView &view) { return view.shownWords(); }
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
        QTest::newRow("duplicate ignored silently") << QStringLiteral("JSON ") << false << start << QString();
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
        QCOMPARE(view.addButton()->isEnabled(), !typed.trimmed().isEmpty());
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
        QCOMPARE(WhitelistEditorTest::shown(view), shown);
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
        seed({"JSON", "GitHub", "JSON", "json"});
        DefaultsStore store(path());
        WhitelistManager manager(&store);
        WhitelistEditorView view(&manager);
        view.show();
        QTest::keyClicks(view.searchField(), QStringLiteral("JS"));
        QCOMPARE(shown(view), (QStringList {"JSON", "JSON", "json"}));
        trashOf(view, QStringLiteral("JSON"))->click();
        QTRY_COMPARE(shown(view), QStringList {"json"});
        QCOMPARE(stored(), (QStringList {"GitHub", "json"}));
        QCOMPARE(view.countText()->text(), QStringLiteral("2 words"));
        trashOf(view, QStringLiteral("json"))->click();
        QTRY_VERIFY(view.emptyText()->isVisible());
        QCOMPARE(view.emptyText()->text(), QStringLiteral("No matching words"));
        view.clearSearchButton()->click();
        trashOf(view, QStringLiteral("GitHub"))->click();
        QTRY_VERIFY(view.emptyText()->isVisible());
        QCOMPARE(view.emptyText()->text(), QStringLiteral("No words in list"));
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
        QCOMPARE(shown(view).size(), builtIn);
        QVERIFY(!shown(view).contains(QStringLiteral("Kubernetes")));
        QCOMPARE(stored(), manager.whitelistWords());
        QCOMPARE(view.countText()->text(), QStringLiteral("%1 words").arg(builtIn));
    }
};

QTEST_MAIN(WhitelistEditorTest)
#include "tst_whitelisteditor.moc"

/*
 * Checks how the word list is loaded, ordered, edited and stored, using one JSON file in a
 * temporary directory. A typical test seeds that file through one store or by hand, builds a
 * manager over a second store, and inspects the result through yet another store on the same path.
 * All tests share the path, so init() has to clear it between them. Signal spies on the store
 * count writes, and spies on the manager count published changes, which lets a test show that
 * nothing happened.
 */
#include "model/WhitelistManager.h"
#include "platform/DefaultsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tovella;

namespace {
// The tests seed and inspect the file under this name directly, so it has to match the entry the
// manager uses.
const QString key = QStringLiteral("grammarWhitelist");

// The order goes by lower-cased text: "iMac" stands between "HTTPS" and "iOS", where a plain code
// point order would put it after "YouTube". The comparisons check positions too, so a new built-in
// word belongs at its sorted place here.
const QStringList builtInInOrder = {
    "AI",
    "API",
    "AWS",
    "Azure",
    "CLI",
    "CSS",
    "DNS",
    "GitHub",
    "GitLab",
    "Gmail",
    "Google",
    "GUI",
    "HTML",
    "HTTPS",
    "iMac",
    "iOS",
    "iPad",
    "iPhone",
    "JSON",
    "JWT",
    "MacBook",
    "macOS",
    "Microsoft",
    "OAuth",
    "REST",
    "SDK",
    "Tovella",
    "URL",
    "Windows",
    "XML",
    "YouTube",
};
} // namespace

// Each test keeps the words in a real defaults file and reads them back
// through a fresh store and manager, as a restart would.
class WhitelistManagerTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("defaults.json")); }
    // The manager receives only a raw pointer, so callers keep the store in a local declared
    // before the manager, which then is destroyed first.
    std::unique_ptr<DefaultsStore> freshStore() { return std::make_unique<DefaultsStore>(path()); }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. Without it the first-start
    // test could find words left by another test.
    void init() { QFile::remove(path()); }

    void firstStartShowsAndStoresTheBuiltInWords()
    {
        auto store = freshStore();
        WhitelistManager manager(store.get());
        QCOMPARE(manager.whitelistWords(), builtInInOrder);
        // The words are expected in the file right after construction, with no call to
        // saveWords().
        QCOMPARE(freshStore()->stringListValue(key), std::optional<QStringList>(builtInInOrder));
        QCOMPARE(WhitelistManager::defaultWords().size(), 31);
    }

    void storedListLoadsSortedAndIsNotWrittenBack()
    {
        // "JSON" and "json" have the same lower-case form, so the result also shows that neither
        // is dropped and that ties stay in stored order.
        const QStringList stored = {"zsh", "JSON", "Kubernetes", "json", "ipsum", "Émile"};
        freshStore()->setStringList(key, stored);
        auto store = freshStore();
        // The spy is attached before the manager exists, so a write made by its constructor would
        // be counted.
        QSignalSpy writes(store.get(), &DefaultsStore::valueChanged);
        WhitelistManager manager(store.get());
        // Lower-case order by code point: "É" (U+00E9 when lowered) sorts after every ASCII letter.
        QCOMPARE(
            manager.whitelistWords(), (QStringList {"ipsum", "JSON", "json", "Kubernetes", "zsh", "Émile"}));
        QCOMPARE(writes.count(), 0);
        // Sorting happens in memory only; the file still has the unsorted order.
        QCOMPARE(freshStore()->stringListValue(key), std::optional<QStringList>(stored));
    }

    // Anything but an array of strings under the key, as the file holds it,
    // starts from the built-in words, which replace it in the file.
    void unusableStoredValueFallsBackToBuiltInWords_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("a string") << QByteArray(R"({"type":"string","value":"GitHub"})");
        QTest::newRow("data") << QByteArray(R"({"type":"data","value":"WyJHaXRIdWIiXQ=="})");
        QTest::newRow("a number") << QByteArray(R"({"type":"integer","value":3})");
        // One usable string does not rescue the list: "Kubernetes" is discarded along with its
        // neighbours.
        QTest::newRow("other elements in the list")
            << QByteArray(R"({"type":"stringList","value":[1,"Kubernetes",null]})");
        QTest::newRow("a list of lists") << QByteArray(R"({"type":"stringList","value":[["Kubernetes"]]})");
        QTest::newRow("a list that is no list")
            << QByteArray(R"({"type":"stringList","value":"Kubernetes"})");
        QTest::newRow("a list that is an object")
            << QByteArray(R"({"type":"stringList","value":{"0":"Kubernetes"}})");
    }
    void unusableStoredValueFallsBackToBuiltInWords()
    {
        QFETCH(QByteArray, entry);
        {
            // The inner scope closes the file, which flushes the buffered text before a store
            // reads it.
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The entry is spliced in as raw text because setStringList() takes a string list and
            // could not produce these shapes.
            file.write(R"({"userName":{"type":"string","value":"Jane"},"grammarWhitelist":)" + entry + "}");
        }
        auto store = freshStore();
        WhitelistManager manager(store.get());
        QCOMPARE(manager.whitelistWords(), builtInInOrder);
        QCOMPARE(freshStore()->stringListValue(key), std::optional<QStringList>(builtInInOrder));
        // The rest of the file is kept.
        QCOMPARE(freshStore()->stringValue(QStringLiteral("userName")), QStringLiteral("Jane"));
    }

    void emptyListStaysEmptyAcrossRestarts()
    {
        {
            auto store = freshStore();
            WhitelistManager manager(store.get());
            // An empty list under the key is a value of its own, unlike a missing key, which
            // brings the built-in words.
            manager.setWhitelistWords({});
            manager.saveWords();
        }
        auto store = freshStore();
        WhitelistManager manager(store.get());
        QVERIFY(manager.whitelistWords().isEmpty());
    }

    void addWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("expected"); // empty: no change and nothing written
        QTest::newRow("spaces and tabs trimmed")
            << QStringLiteral(" \tKubernetes \t") << QStringList {"GitHub", "iOS", "JSON", "Kubernetes"};
        // U+00A0 and U+2003 lie outside ASCII, so trimming has to know Unicode space separators.
        QTest::newRow("unicode space separators trimmed")
            << QStringLiteral("\u00A0Zed\u2003") << QStringList {"GitHub", "iOS", "JSON", "Zed"};
        // QString::trimmed() would remove this line feed as well, so it cannot stand in for the
        // trimming expected here.
        QTest::newRow("line break kept")
            << QStringLiteral("Zed\n") << QStringList {"GitHub", "iOS", "JSON", "Zed\n"};
        // Lower-cased, "idle" sorts before "ios" because d comes before o; by raw code points it
        // would land after "JSON".
        QTest::newRow("lower-case word among its letter")
            << QStringLiteral("idle") << QStringList {"GitHub", "idle", "iOS", "JSON"};
        // Duplicates are matched with case, while sorting ignores it, so the new word follows the
        // equal-sorting "JSON".
        QTest::newRow("other case is a new entry")
            << QStringLiteral("json") << QStringList {"GitHub", "iOS", "JSON", "json"};
        QTest::newRow("same case after trimming") << QStringLiteral("  JSON ") << QStringList {};
        QTest::newRow("empty") << QString() << QStringList {};
        QTest::newRow("white space only") << QStringLiteral(" \t\u3000") << QStringList {};
    }
    void addWord()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, expected);
        const QStringList start = {"GitHub", "iOS", "JSON"};
        // The seed is already sorted, so any difference seen later comes from addWord() and not
        // from loading.
        freshStore()->setStringList(key, start);
        auto store = freshStore();
        WhitelistManager manager(store.get());
        QSignalSpy writes(store.get(), &DefaultsStore::valueChanged);
        QSignalSpy published(&manager, &WhitelistManager::whitelistWordsChanged);

        manager.addWord(word);

        // An empty expectation can serve as the "no change" mark because adding to three words
        // never leaves an empty list.
        if (expected.isEmpty()) {
            QCOMPARE(manager.whitelistWords(), start);
            QCOMPARE(writes.count(), 0);
            QCOMPARE(published.count(), 0);
        } else {
            QCOMPARE(manager.whitelistWords(), expected);
            QCOMPARE(freshStore()->stringListValue(key), std::optional<QStringList>(expected));
        }
    }

    // A word typed with a combining accent is the word stored precomposed:
    // adding it again changes nothing, removing it removes every spelling.
    void normalisationFormsAreOneWord()
    {
        // The same letter as one code point here and as u plus U+0302 below: the two strings
        // differ under a plain comparison.
        const QString composed = QStringLiteral("Ao\u00FBt");
        const QString decomposed = QStringLiteral("Aou\u0302t");
        // The composed word is stored twice, and loading keeps both copies, which makes four
        // entries.
        freshStore()->setStringList(key, {composed, QStringLiteral("JSON"), composed, QStringLiteral("aoû")});
        auto store = freshStore();
        WhitelistManager manager(store.get());
        manager.addWord(decomposed);
        QCOMPARE(manager.whitelistWords().size(), 4);

        QSignalSpy published(&manager, &WhitelistManager::whitelistWordsChanged);
        manager.removeWord(decomposed);
        // Both copies go in a single published change.
        QCOMPARE(published.count(), 1);
        // The lower-case "aoû" survives, since removal ignores the normalisation form but not the
        // case.
        const QStringList rest = {QStringLiteral("aoû"), QStringLiteral("JSON")};
        QCOMPARE(manager.whitelistWords(), rest);
        QCOMPARE(freshStore()->stringListValue(key), std::optional<QStringList>(rest));
    }

    void removalAndResetAreStored()
    {
        {
            auto store = freshStore();
            WhitelistManager manager(store.get());
            manager.addWord(QStringLiteral("Kubernetes"));
            QStringList words = manager.whitelistWords();
            words.removeAll(QStringLiteral("GitHub"));
            manager.setWhitelistWords(words);
            manager.saveWords();
        }
        {
            auto store = freshStore();
            WhitelistManager manager(store.get());
            QVERIFY(manager.whitelistWords().contains(QStringLiteral("Kubernetes")));
            QVERIFY(!manager.whitelistWords().contains(QStringLiteral("GitHub")));
            // No saveWords() follows, so the third manager below sees the built-in words only if
            // the reset stored them itself.
            manager.resetToDefaults();
            QCOMPARE(manager.whitelistWords(), builtInInOrder);
        }
        auto store = freshStore();
        WhitelistManager manager(store.get());
        QCOMPARE(manager.whitelistWords(), builtInInOrder);
    }
};

QTEST_GUILESS_MAIN(WhitelistManagerTest)
#include "tst_whitelistmanager.moc"

// The word comparison behind the grammar view, and the flow layout that
// wraps its words.

#include "panel/FlowLayout.h"
#include "panel/WordDiff.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace tovella;

namespace {

// Items written compactly: "=word" unchanged, "[a b|c d]@id" a correction.
QStringList describe(const QList<DisplayItem> &items)
{
    QStringList out;
    for (const DisplayItem &item : items) {
        if (!item.isCorrection) {
            out.append(QLatin1Char('=') + item.token.text);
            continue;
        }
        const GrammarCorrection &c = item.correction;
        out.append(QStringLiteral("[%1|%2]@%3")
                       .arg(c.originalWords.join(QLatin1Char(' ')), c.correctedWords.join(QLatin1Char(' ')),
                           c.id()));
    }
    return out;
}

} // namespace

class TestWordDiff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokenizesOnAnyWhiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only white space") << QStringLiteral(" \t\n\u00a0\u2028") << QStringList();
        QTest::newRow("runs and kinds") << QStringLiteral("teh  cat\nsat\r\n\tnow\u00a0here")
                                        << QStringList {"teh", "cat", "sat", "now", "here"};
        QTest::newRow("punctuation stays")
            << QStringLiteral("Hello, world.") << QStringList {"Hello,", "world."};
        // A combining accent belongs to the letter before it.
        QTest::newRow("decomposed accent")
            << QStringLiteral("cafe\u0301 ok") << QStringList {"cafe\u0301", "ok"};
        QTest::newRow("emoji") << QStringLiteral("hi 👋🏽 there")
                               << QStringList {"hi", "👋🏽", "there"};
    }
    void tokenizesOnAnyWhiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(WordDiff::tokenize(text), words);
    }

    void comparesWordByWord_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one word changed")
            << "the cat sat"
            << "the cats sat" << QStringList {"=the", "[cat|cats]@1_cat_cats", "=sat"};
        QTest::newRow("two words in one correction")
            << "I has a apple"
            << "I have an apple" << QStringList {"=I", "[has a|have an]@1_hasa_havean", "=apple"};
        // On a tie the walk back steps in the rewritten words.
        QTest::newRow("swapped words") << "a b"
                                       << "b a" << QStringList {"[a|]@0_a_", "=b", "[|a]@2__a"};
        QTest::newRow("case only, shown as rewritten") << "Hello world"
                                                       << "hello world" << QStringList {"=hello", "=world"};
        QTest::newRow("punctuation makes words differ")
            << "Hello world"
            << "Hello, world." << QStringList {"[Hello world|Hello, world.]@0_Helloworld_Hello,world."};
        QTest::newRow("white space of any kind")
            << "teh  cat\nsat"
            << "the cat sat" << QStringList {"[teh|the]@0_teh_the", "=cat", "=sat"};
        QTest::newRow("identical") << "same words here"
                                   << "same words here" << QStringList {"=same", "=words", "=here"};
        QTest::newRow("empty original") << "  "
                                        << "new text" << QStringList {"[|new text]@0__newtext"};
        QTest::newRow("empty rewritten") << "old text"
                                         << "" << QStringList {"[old text|]@0_oldtext_"};
        QTest::newRow("both empty") << ""
                                    << "" << QStringList();
        // Canonically equal words match: a precomposed and a decomposed é.
        QTest::newRow("decomposed accent matches")
            << QStringLiteral("un caf\u00e9 noir") << QStringLiteral("un cafe\u0301 noir")
            << QStringList {"=un", QStringLiteral("=cafe\u0301"), "=noir"};
        QTest::newRow("full lower-case mapping")
            << QStringLiteral("STRASSE \u0130stanbul") << QStringLiteral("strasse i\u0307stanbul")
            << QStringList {"=strasse", QStringLiteral("=i\u0307stanbul")};
        QTest::newRow("removal then insertion at one place")
            << "we was going home"
            << "we were going to home"
            << QStringList {"=we", "[was|were]@1_was_were", "=going", "[|to]@3__to", "=home"};
    }
    void comparesWordByWord()
    {
        QFETCH(QString, original);
        QFETCH(QString, rewritten);
        QFETCH(QStringList, items);
        QCOMPARE(describe(WordDiff::displayItems(original, rewritten)), items);
    }

    void keepsTokensOfCorrectionsWithTheirWords()
    {
        const QList<DisplayItem> items
            = WordDiff::displayItems(QStringLiteral("I has a apple"), QStringLiteral("I have an apple"));
        QCOMPARE(items.size(), 3);
        const DisplayItem &c = items[1];
        QCOMPARE(c.deletedTokens.size(), 2);
        QCOMPARE(c.deletedTokens[1].text, QStringLiteral("a"));
        QCOMPARE(c.deletedTokens[1].type, DiffType::deleted);
        QCOMPARE(c.insertedTokens[0].text, QStringLiteral("have"));
        QCOMPARE(c.insertedTokens[0].type, DiffType::inserted);
    }

    void evaluationsAgreeButTokensAreNew()
    {
        const auto first
            = WordDiff::displayItems(QStringLiteral("the cat sat"), QStringLiteral("the cats sat"));
        const auto second
            = WordDiff::displayItems(QStringLiteral("the cat sat"), QStringLiteral("the cats sat"));
        QCOMPARE(describe(first), describe(second));
        QCOMPARE(first[1].correction, second[1].correction);
        QVERIFY(first[0].token.id != second[0].token.id);
        QSet<QUuid> ids;
        for (const DiffToken &token : WordDiff::diffTokens(QStringLiteral("a b c"), QStringLiteral("a x c")))
            ids.insert(token.id);
        QCOMPARE(ids.size(), 4);
    }

    void commonWordsAreWrittenAsInTheOriginal()
    {
        QCOMPARE(WordDiff::longestCommonSubsequence({"The", "Cat", "sat"}, {"the", "dog", "cat"}),
            QStringList({"The", "Cat"}));
        QCOMPARE(WordDiff::longestCommonSubsequence({}, {"a"}), QStringList());
    }

    // The common words agree with the plain table of lengths, tie rule
    // included, on texts that span several machine words.
    void commonWordsMatchThePlainTable()
    {
        QRandomGenerator random(7);
        const QStringList vocabulary {"a", "b", "c", "D", "e"};
        for (int round = 0; round < 200; ++round) {
            QStringList x, y;
            const int m = random.bounded(150), n = random.bounded(150);
            for (int i = 0; i < m; ++i)
                x.append(vocabulary[random.bounded(5)]);
            for (int j = 0; j < n; ++j)
                y.append(vocabulary[random.bounded(5)]);
            std::vector<std::vector<int>> t(m + 1, std::vector<int>(n + 1, 0));
            const auto same = [](const QString &p, const QString &q) { return p.toLower() == q.toLower(); };
            for (int i = 1; i <= m; ++i)
                for (int j = 1; j <= n; ++j)
                    t[i][j]
                        = same(x[i - 1], y[j - 1]) ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
            QStringList expected;
            for (int i = m, j = n; i > 0 && j > 0;) {
                if (same(x[i - 1], y[j - 1])) {
                    expected.prepend(x[i - 1]);
                    --i, --j;
                } else if (t[i - 1][j] > t[i][j - 1]) {
                    --i;
                } else {
                    --j;
                }
            }
            QCOMPARE(WordDiff::longestCommonSubsequence(x, y), expected);
        }
    }

    void flowLayoutWrapsLikeText_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<qreal>("width"); // negative: unlimited
        QTest::addColumn<QList<QPointF>>("positions");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("nothing") << QList<QSizeF>() << 100.0 << QList<QPointF>() << QSizeF(0, 0);
        QTest::newRow("three words in 70 points")
            << QList<QSizeF> {{30, 16}, {30, 16}, {30, 16}} << 70.0
            << QList<QPointF> {{0, 0}, {34, 0}, {0, 22}} << QSizeF(64, 38);
        QTest::newRow("unlimited width, one line")
            << QList<QSizeF> {{30, 16}, {10, 20}, {5, 12}} << -1.0
            << QList<QPointF> {{0, 0}, {34, 0}, {48, 0}} << QSizeF(53, 20);
        // Wider than the line: it stays where it starts and sticks out; the
        // next word starts a new line.
        QTest::newRow("oversized word") << QList<QSizeF> {{100, 16}, {20, 16}} << 50.0
                                        << QList<QPointF> {{0, 0}, {0, 22}} << QSizeF(100, 38);
        QTest::newRow("oversized after a word")
            << QList<QSizeF> {{20, 16}, {100, 16}, {20, 16}} << 50.0
            << QList<QPointF> {{0, 0}, {0, 22}, {0, 44}} << QSizeF(100, 60);
    }
    void flowLayoutWrapsLikeText()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(qreal, width);
        QFETCH(QList<QPointF>, positions);
        QFETCH(QSizeF, size);
        const auto arrangement
            = FlowLayout::arrange(sizes, width < 0 ? std::nullopt : std::optional<qreal>(width), 4, 6);
        QCOMPARE(arrangement.positions, positions);
        QCOMPARE(arrangement.size, size);
    }
};

QTEST_GUILESS_MAIN(TestWordDiff)
#include "tst_worddiff.moc"

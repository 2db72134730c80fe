#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace tovella {

enum class DiffType { unchanged, deleted, inserted };

// One word of a comparison. Every computation makes new ids.
struct DiffToken
{
    QUuid id;
    QString text;
    DiffType type = DiffType::unchanged;
};

// One contiguous change between the original and the corrected text.
struct GrammarCorrection
{
    QStringList originalWords;
    QStringList correctedWords;
    // The number of display items before this one (not a word position).
    int startIndex = 0;

    // "<startIndex>_<original words run together>_<corrected words run together>":
    // the key under which the view remembers reverted and hovered corrections.
    QString id() const;
    bool operator==(const GrammarCorrection &) const = default;
};

size_t qHash(const GrammarCorrection &correction, size_t seed = 0);

// An unchanged word, or a correction with its deleted and inserted tokens.
struct DisplayItem
{
    bool isCorrection = false;
    DiffToken token;
    GrammarCorrection correction;
    QList<DiffToken> deletedTokens;
    QList<DiffToken> insertedTokens;
};

// The word-by-word comparison of a selection with its corrected text. Words
// are separated by white space and match when their lower-case forms are
// canonically equal; punctuation stays part of the word.
namespace WordDiff {

// Where one word of a text lies, in UTF-16 units.
struct WordSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
};

QStringList tokenize(QStringView text);
// The words of tokenize(), as places in the text.
QList<WordSpan> wordSpans(QStringView text);
// A longest common list of words, written as in the original; on a tie the
// walk back steps in the rewritten words.
QStringList longestCommonSubsequence(const QStringList &original, const QStringList &rewritten);
QList<DiffToken> diffTokens(const QString &original, const QString &rewritten);
QList<DisplayItem> displayItems(const QString &original, const QString &rewritten);

// The key two words are compared by.
QString matchKey(const QString &word);

} // namespace WordDiff

} // namespace tovella

#include "WordDiff.h"

#include "model/UnicodeText.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <cstdint>
#include <vector>

namespace tovella {

using namespace unicode;

QString GrammarCorrection::id() const
{
    return QString::number(startIndex) + QLatin1Char('_') + originalWords.join(QString()) + QLatin1Char('_')
        + correctedWords.join(QString());
}

size_t qHash(const GrammarCorrection &correction, size_t seed)
{
    return qHashMulti(seed, correction.originalWords, correction.correctedWords, correction.startIndex);
}

namespace WordDiff {

QString matchKey(const QString &word)
{
    // Full lower-case mapping, then one canonical form so that a precomposed
    // and a decomposed accent compare equal.
    return word.toLower().normalized(QString::NormalizationForm_C);
}

QStringList tokenize(QStringView text)
{
    QStringList words;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype wordStart = -1;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = graphemes.toNextBoundary();
        if (end < 0)
            end = text.size();
        const char32_t first = QChar::isHighSurrogate(text[start].unicode()) && start + 1 < text.size()
            ? QChar::surrogateToUcs4(text[start], text[start + 1])
            : char32_t(text[start].unicode());
        if (isWhitespaceOrNewline(first)) {
            if (wordStart >= 0)
                words.append(text.mid(wordStart, start - wordStart).toString());
            wordStart = -1;
        } else if (wordStart < 0) {
            wordStart = start;
        }
        start = end;
    }
    if (wordStart >= 0)
        words.append(text.mid(wordStart).toString());
    return words;
}

namespace {

// Both word lists as small integers, equal where the words match, so the
// table compares integers instead of lower-casing words again and again.
struct Interned
{
    std::vector<int> original;
    std::vector<int> rewritten;
};

Interned intern(const QStringList &original, const QStringList &rewritten)
{
    QHash<QString, int> ids;
    Interned result;
    result.original.reserve(original.size());
    result.rewritten.reserve(rewritten.size());
    for (const QString &word : original) {
        const QString key = matchKey(word);
        auto it = ids.constFind(key);
        result.original.push_back(it != ids.cend() ? *it : *ids.insert(key, ids.size()));
    }
    for (const QString &word : rewritten) {
        const QString key = matchKey(word);
        auto it = ids.constFind(key);
        result.rewritten.push_back(it != ids.cend() ? *it : *ids.insert(key, ids.size()));
    }
    return result;
}

template<typename Cell>
QStringList lcsWith(const QStringList &original, const Interned &words)
{
    const size_t m = words.original.size();
    const size_t n = words.rewritten.size();
    const size_t width = n + 1;
    std::vector<Cell> table((m + 1) * width, 0);
    const auto at = [&](size_t i, size_t j) -> Cell & { return table[i * width + j]; };
    for (size_t i = 1; i <= m; ++i) {
        const int a = words.original[i - 1];
        for (size_t j = 1; j <= n; ++j) {
            if (a == words.rewritten[j - 1])
                at(i, j) = at(i - 1, j - 1) + 1;
            else
                at(i, j) = std::max(at(i - 1, j), at(i, j - 1));
        }
    }
    QStringList common;
    size_t i = m, j = n;
    while (i > 0 && j > 0) {
        if (words.original[i - 1] == words.rewritten[j - 1]) {
            common.prepend(original[qsizetype(i - 1)]);
            --i;
            --j;
        } else if (at(i - 1, j) > at(i, j - 1)) {
            --i;
        } else {
            --j;
        }
    }
    return common;
}

QStringList lcsInterned(const QStringList &original, const Interned &words)
{
    if (words.original.empty() || words.rewritten.empty())
        return {};
    // A common list is never longer than the shorter text: 16-bit cells halve
    // the table whenever that fits.
    if (std::min(words.original.size(), words.rewritten.size()) <= UINT16_MAX)
        return lcsWith<std::uint16_t>(original, words);
    return lcsWith<std::uint32_t>(original, words);
}

} // namespace

QStringList longestCommonSubsequence(const QStringList &original, const QStringList &rewritten)
{
    return lcsInterned(original, intern(original, rewritten));
}

QList<DiffToken> diffTokens(const QString &originalText, const QString &rewrittenText)
{
    const QStringList o = tokenize(originalText);
    const QStringList r = tokenize(rewrittenText);
    const QStringList l = longestCommonSubsequence(o, r);
    QStringList oKeys, rKeys, lKeys;
    for (const QString &w : o)
        oKeys.append(matchKey(w));
    for (const QString &w : r)
        rKeys.append(matchKey(w));
    for (const QString &w : l)
        lKeys.append(matchKey(w));

    QList<DiffToken> tokens;
    tokens.reserve(o.size() + r.size());
    qsizetype i = 0, j = 0, k = 0;
    while (i < o.size() || j < r.size()) {
        if (i < o.size() && j < r.size() && k < l.size() && oKeys[i] == lKeys[k] && rKeys[j] == lKeys[k]) {
            tokens.append({QUuid::createUuid(), r[j], DiffType::unchanged});
            ++i, ++j, ++k;
        } else if (i < o.size() && (j >= r.size() || k >= l.size() || oKeys[i] != lKeys[k])) {
            tokens.append({QUuid::createUuid(), o[i], DiffType::deleted});
            ++i;
        } else {
            tokens.append({QUuid::createUuid(), r[j], DiffType::inserted});
            ++j;
        }
    }
    return tokens;
}

QList<DisplayItem> displayItems(const QString &original, const QString &rewritten)
{
    const QList<DiffToken> tokens = diffTokens(original, rewritten);
    QList<DisplayItem> items;
    qsizetype at = 0;
    while (at < tokens.size()) {
        if (tokens[at].type == DiffType::unchanged) {
            DisplayItem item;
            item.token = tokens[at++];
            items.append(std::move(item));
            continue;
        }
        DisplayItem item;
        item.isCorrection = true;
        while (at < tokens.size() && tokens[at].type == DiffType::deleted) {
            item.correction.originalWords.append(tokens[at].text);
            item.deletedTokens.append(tokens[at++]);
        }
        while (at < tokens.size() && tokens[at].type == DiffType::inserted) {
            item.correction.correctedWords.append(tokens[at].text);
            item.insertedTokens.append(tokens[at++]);
        }
        item.correction.startIndex = int(items.size());
        items.append(std::move(item));
    }
    return items;
}

} // namespace WordDiff

} // namespace tovella

#include "WordDiff.h"

#include "model/UnicodeText.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_map>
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

QList<WordSpan> wordSpans(QStringView text)
{
    QList<WordSpan> spans;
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
                spans.append({wordStart, start - wordStart});
            wordStart = -1;
        } else if (wordStart < 0) {
            wordStart = start;
        }
        start = end;
    }
    if (wordStart >= 0)
        spans.append({wordStart, text.size() - wordStart});
    return spans;
}

QStringList tokenize(QStringView text)
{
    QStringList words;
    const QList<WordSpan> spans = wordSpans(text);
    words.reserve(spans.size());
    for (const WordSpan &span : spans)
        words.append(text.mid(span.start, span.length).toString());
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

// Positions in the original of a longest common subsequence. The table of
// common lengths is kept as bit rows: bit i of row j is 0 exactly where the
// length grows from original word i to i + 1 against the first j rewritten
// words, so a length is a count of zero bits, and a row is computed from the
// one before with one addition over machine words.
std::vector<int> lcsInterned(const Interned &words)
{
    const size_t m = words.original.size();
    const size_t n = words.rewritten.size();
    if (m == 0 || n == 0)
        return {};
    const size_t width = (m + 63) / 64;

    // Where each word of the original occurs.
    std::unordered_map<int, size_t> maskOf;
    std::vector<std::uint64_t> masks;
    for (size_t i = 0; i < m; ++i) {
        const auto [it, added] = maskOf.try_emplace(words.original[i], masks.size() / width);
        if (added)
            masks.resize(masks.size() + width, 0);
        masks[it->second * width + i / 64] |= std::uint64_t(1) << (i % 64);
    }

    std::vector<std::uint64_t> rows((n + 1) * width, ~std::uint64_t(0));
    for (size_t j = 1; j <= n; ++j) {
        const std::uint64_t *previous = &rows[(j - 1) * width];
        std::uint64_t *row = &rows[j * width];
        const auto found = maskOf.find(words.rewritten[j - 1]);
        if (found == maskOf.end()) {
            std::copy(previous, previous + width, row);
            continue;
        }
        const std::uint64_t *match = &masks[found->second * width];
        std::uint64_t carry = 0;
        for (size_t k = 0; k < width; ++k) {
            const std::uint64_t v = previous[k];
            const std::uint64_t u = v & match[k];
            const std::uint64_t sum = v + u;
            const std::uint64_t total = sum + carry;
            carry = (sum < v || total < sum) ? 1 : 0;
            row[k] = total | (v & ~match[k]);
        }
    }
    // The length of the common subsequence of the first i original and the
    // first j rewritten words.
    const auto length = [&](size_t i, size_t j) {
        const std::uint64_t *row = &rows[j * width];
        size_t ones = 0;
        for (size_t k = 0; k < i / 64; ++k)
            ones += size_t(std::popcount(row[k]));
        if (i % 64)
            ones += size_t(std::popcount(row[i / 64] & ((std::uint64_t(1) << (i % 64)) - 1)));
        return i - ones;
    };

    std::vector<int> common;
    size_t i = m, j = n;
    while (i > 0 && j > 0) {
        if (words.original[i - 1] == words.rewritten[j - 1]) {
            common.push_back(int(i - 1));
            --i;
            --j;
        } else if (length(i - 1, j) > length(i, j - 1)) {
            --i;
        } else {
            --j; // on a tie, step back in the rewritten words
        }
    }
    std::reverse(common.begin(), common.end());
    return common;
}

// A fresh random identifier without a system call for each token.
QUuid freshId()
{
    quint64 bits[2];
    QRandomGenerator::global()->fillRange(bits);
    QByteArray bytes(reinterpret_cast<const char *>(bits), sizeof bits);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(bytes);
}

} // namespace

QStringList longestCommonSubsequence(const QStringList &original, const QStringList &rewritten)
{
    QStringList common;
    for (int at : lcsInterned(intern(original, rewritten)))
        common.append(original[at]);
    return common;
}

QList<DiffToken> diffTokens(const QString &originalText, const QString &rewrittenText)
{
    const QStringList o = tokenize(originalText);
    const QStringList r = tokenize(rewrittenText);
    const Interned words = intern(o, r);
    std::vector<int> l;
    for (int at : lcsInterned(words))
        l.push_back(words.original[at]);

    QList<DiffToken> tokens;
    tokens.reserve(o.size() + r.size());
    const size_t on = o.size(), rn = r.size(), ln = l.size();
    size_t i = 0, j = 0, k = 0;
    while (i < on || j < rn) {
        if (i < on && j < rn && k < ln && words.original[i] == l[k] && words.rewritten[j] == l[k]) {
            tokens.append({freshId(), r[qsizetype(j)], DiffType::unchanged});
            ++i, ++j, ++k;
        } else if (i < on && (j >= rn || k >= ln || words.original[i] != l[k])) {
            tokens.append({freshId(), o[qsizetype(i)], DiffType::deleted});
            ++i;
        } else {
            tokens.append({freshId(), r[qsizetype(j)], DiffType::inserted});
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

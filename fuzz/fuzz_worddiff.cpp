// The word comparison against the plain table of common lengths: the input is
// two texts (split at the first zero byte); the list of common words, the
// tokens and the display items must agree with the plain computation.
#include "panel/WordDiff.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace tovella;

namespace {

// The textbook table, walked back from the end: a match is taken, otherwise
// the longer side wins and a tie steps back in the rewritten words.
QStringList plainCommonWords(const QStringList &original, const QStringList &rewritten)
{
    const qsizetype m = original.size(), n = rewritten.size();
    QStringList o, r;
    for (const QString &w : original)
        o << WordDiff::matchKey(w);
    for (const QString &w : rewritten)
        r << WordDiff::matchKey(w);
    std::vector<std::vector<int>> length(size_t(m + 1), std::vector<int>(size_t(n + 1), 0));
    for (qsizetype i = 1; i <= m; ++i)
        for (qsizetype j = 1; j <= n; ++j)
            length[i][j] = o[i - 1] == r[j - 1] ? length[i - 1][j - 1] + 1
                                                : std::max(length[i - 1][j], length[i][j - 1]);
    QStringList common;
    qsizetype i = m, j = n;
    while (i > 0 && j > 0) {
        if (o[i - 1] == r[j - 1]) {
            common.prepend(original[i - 1]);
            --i, --j;
        } else if (length[i - 1][j] > length[i][j - 1]) {
            --i;
        } else {
            --j;
        }
    }
    return common;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The plain table is quadratic: keep the inputs small enough for it.
    if (size > 4096)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString original = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString rewritten = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    const QStringList o = WordDiff::tokenize(original);
    const QStringList r = WordDiff::tokenize(rewritten);
    const QStringList common = WordDiff::longestCommonSubsequence(o, r);
    if (common != plainCommonWords(o, r))
        std::abort();

    // The tokens: the original's words in order without the inserted ones,
    // the rewritten words in order without the deleted ones, and as many
    // unchanged words as there are common ones.
    const QList<DiffToken> tokens = WordDiff::diffTokens(original, rewritten);
    QStringList kept, written;
    qsizetype unchanged = 0;
    for (const DiffToken &t : tokens) {
        if (t.type != DiffType::inserted)
            kept << WordDiff::matchKey(t.text);
        if (t.type != DiffType::deleted)
            written << t.text;
        unchanged += t.type == DiffType::unchanged ? 1 : 0;
    }
    QStringList originalKeys;
    for (const QString &w : o)
        originalKeys << WordDiff::matchKey(w);
    if (kept != originalKeys || written != r || unchanged != common.size())
        std::abort();

    // The display items hold every token once, in order.
    qsizetype items = 0;
    for (const DisplayItem &item : WordDiff::displayItems(original, rewritten))
        items += item.isCorrection ? item.deletedTokens.size() + item.insertedTokens.size() : 1;
    if (items != tokens.size())
        std::abort();
    return 0;
}

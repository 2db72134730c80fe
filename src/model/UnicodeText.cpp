/*
 * Classifies, trims, counts and recases text by Unicode rules, and checks or decodes UTF-8 bytes.
 * The functions keep no state between calls. The two white-space tests are the base for the rest:
 * trimming, word counting and capitalising all decide through them what parts words. Counting and
 * cutting by user-perceived character go through Qt's boundary finder instead, since one such
 * character can span several UTF-16 units.
 */
#include "UnicodeText.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace tovella::unicode {

bool isWhitespaceOrNewline(char32_t c)
{
    // Tab, the line breaks and U+0085 are control characters by category, so the switch below
    // would miss them. The no-break space U+00A0 is a space separator and does count.
    if (c >= 0x09 && c <= 0x0D)
        return true;
    if (c == 0x85)
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString trimmedWhitespaceAndNewlines(QStringView text)
{
    // Every white-space and line-break character lies in the BMP, so UTF-16
    // units suffice.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhitespaceOrNewline(text[begin].unicode()))
        ++begin;
    // Testing against begin stops this loop on text that is all white space, where the first loop
    // has already reached the end; the result is then empty.
    while (end > begin && isWhitespaceOrNewline(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool isHorizontalWhitespace(char32_t c)
{
    return c == 0x09 || QChar::category(c) == QChar::Separator_Space;
}

QString trimmedHorizontalWhitespace(QStringView text)
{
    // Every space separator lies in the BMP, so UTF-16 units suffice.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalWhitespace(text[begin].unicode()))
        ++begin;
    while (end > begin && isHorizontalWhitespace(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

std::u32string lowercaseSortKey(QStringView text)
{
    // UTF-16 order differs from code point order above the BMP: U+1F600 starts with the unit D83D
    // and would sort before U+FF5E, though its code point is higher.
    const QList<uint> codePoints = text.toString().toLower().toUcs4();
    return std::u32string(codePoints.cbegin(), codePoints.cend());
}

qsizetype wordCount(QStringView text, qsizetype limit)
{
    qsizetype words = 0;
    bool inWord = false;
    // Every white-space character lies in the BMP, so UTF-16 units suffice; a
    // surrogate half is never white space and simply continues the word.
    for (QChar ch : text) {
        if (isWhitespaceOrNewline(ch.unicode())) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
            // The result can reach limit + 1, which tells the caller the limit was passed: "a b c
            // d" with limit 2 returns 3.
            if (limit >= 0 && words > limit)
                return words;
        }
    }
    return words;
}

qsizetype graphemeCount(QStringView text, qsizetype limit)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    // The finder starts at position 0, so each step ends one cluster, and -1 follows the last. An
    // "e" with a combining acute accent counts as one.
    while (finder.toNextBoundary() != -1) {
        ++count;
        if (limit >= 0 && count > limit)
            break;
    }
    return count;
}

QString leftGraphemes(QStringView text, qsizetype count)
{
    if (count <= 0)
        return QString();
    // A cluster is at least one UTF-16 unit, so a text this short is whole.
    if (text.size() <= count)
        return text.toString();
    // With "e", U+0301, "x" and a count of 1, the first boundary is at 2, so both units of the
    // accented letter are kept.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype clusters = 0;
    qsizetype boundary = 0;
    while (clusters < count) {
        boundary = finder.toNextBoundary();
        if (boundary == -1)
            return text.toString();
        ++clusters;
    }
    return text.left(boundary).toString();
}

QString capitalizedWords(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character, because its halves have no case mapping of
        // their own. An unpaired half passes through as a single unit.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const QStringView character = text.sliced(i, pair ? 2 : 1);
        if (isWhitespaceOrNewline(c)) {
            result += character;
            wordStart = true;
        } else {
            // The first character uses up the capital even if it is not a letter, so "(draft"
            // stays as it is. Strings are converted rather than single characters because a
            // mapping may grow: "ß" becomes "SS".
            result += wordStart ? character.toString().toUpper() : character.toString().toLower();
            wordStart = false;
        }
        i += character.size();
    }
    return result;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Fast path over ASCII, eight bytes at a time.
        while (end - p >= 8) {
            // Copying into a word avoids an unaligned read. A set top bit in one of the eight
            // bytes means non-ASCII, and the byte-wise code below takes over.
            quint64 word;
            memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        // The smallest code point that needs this sequence length; a lower result is an overlong
        // form, such as C0 80, which decodes to 0.
        char32_t min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all be present before they are read.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts only when its result is turned into a QString, so the declared type
    // matters: with auto, hasError() would be asked before any decoding. Stateless makes a
    // sequence cut off at the end an error instead of holding it for a next call.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace tovella::unicode

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// Unicode rules shared by the application: word splitting on white space,
// user-perceived characters and strict UTF-8 validation. Never count bytes or
// UTF-16 units where a person would count characters.
namespace tovella::unicode {

// White space and line breaks: general category Z plus U+0009..U+000D and U+0085.
bool isWhitespaceOrNewline(char32_t c);

// The text without white space or line breaks at either end.
QString trimmedWhitespaceAndNewlines(QStringView text);

// Space separators (general category Zs) and the tab; not line breaks.
bool isHorizontalWhitespace(char32_t c);

// The text without horizontal white space at either end.
QString trimmedHorizontalWhitespace(QStringView text);

// The key that orders texts by their lower-case forms compared code point by
// code point (not by UTF-16 unit, not by the locale's collation).
std::u32string lowercaseSortKey(QStringView text);

// Number of non-empty pieces left when the text is split at every white-space or
// line-break character. Stops counting once it passes limit (when limit >= 0).
qsizetype wordCount(QStringView text, qsizetype limit = -1);

// Number of extended grapheme clusters. Stops counting once it passes limit.
qsizetype graphemeCount(QStringView text, qsizetype limit = -1);

// The first count extended grapheme clusters of the text (all of it when it has
// fewer); never cuts inside a cluster.
QString leftGraphemes(QStringView text, qsizetype count);

// Each word's first letter in upper case and the rest in lower case; words
// are parted by white space, which is kept as it is ("billing  manager" reads
// "Billing  Manager", "co-owner" reads "Co-owner").
QString capitalizedWords(QStringView text);

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
bool isValidUtf8(QByteArrayView bytes);

// The bytes as text when they are well-formed UTF-8 (a leading byte-order
// mark is dropped); none otherwise, never a text with replacement characters.
std::optional<QString> decodeUtf8(QByteArrayView bytes);

} // namespace tovella::unicode

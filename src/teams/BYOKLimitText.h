#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// How a member limit reads and shows in its field: the locale's integer
// format with its digit grouping ("5,000" in English).
namespace tovella::BYOKLimitText {

QString format(qint64 value, const QLocale &locale);
// A whole 64-bit number in the locale's format, grouped correctly or not
// grouped at all; none for anything else ("5,00", "abc", "2.5", past 64 bits).
std::optional<qint64> parse(const QString &text, const QLocale &locale);

} // namespace tovella::BYOKLimitText

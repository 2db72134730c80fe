#pragma once

#include <QJsonValue>

#include <optional>

namespace tovella {

// A JSON number as a 64-bit integer when it is a whole number in range; none
// for fractions, numbers beyond 64 bits and anything that is not a number.
// Integers the parser kept exact are taken as they are, never through a
// double, so every 64-bit value survives a round trip through a file.
std::optional<qint64> jsonInteger(const QJsonValue &value);

// A double as a 64-bit integer when it is one exactly; none for fractions,
// NaN and values beyond the range (casting those would be undefined).
std::optional<qint64> exactInteger(double value);

} // namespace tovella

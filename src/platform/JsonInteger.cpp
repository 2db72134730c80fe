#include "JsonInteger.h"

#include <QVariant>

#include <cmath>

namespace tovella {

std::optional<qint64> exactInteger(double value)
{
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (!(value >= -limit && value < limit) || std::trunc(value) != value)
        return std::nullopt;
    return qint64(value);
}

std::optional<qint64> jsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The parser keeps digits without a fraction or exponent that fit in 64
    // bits as an integer; anything else arrives as a double.
    const QVariant number = value.toVariant();
    if (number.typeId() == QMetaType::LongLong)
        return number.toLongLong();
    return exactInteger(value.toDouble());
}

} // namespace tovella

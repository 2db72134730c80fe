#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace tovella {

// Enumerations that travel as raw-value strings specialise RawEnumTraits with a
// table of their cases in declaration order.
template<typename E>
struct RawEnumTraits;

template<typename E>
struct RawCase
{
    E value;
    const char16_t *raw;
};

template<typename E>
QString rawValue(E value)
{
    for (const auto &c : RawEnumTraits<E>::cases)
        if (c.value == value)
            return QString::fromUtf16(c.raw);
    return {};
}

// The case whose raw value equals text exactly (same letters, same case, nothing
// around it), or nothing.
template<typename E>
std::optional<E> fromRawValue(QStringView text)
{
    for (const auto &c : RawEnumTraits<E>::cases)
        if (text == QStringView(c.raw))
            return c.value;
    return std::nullopt;
}

template<typename E>
QList<E> allCases()
{
    QList<E> out;
    for (const auto &c : RawEnumTraits<E>::cases)
        out.append(c.value);
    return out;
}

} // namespace tovella

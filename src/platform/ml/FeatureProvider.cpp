/*
 * Holds the named inputs and outputs of a model as tagged values in a small list. The function
 * that builds a value fixes the variant alternative, which type() and the getters test later. A
 * getter asked for another kind does not throw: the two number kinds convert into each other, and
 * the rest fall back to null, zero or an empty text. set() searches before it appends, so a name
 * occurs once and a lookup can stop at its first match.
 */
#include "FeatureProvider.h"

namespace tovella::ml {

FeatureValue FeatureValue::fromMultiArray(std::shared_ptr<MultiArray> array)
{
    return FeatureValue(Storage(std::move(array)));
}

FeatureValue FeatureValue::fromInt64(qint64 value)
{
    return FeatureValue(Storage(value));
}

FeatureValue FeatureValue::fromDouble(double value)
{
    return FeatureValue(Storage(value));
}

FeatureValue FeatureValue::fromString(QString value)
{
    return FeatureValue(Storage(std::move(value)));
}

FeatureValue::Type FeatureValue::type() const
{
    // The cases follow the order of the alternatives in Storage, so reordering that variant means
    // renumbering them.
    switch (m_storage.index()) {
    case 0:
        return Type::MultiArray;
    case 1:
        return Type::Int64;
    case 2:
        return Type::Double;
    default:
        return Type::String;
    }
}

std::shared_ptr<MultiArray> FeatureValue::multiArrayValue() const
{
    if (const auto *array = std::get_if<std::shared_ptr<MultiArray>>(&m_storage))
        return *array;
    return nullptr;
}

qint64 FeatureValue::int64Value() const
{
    if (const auto *v = std::get_if<qint64>(&m_storage))
        return *v;
    // The fraction is cut towards zero: 2.9 reads as 2 and -2.9 as -2.
    if (const auto *d = std::get_if<double>(&m_storage))
        return qint64(*d);
    return 0;
}

double FeatureValue::doubleValue() const
{
    if (const auto *v = std::get_if<double>(&m_storage))
        return *v;
    if (const auto *i = std::get_if<qint64>(&m_storage))
        return double(*i);
    return 0;
}

QString FeatureValue::stringValue() const
{
    if (const auto *v = std::get_if<QString>(&m_storage))
        return *v;
    return {};
}

FeatureProvider::~FeatureProvider() = default;

DictionaryFeatureProvider::DictionaryFeatureProvider(const QHash<QString, FeatureValue> &features)
{
    m_features.reserve(features.size());
    // A QHash holds a key once, so appending without the search in set() still keeps the names
    // unique.
    for (auto it = features.cbegin(); it != features.cend(); ++it)
        m_features.append({it.key(), it.value()});
}

void DictionaryFeatureProvider::set(const QString &name, FeatureValue value)
{
    for (auto &feature : m_features) {
        if (feature.first == name) {
            feature.second = std::move(value);
            return;
        }
    }
    m_features.append({name, std::move(value)});
}

void DictionaryFeatureProvider::setArray(const QString &name, std::shared_ptr<MultiArray> array)
{
    set(name, FeatureValue::fromMultiArray(std::move(array)));
}

QSet<QString> DictionaryFeatureProvider::featureNames() const
{
    QSet<QString> names;
    for (const auto &feature : m_features)
        names.insert(feature.first);
    return names;
}

std::optional<FeatureValue> DictionaryFeatureProvider::featureValue(const QString &name) const
{
    for (const auto &feature : m_features)
        if (feature.first == name)
            return feature.second;
    return std::nullopt;
}

} // namespace tovella::ml

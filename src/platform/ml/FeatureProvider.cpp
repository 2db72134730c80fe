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

void DictionaryFeatureProvider::setArray(const QString &name, std::shared_ptr<MultiArray> array)
{
    set(name, FeatureValue::fromMultiArray(std::move(array)));
}

QSet<QString> DictionaryFeatureProvider::featureNames() const
{
    QSet<QString> names;
    for (auto it = m_features.cbegin(); it != m_features.cend(); ++it)
        names.insert(it.key());
    return names;
}

std::optional<FeatureValue> DictionaryFeatureProvider::featureValue(const QString &name) const
{
    auto it = m_features.constFind(name);
    if (it == m_features.cend())
        return std::nullopt;
    return *it;
}

} // namespace tovella::ml

#pragma once

#include "platform/ml/MultiArray.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace tovella::ml {

// One named input or output of a model: a multi-dimensional array, a number or a text.
class FeatureValue
{
public:
    enum class Type { MultiArray, Int64, Double, String };

    static FeatureValue fromMultiArray(std::shared_ptr<MultiArray> array);
    static FeatureValue fromInt64(qint64 value);
    static FeatureValue fromDouble(double value);
    static FeatureValue fromString(QString value);

    Type type() const;
    // The array, or null when the value is not an array.
    std::shared_ptr<MultiArray> multiArrayValue() const;
    qint64 int64Value() const;
    double doubleValue() const;
    QString stringValue() const;

private:
    using Storage = std::variant<std::shared_ptr<MultiArray>, qint64, double, QString>;
    explicit FeatureValue(Storage storage)
        : m_storage(std::move(storage))
    { }
    Storage m_storage;
};

// Name to value: what a model is given and what it answers.
class FeatureProvider
{
public:
    virtual ~FeatureProvider();
    virtual QSet<QString> featureNames() const = 0;
    // The value of that name, or nothing when the provider has none.
    virtual std::optional<FeatureValue> featureValue(const QString &name) const = 0;
};

// A model's inputs and outputs are a handful of names, so they are kept in
// one small list searched in order: no table to build for each prediction.
class DictionaryFeatureProvider : public FeatureProvider
{
public:
    DictionaryFeatureProvider() = default;
    explicit DictionaryFeatureProvider(const QHash<QString, FeatureValue> &features);

    // Sets the value of that name, replacing the one it had.
    void set(const QString &name, FeatureValue value);
    void setArray(const QString &name, std::shared_ptr<MultiArray> array);

    QSet<QString> featureNames() const override;
    std::optional<FeatureValue> featureValue(const QString &name) const override;

private:
    QList<std::pair<QString, FeatureValue>> m_features;
};

} // namespace tovella::ml

#include "BYOKRecords.h"

#include "model/StrictJson.h"
#include "platform/JsonInteger.h"

#include <QJsonArray>

namespace tovella {

namespace {

using namespace json;

// Limits are read without a detour through double, so every 64-bit value stays exact.
std::optional<qint64> optionalLimit(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    const std::optional<qint64> value = jsonInteger(v);
    if (!value)
        fail(key, "is not a whole number");
    return value;
}

void putLimit(QJsonObject &o, const QString &key, const std::optional<qint64> &value)
{
    if (value)
        o.insert(key, QJsonValue(*value));
}

} // namespace

QList<BYOKProvider> BYOKProviders::allCases()
{
    return {BYOKProvider::anthropic, BYOKProvider::openai, BYOKProvider::google};
}

std::optional<BYOKProvider> BYOKProviders::fromRawValue(const QString &rawValue)
{
    for (BYOKProvider provider : allCases()) {
        if (BYOKProviders::rawValue(provider) == rawValue)
            return provider;
    }
    return std::nullopt;
}

QString BYOKProviders::rawValue(BYOKProvider provider)
{
    switch (provider) {
    case BYOKProvider::anthropic:
        return QStringLiteral("anthropic");
    case BYOKProvider::openai:
        return QStringLiteral("openai");
    case BYOKProvider::google:
        return QStringLiteral("google");
    }
    return QString();
}

QString BYOKProviders::displayName(BYOKProvider provider)
{
    switch (provider) {
    case BYOKProvider::anthropic:
        return QStringLiteral("Anthropic");
    case BYOKProvider::openai:
        return QStringLiteral("OpenAI");
    case BYOKProvider::google:
        return QStringLiteral("Google Gemini");
    }
    return QString();
}

QString BYOKProviders::keyPlaceholder(BYOKProvider provider)
{
    switch (provider) {
    case BYOKProvider::anthropic:
        return QStringLiteral("sk-ant-...");
    case BYOKProvider::openai:
        return QStringLiteral("sk-...");
    case BYOKProvider::google:
        return QStringLiteral("AIza...");
    }
    return QString();
}

BYOKProviderStatus BYOKProviderStatus::fromJson(const QJsonObject &o)
{
    BYOKProviderStatus r;
    r.hasKey = requiredBool(o, QStringLiteral("hasKey"));
    r.validated = requiredBool(o, QStringLiteral("validated"));
    r.validatedAt = optionalString(o, QStringLiteral("validatedAt"));
    return r;
}

QJsonObject BYOKProviderStatus::toJson() const
{
    QJsonObject o {{QStringLiteral("hasKey"), hasKey}, {QStringLiteral("validated"), validated}};
    putOptional(o, QStringLiteral("validatedAt"), validatedAt);
    return o;
}

BYOKStatus BYOKStatus::fromJson(const QJsonObject &o)
{
    BYOKStatus r;
    r.enabled = requiredBool(o, QStringLiteral("enabled"));
    const QJsonObject providers = requiredObject(o, QStringLiteral("providers"));
    for (auto it = providers.begin(); it != providers.end(); ++it) {
        if (!it.value().isObject())
            fail(QStringLiteral("providers"), "holds an entry that is not an object");
        r.providers.insert(it.key(), BYOKProviderStatus::fromJson(it.value().toObject()));
    }
    const QString modelsKey = QStringLiteral("enabledModels");
    for (const QJsonValue &id : requiredArray(o, modelsKey)) {
        if (!id.isString())
            fail(modelsKey, "holds an item that is not a string");
        r.enabledModels.append(id.toString());
    }
    return r;
}

QJsonObject BYOKStatus::toJson() const
{
    QJsonObject entries;
    for (auto it = providers.begin(); it != providers.end(); ++it)
        entries.insert(it.key(), it.value().toJson());
    return {{QStringLiteral("enabled"), enabled}, {QStringLiteral("providers"), entries},
        {QStringLiteral("enabledModels"), QJsonArray::fromStringList(enabledModels)}};
}

BYOKValidationResult BYOKValidationResult::fromJson(const QJsonObject &o)
{
    BYOKValidationResult r;
    r.success = requiredBool(o, QStringLiteral("success"));
    r.error = optionalString(o, QStringLiteral("error"));
    return r;
}

QJsonObject BYOKValidationResult::toJson() const
{
    QJsonObject o {{QStringLiteral("success"), success}};
    putOptional(o, QStringLiteral("error"), error);
    return o;
}

BYOKProviderModel BYOKProviderModel::fromJson(const QJsonObject &o)
{
    BYOKProviderModel r;
    r.id = requiredString(o, QStringLiteral("id"));
    r.displayName = requiredString(o, QStringLiteral("displayName"));
    r.provider = requiredString(o, QStringLiteral("provider"));
    return r;
}

QJsonObject BYOKProviderModel::toJson() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("displayName"), displayName},
        {QStringLiteral("provider"), provider}};
}

size_t qHash(const BYOKProviderModel &model, size_t seed) noexcept
{
    return qHash(model.id, seed);
}

BYOKModelsResponse BYOKModelsResponse::fromJson(const QJsonObject &o)
{
    return {requiredList<BYOKProviderModel>(o, QStringLiteral("models"))};
}

BYOKLimits BYOKLimits::fromJson(const QJsonObject &o)
{
    BYOKLimits r;
    r.maxWordsPerCheck = optionalLimit(o, QStringLiteral("maxWordsPerCheck"));
    r.ratePerMinute = optionalLimit(o, QStringLiteral("ratePerMinute"));
    r.maxActionsPerUserPerMonth = optionalLimit(o, QStringLiteral("maxActionsPerUserPerMonth"));
    r.contextMaxChars = optionalLimit(o, QStringLiteral("contextMaxChars"));
    return r;
}

QJsonObject BYOKLimits::toJson() const
{
    QJsonObject o;
    putLimit(o, QStringLiteral("maxWordsPerCheck"), maxWordsPerCheck);
    putLimit(o, QStringLiteral("ratePerMinute"), ratePerMinute);
    putLimit(o, QStringLiteral("maxActionsPerUserPerMonth"), maxActionsPerUserPerMonth);
    putLimit(o, QStringLiteral("contextMaxChars"), contextMaxChars);
    return o;
}

BYOKLimitsResponse BYOKLimitsResponse::fromJson(const QJsonObject &o)
{
    return {BYOKLimits::fromJson(requiredObject(o, QStringLiteral("limits")))};
}

} // namespace tovella

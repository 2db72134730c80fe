#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The records of a team's own AI-provider keys as the backend's "/byok" paths
// send and take them. Decoding follows the team records' rules: a required key
// missing, null or of another JSON type fails with JsonDecodeError, an optional
// one missing or null is absent, unknown keys are ignored. toJson() leaves
// absent values out. No record ever holds a key's text.
namespace tovella {

// The providers a team can hold a key for, in the order their rows show.
enum class BYOKProvider { anthropic, openai, google };

namespace BYOKProviders {
QList<BYOKProvider> allCases();
// Exactly "anthropic", "openai" or "google"; any other text (other letter case
// included) names no provider.
std::optional<BYOKProvider> fromRawValue(const QString &rawValue);
QString rawValue(BYOKProvider provider);
// Shown as it stands, never translated.
QString displayName(BYOKProvider provider);
// What every key of the provider begins with, then "...": a hint only.
QString keyPlaceholder(BYOKProvider provider);
} // namespace BYOKProviders

struct BYOKProviderStatus
{
    bool hasKey = false;
    bool validated = false;
    std::optional<QString> validatedAt; // the backend's text, never parsed

    static BYOKProviderStatus fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const BYOKProviderStatus &) const = default;
};

// The team's key state. providers is keyed by raw value and keeps entries for
// providers this client does not know.
struct BYOKStatus
{
    bool enabled = false;
    QMap<QString, BYOKProviderStatus> providers;
    QList<QString> enabledModels;

    static BYOKStatus fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const BYOKStatus &) const = default;
};

// The backend's verdict on a key it was given.
struct BYOKValidationResult
{
    bool success = false;
    std::optional<QString> error;

    static BYOKValidationResult fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const BYOKValidationResult &) const = default;
};

// One model the team's keys reach. Equal when all three fields are; the hash
// takes the id alone.
struct BYOKProviderModel
{
    QString id;
    QString displayName;
    QString provider;

    static BYOKProviderModel fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const BYOKProviderModel &) const = default;
};

size_t qHash(const BYOKProviderModel &model, size_t seed = 0) noexcept;

struct BYOKModelsResponse
{
    QList<BYOKProviderModel> models;

    static BYOKModelsResponse fromJson(const QJsonObject &object);
};

// The members' limits; an absent limit means none. 64-bit whole numbers.
struct BYOKLimits
{
    std::optional<qint64> maxWordsPerCheck;
    std::optional<qint64> ratePerMinute;
    std::optional<qint64> maxActionsPerUserPerMonth;
    std::optional<qint64> contextMaxChars;

    static BYOKLimits fromJson(const QJsonObject &object);
    // Four absent limits write {}.
    QJsonObject toJson() const;
    bool operator==(const BYOKLimits &) const = default;
};

struct BYOKLimitsResponse
{
    BYOKLimits limits;

    static BYOKLimitsResponse fromJson(const QJsonObject &object);
};

} // namespace tovella

/*
 * Converts a preset to a JSON object and back, with the same key constants for both directions.
 * Reading checks the form of the id before it builds a preset, while action and tone stay raw
 * text, so a value that no enumerator matches still survives a load and a save.
 */
#include "AppPreset.h"

#include "model/StrictJson.h"

#include "model/Errors.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QRegularExpression>

namespace tovella {

namespace {

const QString kId = QStringLiteral("id");
const QString kBundleIdentifier = QStringLiteral("bundleIdentifier");
const QString kAppName = QStringLiteral("appName");
const QString kModelId = QStringLiteral("modelId");
const QString kAction = QStringLiteral("action");
const QString kTone = QStringLiteral("tone");

} // namespace

using namespace json;

AppPreset AppPreset::makeNew(const QString &bundleIdentifier, const QString &appName)
{
    return AppPreset {QUuid::createUuid(), bundleIdentifier, appName, std::nullopt, QStringLiteral("rewrite"),
        QStringLiteral("none")};
}

QJsonObject AppPreset::toJson() const
{
    QJsonObject o;
    // QUuid prints lower-case digits in braces by default. The braces must go, because the pattern
    // in fromJson() rejects them.
    o.insert(kId, id.toString(QUuid::WithoutBraces).toUpper());
    o.insert(kBundleIdentifier, bundleIdentifier);
    o.insert(kAppName, appName);
    putOptional(o, kModelId, modelId);
    putOptional(o, kAction, action);
    putOptional(o, kTone, tone);
    return o;
}

AppPreset AppPreset::fromJson(const QJsonObject &o)
{
    // QUuid::fromString() returns the null id for text it cannot parse, so without this check
    // several damaged presets could end up sharing one id.
    static const QRegularExpression uuidText(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QString idText = requiredString(o, kId);
    if (!uuidText.match(idText).hasMatch())
        fail(kId, "is not a UUID");
    AppPreset preset;
    preset.id = QUuid::fromString(idText);
    preset.bundleIdentifier = requiredString(o, kBundleIdentifier);
    preset.appName = requiredString(o, kAppName);
    preset.modelId = optionalString(o, kModelId);
    preset.action = optionalString(o, kAction);
    preset.tone = optionalString(o, kTone);
    return preset;
}

size_t qHash(const InstalledApp &app, size_t seed)
{
    // Has to use the id alone, as equality does: equal entries must hash alike.
    return qHash(app.id, seed);
}

} // namespace tovella

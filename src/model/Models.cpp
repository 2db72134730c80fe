/*
 * Gives the shared enumerations their English labels and converts the backend's records from and
 * to JSON. A body passes through parseJsonObject, which insists on a single top-level object, and
 * then through the record's fromJson, which hands nested records to their own fromJson. Each
 * toJson writes under the keys that its fromJson reads, and ModelService depends on this when it
 * stores the catalogue and decodes it later. A key renamed on one side must therefore be renamed
 * on the other.
 */
#include "Models.h"

#include "model/Errors.h"
#include "model/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tovella {

QString displayName(TovellaAction action)
{
    // Without a default case, a compiler that checks switches over enumerations can point out a
    // new action that has no label.
    switch (action) {
    case TovellaAction::rewrite:
        return QStringLiteral("Rewrite");
    case TovellaAction::grammar:
        return QStringLiteral("Grammar Check");
    case TovellaAction::concise:
        return QStringLiteral("Make Concise");
    case TovellaAction::expand:
        return QStringLiteral("Expand");
    case TovellaAction::summarize:
        return QStringLiteral("Summarize");
    case TovellaAction::translate:
        return QStringLiteral("Translate");
    case TovellaAction::prompt:
        return QStringLiteral("Prompt");
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer;
    // the result is a null string.
    return {};
}

QString displayName(WritingTone tone)
{
    // Handled first because its raw value would otherwise be shown as "None".
    if (tone == WritingTone::none)
        return QStringLiteral("Default");
    QString raw = rawValue(tone);
    // Writing to index 0 needs a non-empty string, and rawValue returns an empty one for a case
    // its table lacks. Each new tone therefore needs a row in RawEnumTraits. For example, "casual"
    // becomes "Casual".
    raw[0] = raw[0].toUpper();
    return raw;
}

// The label is the raw value with its first letter raised, "hindi" giving "Hindi", so changing a
// raw value changes the label as well. As with tones, a language without a table row has no first
// letter to raise.
QString displayName(TargetLanguage language)
{
    QString raw = rawValue(language);
    raw[0] = raw[0].toUpper();
    return raw;
}

QString menuLabel(const RemoteModel &model)
{
    return model.isDeprecated ? model.displayName + QStringLiteral(" ⚠️") : model.displayName;
}

using namespace json;

QJsonObject parseJsonObject(const QByteArray &body)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Tested before the shape, since a failed parse leaves a null document that would otherwise be
    // reported as not being an object.
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(QStringLiteral("not valid JSON: %1").arg(error.errorString()));
    // Valid JSON may still be an array: "[]" gets past the parse and is refused here.
    if (!doc.isObject())
        throw JsonDecodeError(QStringLiteral("not a JSON object"));
    return doc.object();
}

UserSettings UserSettings::fromJson(const QJsonObject &o)
{
    UserSettings s;
    s.defaultModel = optionalString(o, QStringLiteral("defaultModel"));
    s.defaultAction = optionalString(o, QStringLiteral("defaultAction"));
    s.hotkeyEnabled = optionalBool(o, QStringLiteral("hotkeyEnabled"));
    return s;
}

QJsonObject UserSettings::toJson() const
{
    QJsonObject o;
    putOptional(o, QStringLiteral("defaultModel"), defaultModel);
    putOptional(o, QStringLiteral("defaultAction"), defaultAction);
    putOptional(o, QStringLiteral("hotkeyEnabled"), hotkeyEnabled);
    return o;
}

UserInfo UserInfo::fromJson(const QJsonObject &o)
{
    UserInfo info;
    // Settings that are absent stay unset, which is different from a settings object whose own
    // fields are all unset. toJson keeps the two apart by writing the key only when settings is
    // present.
    if (const auto settings = optionalObject(o, QStringLiteral("settings")))
        info.settings = UserSettings::fromJson(*settings);
    info.timezone = optionalString(o, QStringLiteral("timezone"));
    return info;
}

QJsonObject UserInfo::toJson() const
{
    QJsonObject o;
    if (settings)
        o.insert(QStringLiteral("settings"), settings->toJson());
    putOptional(o, QStringLiteral("timezone"), timezone);
    return o;
}

InitResponse InitResponse::fromJson(const QJsonObject &o)
{
    InitResponse r;
    r.status = requiredString(o, QStringLiteral("status"));
    r.timezone = optionalString(o, QStringLiteral("timezone"));
    return r;
}

QJsonObject InitResponse::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("status"), status);
    putOptional(o, QStringLiteral("timezone"), timezone);
    return o;
}

// The tier may be absent, so code that sorts models by it has to handle none; groupByTier counts
// such a model as standard.
RemoteModel RemoteModel::fromJson(const QJsonObject &o)
{
    RemoteModel m;
    m.id = requiredString(o, QStringLiteral("id"));
    m.displayName = requiredString(o, QStringLiteral("displayName"));
    m.provider = requiredString(o, QStringLiteral("provider"));
    m.category = requiredString(o, QStringLiteral("category"));
    m.tier = optionalString(o, QStringLiteral("tier"));
    m.isDefault = requiredBool(o, QStringLiteral("isDefault"));
    m.isDeprecated = requiredBool(o, QStringLiteral("isDeprecated"));
    m.deprecationMessage = optionalString(o, QStringLiteral("deprecationMessage"));
    m.description = optionalString(o, QStringLiteral("description"));
    return m;
}

QJsonObject RemoteModel::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("displayName"), displayName);
    o.insert(QStringLiteral("provider"), provider);
    o.insert(QStringLiteral("category"), category);
    putOptional(o, QStringLiteral("tier"), tier);
    o.insert(QStringLiteral("isDefault"), isDefault);
    o.insert(QStringLiteral("isDeprecated"), isDeprecated);
    putOptional(o, QStringLiteral("deprecationMessage"), deprecationMessage);
    putOptional(o, QStringLiteral("description"), description);
    return o;
}

ModelsResponse ModelsResponse::fromJson(const QJsonObject &o)
{
    ModelsResponse r;
    const QJsonValue models = o.value(QStringLiteral("models"));
    // Absence is tested before the type because a missing or null value is not an array either,
    // and would be reported as "is not a list".
    if (models.isUndefined() || models.isNull())
        fail(QStringLiteral("models"), "is missing");
    if (!models.isArray())
        fail(QStringLiteral("models"), "is not a list");
    // Entries keep the order received, and that order matters: validModelId falls back on the
    // first one. An empty array is accepted and gives an empty list.
    for (const QJsonValue &v : models.toArray()) {
        if (!v.isObject())
            fail(QStringLiteral("models"), "holds an entry that is not an object");
        r.models.append(RemoteModel::fromJson(v.toObject()));
    }
    r.defaultModelId = optionalString(o, QStringLiteral("defaultModelId"));
    r.byokEnabled = optionalBool(o, QStringLiteral("byokEnabled"));
    return r;
}

QJsonObject ModelsResponse::toJson() const
{
    QJsonObject o;
    QJsonArray list;
    for (const RemoteModel &m : models)
        list.append(m.toJson());
    // Written even when the list is empty, because fromJson treats a missing key differently from
    // an empty array.
    o.insert(QStringLiteral("models"), list);
    putOptional(o, QStringLiteral("defaultModelId"), defaultModelId);
    putOptional(o, QStringLiteral("byokEnabled"), byokEnabled);
    return o;
}

} // namespace tovella

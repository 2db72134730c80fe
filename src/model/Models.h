#pragma once

#include "model/RawEnum.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The vocabulary shared by every part of the application: rewrite actions,
// tones, translation targets, and the account and catalogue records that the
// backend answers with.
namespace tovella {

enum class TovellaAction { rewrite, grammar, concise, expand, summarize, translate, prompt };

enum class WritingTone {
    none,
    professional,
    casual,
    friendly,
    formal,
    confident,
    empathetic,
    persuasive,
    witty,
    technical
};

enum class TargetLanguage {
    english,
    chinese,
    hindi,
    spanish,
    french,
    arabic,
    bengali,
    portuguese,
    russian,
    japanese
};

template<>
struct RawEnumTraits<TovellaAction>
{
    static constexpr RawCase<TovellaAction> cases[] = {
        {TovellaAction::rewrite, u"rewrite"},
        {TovellaAction::grammar, u"grammar"},
        {TovellaAction::concise, u"concise"},
        {TovellaAction::expand, u"expand"},
        {TovellaAction::summarize, u"summarize"},
        {TovellaAction::translate, u"translate"},
        {TovellaAction::prompt, u"prompt"},
    };
};

template<>
struct RawEnumTraits<WritingTone>
{
    static constexpr RawCase<WritingTone> cases[] = {
        {WritingTone::none, u"none"},
        {WritingTone::professional, u"professional"},
        {WritingTone::casual, u"casual"},
        {WritingTone::friendly, u"friendly"},
        {WritingTone::formal, u"formal"},
        {WritingTone::confident, u"confident"},
        {WritingTone::empathetic, u"empathetic"},
        {WritingTone::persuasive, u"persuasive"},
        {WritingTone::witty, u"witty"},
        {WritingTone::technical, u"technical"},
    };
};

template<>
struct RawEnumTraits<TargetLanguage>
{
    static constexpr RawCase<TargetLanguage> cases[] = {
        {TargetLanguage::english, u"english"},
        {TargetLanguage::chinese, u"chinese"},
        {TargetLanguage::hindi, u"hindi"},
        {TargetLanguage::spanish, u"spanish"},
        {TargetLanguage::french, u"french"},
        {TargetLanguage::arabic, u"arabic"},
        {TargetLanguage::bengali, u"bengali"},
        {TargetLanguage::portuguese, u"portuguese"},
        {TargetLanguage::russian, u"russian"},
        {TargetLanguage::japanese, u"japanese"},
    };
};

// Fixed English names, whatever the interface language.
QString displayName(TovellaAction action);
QString displayName(WritingTone tone);
QString displayName(TargetLanguage language);

// The account's preferences as the backend keeps them.
struct UserSettings
{
    std::optional<QString> defaultModel;
    std::optional<QString> defaultAction;
    std::optional<bool> hotkeyEnabled;

    static UserSettings fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const UserSettings &) const = default;
};

// The answer of GET /user.
struct UserInfo
{
    std::optional<UserSettings> settings;
    std::optional<QString> timezone;

    static UserInfo fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const UserInfo &) const = default;
};

// The answer of POST /user/init.
struct InitResponse
{
    QString status;
    std::optional<QString> timezone;

    static InitResponse fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const InitResponse &) const = default;
};

// One model of the backend's catalogue.
struct RemoteModel
{
    QString id;
    QString displayName;
    QString provider;
    QString category;
    std::optional<QString> tier;
    bool isDefault = false;
    bool isDeprecated = false;
    std::optional<QString> deprecationMessage;
    std::optional<QString> description;

    static RemoteModel fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const RemoteModel &) const = default;
};

// A model's entry in the model menus: its name, marked " ⚠️" while deprecated.
QString menuLabel(const RemoteModel &model);

// The catalogue answer of GET /models.
struct ModelsResponse
{
    QList<RemoteModel> models;
    std::optional<QString> defaultModelId;
    std::optional<bool> byokEnabled;

    static ModelsResponse fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ModelsResponse &) const = default;
};

// Decodes a whole answer body into a record; throws JsonDecodeError when the
// bytes are not JSON, not an object, or do not match the record.
template<typename Record>
Record decodeRecord(const QByteArray &body);

QJsonObject parseJsonObject(const QByteArray &body);

template<typename Record>
Record decodeRecord(const QByteArray &body)
{
    return Record::fromJson(parseJsonObject(body));
}

} // namespace tovella

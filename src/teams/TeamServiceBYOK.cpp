// The provider-key requests of the team client, under its common rules.

#include "TeamService.h"

#include "model/Models.h"

#include <QJsonArray>

namespace tovella {

QCoro::Task<BYOKStatus> TeamService::getBYOKKeys()
{
    const QByteArray body = co_await request(Method::Get, QStringLiteral("/byok/keys"));
    co_return decodeRecord<BYOKStatus>(body);
}

QCoro::Task<BYOKValidationResult> TeamService::setBYOKKey(QString provider, QString apiKey)
{
    // Build the payload before the wipe below: it keeps its own reference to the key text, so
    // clearing the parameter doesn't empty it.
    QJsonObject payload {{QStringLiteral("provider"), provider}, {QStringLiteral("apiKey"), apiKey}};
    // Drop our copy of the key before waiting; the request holds the only one.
    apiKey.clear();
    const QByteArray body = co_await request(Method::Put, QStringLiteral("/byok/keys"), std::move(payload));
    co_return decodeRecord<BYOKValidationResult>(body);
}

QCoro::Task<> TeamService::deleteBYOKKey(QString provider)
{
    // The provider becomes part of the path, so it goes through pathSegment() first. The answer's
    // body is dropped; an exception from the request passes on to the awaiting caller.
    co_await request(Method::Delete, QStringLiteral("/byok/keys/") + pathSegment(provider));
}

QCoro::Task<QList<BYOKProviderModel>> TeamService::getBYOKModels()
{
    const QByteArray body = co_await request(Method::Get, QStringLiteral("/byok/models"));
    co_return decodeRecord<BYOKModelsResponse>(body).models;
}

QCoro::Task<> TeamService::setBYOKModels(QList<QString> modelIds)
{
    // The list goes out whole under one field: with no ids it is sent as an empty array, not left
    // out.
    const QJsonObject payload {{QStringLiteral("modelIds"), QJsonArray::fromStringList(modelIds)}};
    co_await request(Method::Put, QStringLiteral("/byok/models"), payload);
}

QCoro::Task<BYOKLimits> TeamService::getBYOKLimits()
{
    const QByteArray body = co_await request(Method::Get, QStringLiteral("/byok/limits"));
    co_return decodeRecord<BYOKLimitsResponse>(body).limits;
}

QCoro::Task<> TeamService::setBYOKLimits(BYOKLimits limits)
{
    // The limits are sent bare, whereas getBYOKLimits() takes them out of a wrapping record.
    co_await request(Method::Put, QStringLiteral("/byok/limits"), limits.toJson());
}

} // namespace tovella

#include "ModelRegistry.h"

#include "AppLogger.h"

#include "platform/net/HttpRules.h"

#include <QtGlobal>

namespace voxtide {

namespace {

const AppLogger &registryLogger()
{
    static const AppLogger logger(QStringLiteral("ModelRegistry"));
    return logger;
}

std::optional<QString> environmentValue(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

// Parses the whole address; a relative reference (no scheme) cannot be requested,
// so it counts as no URL at all.
QUrl parseAddress(const QString &text)
{
    const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        throw ModelRegistry::Error::invalidURL(text);
    return url;
}

} // namespace

QString ModelRegistry::Error::localizedDescription() const
{
    return QStringLiteral("Invalid URL construction: ") + tovella::net::redactedAddress(m_address);
}

QString ModelRegistry::baseURL()
{
    if (auto value = environmentValue("REGISTRY_URL"))
        return *value;
    if (auto value = environmentValue("MODEL_REGISTRY_URL"))
        return *value;
    return publicBaseURL;
}

QUrl ModelRegistry::apiModelsURL(const QString &repositoryId, const QString &path)
{
    return parseAddress(baseURL() + QStringLiteral("/api/models/") + repositoryId + QLatin1Char('/') + path);
}

QUrl ModelRegistry::resolveModelURL(const QString &repositoryId, const QString &path)
{
    return parseAddress(
        baseURL() + QLatin1Char('/') + repositoryId + QStringLiteral("/resolve/main/") + path);
}

std::optional<QList<ModelRegistry::ProxyEntry>> ModelRegistry::proxyConfiguration()
{
    QList<ProxyEntry> entries;
    if (auto value = environmentValue("https_proxy"))
        entries += parseProxy(*value, QStringLiteral("HTTPS"));
    if (auto value = environmentValue("http_proxy"))
        entries += parseProxy(*value, QStringLiteral("HTTP"));
    if (entries.isEmpty())
        return std::nullopt;
    return entries;
}

QList<ModelRegistry::ProxyEntry> ModelRegistry::parseProxy(const QString &value, const QString &label)
{
    // A proxy setting is [scheme://][user[:password]@]host:port[/], and a
    // password may hold "/", "@", "#" and "?" unencoded: the user info runs to
    // the last "@" and goes before anything reads or logs the address. The
    // user name and password are not used.
    const QString address = tovella::net::redactedAddress(value);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.port() < 0) {
        registryLogger().warning(
            QStringLiteral("Invalid ") + label + QStringLiteral(" proxy URL: ") + address);
        return {};
    }
    registryLogger().info(QStringLiteral("Configured ") + label + QStringLiteral(" proxy: ") + url.host()
        + QLatin1Char(':') + QString::number(url.port()));
    return {ProxyEntry {label, url.host(), url.port()}};
}

} // namespace voxtide

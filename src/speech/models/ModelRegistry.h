#pragma once

#include "SpeechError.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace voxtide {

// Addresses of the model hub and the proxies its requests go through, from the
// environment: REGISTRY_URL, else MODEL_REGISTRY_URL, else the public hub;
// https_proxy and http_proxy.
namespace ModelRegistry {

// The public hub, used when no variable names another.
inline const QString publicBaseURL = QStringLiteral("https://huggingface.co");

class Error : public voxtide::Error
{
public:
    enum class Kind { invalidURL };
    static Error invalidURL(QString address) { return Error(Kind::invalidURL, std::move(address)); }

    Kind kind() const { return m_kind; }
    // The address text that could not be turned into a URL.
    QString address() const { return m_address; }
    // "Invalid URL construction: " + the address.
    QString localizedDescription() const override;

private:
    Error(Kind kind, QString address)
        : m_kind(kind)
        , m_address(std::move(address))
    { }
    Kind m_kind;
    QString m_address;
};

// One proxy setting: for "HTTPS" or "HTTP" requests, the proxy's host and port.
struct ProxyEntry
{
    QString label;
    QString host;
    int port = 0;
    bool operator==(const ProxyEntry &) const = default;
};

// Worked out on every use; the text is used as it is (not trimmed, a trailing
// "/" kept). A variable set to the empty text still wins.
QString baseURL();
// base + "/api/models/" + repositoryId + "/" + path
QUrl apiModelsURL(const QString &repositoryId, const QString &path);
// base + "/" + repositoryId + "/resolve/main/" + path
QUrl resolveModelURL(const QString &repositoryId, const QString &path);

// The entries of https_proxy and http_proxy (lower-case names only), nothing
// when neither yields any.
std::optional<QList<ProxyEntry>> proxyConfiguration();
// A proxy URL with a host and an explicit port; anything else is logged as
// invalid and yields nothing. Scheme, user and password are not used.
QList<ProxyEntry> parseProxy(const QString &value, const QString &label);

} // namespace ModelRegistry

} // namespace voxtide

/*
 * Runs a small HTTP server on its own thread, and a browser that takes a sign-in through the
 * authorisation code flow with PKCE. A visit to /authorize stores a grant under a new code and
 * redirects with that code; a post to /token finds the grant, checks it and answers with tokens.
 * Handlers run on the server's threads while the test calls setters and getters, so m_mutex guards
 * the state they share. The browser needs a running Qt event loop to follow the redirect and
 * report the page.
 */
#include "FakeOAuthServer.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <httplib.h>

namespace tovella::test {

namespace {

std::string base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

// The library's parameters are a multimap; when a name is repeated, the value that comes last
// replaces the earlier ones.
FakeOAuthServer::Params paramsOf(const httplib::Params &params)
{
    FakeOAuthServer::Params out;
    for (const auto &[k, v] : params)
        out[k] = v;
    return out;
}

std::string jsonString(const std::string &s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string FakeOAuthServer::unsignedJwt(const std::string &claimsJson)
{
    // The signature is empty but its dot stays, because a JWT has three parts: header, claims and
    // signature.
    return base64Url(QByteArrayLiteral("{\"alg\":\"none\",\"typ\":\"JWT\"}")) + "."
        + base64Url(QByteArray::fromStdString(claimsJson)) + ".";
}

FakeOAuthServer::FakeOAuthServer()
    : m_server(std::make_unique<httplib::Server>())
{
    m_server->Get("/authorize", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        const Params p = paramsOf(req.params);
        m_authorize.push_back(p);
        auto get = [&p](const char *k) {
            const auto it = p.find(k);
            return it == p.end() ? std::string() : it->second;
        };
        const std::string redirect = get("redirect_uri");
        // Anything but a code request with an S256 challenge and a loopback redirect gets a plain
        // 400 and no redirect. rfind from position 0 tests for a prefix.
        if (get("response_type") != "code" || get("client_id").empty() || get("code_challenge").empty()
            || get("code_challenge_method") != "S256" || get("state").empty()
            || redirect.rfind("http://127.0.0.1:", 0) != 0) {
            res.status = 400;
            res.set_content("invalid_request", "text/plain");
            return;
        }
        // The library has already decoded the state. Without encoding it again, an & or = inside
        // it would split the redirect's query.
        const std::string state = httplib::detail::encode_query_param(get("state"));
        switch (m_mode) {
        case Mode::NeverAnswer:
            res.set_content("<html><body>Choose an account</body></html>", "text/html");
            return;
        case Mode::Deny:
            res.set_redirect(redirect + "?error=access_denied&state=" + state);
            return;
        case Mode::Approve:
        case Mode::ForgedState: {
            const std::string code = "code-" + std::to_string(m_nextCode++);
            // Keeps what the token request must match later: client, redirect address and
            // challenge.
            m_grants[code] = Grant {get("client_id"), redirect, get("code_challenge")};
            res.set_redirect(redirect + "?code=" + code
                + "&scope=openid&state=" + (m_mode == Mode::Approve ? state : std::string("forged")));
            return;
        }
        }
    });
    m_server->Post("/token", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        httplib::Params form;
        httplib::detail::parse_query_text(req.body, form);
        const Params p = paramsOf(form);
        m_token.push_back(p);
        // Comes after the request is recorded, so overridden calls still show in tokenRequests.
        // Status 0 means no override, and an overridden call leaves its code unspent.
        if (m_overrideStatus) {
            res.status = m_overrideStatus;
            res.set_content(m_overrideBody, "application/json");
            return;
        }
        auto get = [&p](const char *k) {
            const auto it = p.find(k);
            return it == p.end() ? std::string() : it->second;
        };
        auto refuse = [&res](const char *why) {
            res.status = 400;
            res.set_content(
                std::string("{\"error\":\"invalid_grant\",\"error_description\":\"") + why + "\"}",
                "application/json");
        };
        const auto grant = m_grants.find(get("code"));
        if (get("grant_type") != "authorization_code" || grant == m_grants.end())
            return refuse("unknown code");
        // Copied because the erase invalidates the iterator. As the erase comes before the checks,
        // a mismatch spends the code too, and a second try with the right values gets "unknown
        // code".
        const Grant g = grant->second;
        m_grants.erase(grant); // a code is good once
        if (get("client_id") != g.clientId || get("redirect_uri") != g.redirectUri)
            return refuse("client or redirect mismatch");
        // The S256 challenge is the verifier's SHA-256 in base64url without padding, so the 32
        // bytes of the digest compare as 43 characters.
        const QByteArray digest = QCryptographicHash::hash(
            QByteArray::fromStdString(get("code_verifier")), QCryptographicHash::Sha256);
        if (base64Url(digest) != g.challenge)
            return refuse("code verifier mismatch");
        const std::string claims = "{\"iss\":\"https://accounts.google.com\",\"aud\":"
            + jsonString(g.clientId) + ",\"sub\":" + jsonString(m_subject)
            + ",\"email\":" + jsonString(m_email) + ",\"email_verified\":true,\"name\":" + jsonString(m_name)
            + ",\"iat\":1700000000,\"exp\":4100000000}";
        res.set_content("{\"access_token\":\"google-access-" + get("code") + "\",\"id_token\":\""
                + unsignedJwt(claims)
                + "\",\"expires_in\":3599,\"token_type\":\"Bearer\",\"scope\":\"openid email profile\"}",
            "application/json");
    });
    // Binding here, before the thread starts, makes the port known to the URL methods. The wait
    // below lets a test send requests as soon as the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::yield();
}

FakeOAuthServer::~FakeOAuthServer()
{
    // stop makes the listening call return, which lets the join finish; destroying a thread that
    // is still joinable would end the program.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QUrl FakeOAuthServer::authorizationUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/authorize").arg(m_port));
}

QUrl FakeOAuthServer::tokenUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/token").arg(m_port));
}

void FakeOAuthServer::setMode(Mode mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

void FakeOAuthServer::setAccount(
    const std::string &subject, const std::string &email, const std::string &name)
{
    std::lock_guard lock(m_mutex);
    m_subject = subject;
    m_email = email;
    m_name = name;
}

void FakeOAuthServer::overrideTokenAnswer(int status, const std::string &body)
{
    std::lock_guard lock(m_mutex);
    m_overrideStatus = status;
    m_overrideBody = body;
}

std::vector<FakeOAuthServer::Params> FakeOAuthServer::authorizeRequests() const
{
    // The caller gets a copy made under the lock, so later requests do not change it.
    std::lock_guard lock(m_mutex);
    return m_authorize;
}

std::vector<FakeOAuthServer::Params> FakeOAuthServer::tokenRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_token;
}

FakeBrowser::FakeBrowser(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{ }

// Returns true before anything has loaded. The result fields are filled when the reply finishes,
// ahead of pageLoaded; a failed connection counts as a page too, with lastStatus 0.
bool FakeBrowser::open(const QUrl &url)
{
    opened << url;
    QNetworkRequest request(url);
    // Follows redirects from http to http, as the loopback addresses need, but not from https down
    // to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        lastPage = reply->readAll();
        ++pagesLoaded;
        reply->deleteLater();
        Q_EMIT pageLoaded();
    });
    return true;
}

} // namespace tovella::test

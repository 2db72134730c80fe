#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QNetworkAccessManager;

namespace httplib {
class Server;
}

namespace tovella::test {

// A stand-in for Google's OAuth 2.0 authorisation server on 127.0.0.1: its
// authorisation page answers at once as the person would (approve, refuse,
// answer with a forged state, or never), and its token endpoint checks the
// code, client, redirect address and PKCE verifier before it issues tokens.
// The ID token is an unsigned JWT, which the sign-in emulator accepts.
class FakeOAuthServer
{
public:
    enum class Mode { Approve, Deny, ForgedState, NeverAnswer };
    using Params = std::map<std::string, std::string>;

    FakeOAuthServer();
    ~FakeOAuthServer();

    QUrl authorizationUrl() const;
    QUrl tokenUrl() const;

    void setMode(Mode mode);
    // The account the ID token names.
    void setAccount(const std::string &subject, const std::string &email, const std::string &name);
    // Makes the token endpoint answer with this status and body instead.
    void overrideTokenAnswer(int status, const std::string &body);

    std::vector<Params> authorizeRequests() const;
    std::vector<Params> tokenRequests() const;

    // An unsigned JWT with the given claims (a JSON object).
    static std::string unsignedJwt(const std::string &claimsJson);

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    Mode m_mode = Mode::Approve;
    std::string m_subject = "1234567890";
    std::string m_email = "google.person@example.com";
    std::string m_name = "Google Person";
    int m_overrideStatus = 0;
    std::string m_overrideBody;
    struct Grant
    {
        std::string clientId, redirectUri, challenge;
    };
    std::map<std::string, Grant> m_grants;
    int m_nextCode = 1;
    std::vector<Params> m_authorize, m_token;
};

// The person's browser: opens a URL, follows redirects (to the application's
// loopback address too) and keeps the last page it showed.
class FakeBrowser : public QObject
{
    Q_OBJECT
public:
    explicit FakeBrowser(QObject *parent = nullptr);
    bool open(const QUrl &url);

    QList<QUrl> opened;
    int lastStatus = 0;
    QByteArray lastPage;
    int pagesLoaded = 0;

Q_SIGNALS:
    void pageLoaded();

private:
    QNetworkAccessManager *m_network;
};

} // namespace tovella::test

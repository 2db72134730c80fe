#pragma once

#include "platform/GoogleSignIn.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace tovella {

class Clock;
class LoopbackRedirect;

// Google account sign-in as OAuth 2.0 for installed applications: the system
// browser shows Google's page, the answer comes back to a one-off loopback
// address on 127.0.0.1, and the code is exchanged with PKCE and a state check.
class OAuthGoogleSignIn final : public QObject, public GoogleSignIn
{
    Q_OBJECT
public:
    struct Endpoints
    {
        QUrl authorization {QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
        QUrl token {QStringLiteral("https://oauth2.googleapis.com/token")};
    };
    // Opens a URL in the person's browser; false when that failed.
    using UrlOpener = std::function<bool(const QUrl &)>;

    // How long the browser page may stay open before the sign-in counts as abandoned.
    static constexpr int kBrowserTimeoutMs = 5 * 60 * 1000;
    static constexpr int kRequestTimeoutMs = 30'000;

    // clientSecret: the installed application's client secret, which Google
    // issues for desktop clients and which is not confidential.
    OAuthGoogleSignIn(QString clientSecret, Clock *clock, QNetworkAccessManager *network = nullptr,
        QObject *parent = nullptr);
    ~OAuthGoogleSignIn() override;

    // The process-wide sign-in over the configuration and the system clock;
    // the application gives it the browser opener.
    static OAuthGoogleSignIn *shared();

    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    void setEndpoints(Endpoints endpoints) { m_endpoints = std::move(endpoints); }
    void setBrowserTimeoutMs(int ms) { m_browserTimeoutMs = ms; }
    void setRequestTimeoutMs(int ms) { m_requestTimeoutMs = ms; }

    void configure(const QString &clientId) override { m_clientId = clientId; }
    QString clientId() const { return m_clientId; }
    bool canPresent() const override { return bool(m_opener); }
    QCoro::Task<GoogleSignInResult> signIn() override;
    void signOut() override;

    // Also stops listening for the browser's answer at once.
    void cancel() override;

private:
    QCoro::Task<GoogleSignInResult> exchange(QString code, QString verifier, QString redirectUri);

    QString m_clientSecret;
    Clock *m_clock;
    QNetworkAccessManager *m_network;
    Endpoints m_endpoints;
    UrlOpener m_opener;
    QString m_clientId;
    int m_browserTimeoutMs = kBrowserTimeoutMs;
    int m_requestTimeoutMs = kRequestTimeoutMs;
    QPointer<LoopbackRedirect> m_running;
};

} // namespace tovella

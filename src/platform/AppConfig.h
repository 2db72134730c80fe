#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tovella {

// Deployment settings: where the backend lives and the identifiers of the
// sign-in services. Read from a config file, then overridden by environment
// variables; every value has a built-in default.
//
//   file: $TOVELLA_CONFIG, else $XDG_CONFIG_HOME/tovella/tovella.conf (INI, [tovella] group)
//   keys and variables: backendUrl            TOVELLA_BACKEND_URL
//                       firebaseApiKey        TOVELLA_FIREBASE_API_KEY
//                       firebaseProjectId     TOVELLA_FIREBASE_PROJECT_ID
//                       googleClientId        TOVELLA_GOOGLE_CLIENT_ID
//                       googleClientSecret    TOVELLA_GOOGLE_CLIENT_SECRET
struct AppConfig
{
    QString backendUrl;
    QString firebaseApiKey;
    QString firebaseProjectId;
    QString googleClientId;
    QString googleClientSecret;

    static AppConfig defaults();
    // Loads the file and the environment. Returns the config, or an error text
    // when a value is unusable (e.g. a backend address that is neither HTTPS
    // nor plain HTTP to this machine).
    static AppConfig load(QString *error = nullptr);
    static QString configFilePath();

    // HTTPS anywhere, plain HTTP only to a loopback host.
    static bool isAcceptableServiceUrl(const QUrl &url);
};

} // namespace tovella

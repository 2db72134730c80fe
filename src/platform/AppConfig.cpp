/*
 * Builds the deployment settings in layers: built-in values, then the keys present in the config
 * file, then the environment variables that are set, so the last source to name a value wins. The
 * backend address is checked once, after all layers are merged.
 */
#include "AppConfig.h"

#include "platform/net/HttpRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tovella {

AppConfig AppConfig::defaults()
{
    AppConfig c;
    c.backendUrl = QStringLiteral("https://us-central1-tovella-app.cloudfunctions.net/api");
    c.firebaseApiKey = QString();
    c.firebaseProjectId = QStringLiteral("tovella-app");
    c.googleClientId = QString();
    c.googleClientSecret = QString();
    return c;
}

QString AppConfig::configFilePath()
{
    const QString overridden = qEnvironmentVariable("TOVELLA_CONFIG");
    // An empty variable counts as unset here and for XDG_CONFIG_HOME; with neither given, the path
    // ends up under .config in the home directory.
    if (!overridden.isEmpty())
        return overridden;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/tovella/tovella.conf");
}

bool AppConfig::isAcceptableServiceUrl(const QUrl &url)
{
    return net::isLoopbackOrHttps(url);
}

AppConfig AppConfig::load(QString *error)
{
    AppConfig c = defaults();
    const QString path = configFilePath();
    // A missing file is no error: the built-in values simply stay.
    if (QFileInfo::exists(path)) {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("tovella"));
        auto read = [&file](const char *key, QString &target) {
            const QString k = QLatin1String(key);
            // An absent key leaves the target alone, while a key present with an empty value
            // replaces it.
            if (file.contains(k))
                target = file.value(k).toString();
        };
        read("backendUrl", c.backendUrl);
        read("firebaseApiKey", c.firebaseApiKey);
        read("firebaseProjectId", c.firebaseProjectId);
        read("googleClientId", c.googleClientId);
        read("googleClientSecret", c.googleClientSecret);
    }
    auto env = [](const char *name, QString &target) {
        // Tests for being set, not for having content, so a variable set to nothing still
        // overrides the file.
        if (qEnvironmentVariableIsSet(name))
            target = qEnvironmentVariable(name);
    };
    env("TOVELLA_BACKEND_URL", c.backendUrl);
    env("TOVELLA_FIREBASE_API_KEY", c.firebaseApiKey);
    env("TOVELLA_FIREBASE_PROJECT_ID", c.firebaseProjectId);
    env("TOVELLA_GOOGLE_CLIENT_ID", c.googleClientId);
    env("TOVELLA_GOOGLE_CLIENT_SECRET", c.googleClientSecret);

    if (!isAcceptableServiceUrl(QUrl(c.backendUrl))) {
        if (error)
            *error = QStringLiteral("The backend address \"%1\" is not usable: it must be an HTTPS address, "
                                    "or plain HTTP to this machine.")
                         .arg(net::redactedAddress(c.backendUrl));
        // Only the address goes back to its built-in value; the other settings keep what the file
        // and environment gave.
        c.backendUrl = defaults().backendUrl;
    } else if (error) {
        // Clears any earlier text, so an empty error after the call means the address was
        // accepted.
        error->clear();
    }
    return c;
}

} // namespace tovella

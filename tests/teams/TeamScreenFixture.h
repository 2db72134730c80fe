#pragma once

// What the team screens' tests share: the interface language, a fresh
// loopback backend for each test with a signed-in client and the team client
// beside it, and the shots taken after the layout has settled.

#include "ChildLookup.h"
#include "Screenshots.h"
#include "TestBackendServer.h"
#include "model/APIService.h"
#include "model/LanguageManager.h"
#include "model/RawEnum.h"
#include "platform/DefaultsStore.h"
#include "teams/TeamService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace tovella::test {

class TeamScreenFixture
{
protected:
    // Once, from initTestCase: the language is kept in a defaults file of its own.
    void setUpLanguages()
    {
        m_defaults = std::make_unique<DefaultsStore>(m_dir.filePath(QStringLiteral("defaults.json")));
        m_languages = std::make_unique<LanguageManager>(m_defaults.get());
        m_languages->setSelectedLanguage(AppLanguage::english);
    }

    // From init.
    void startBackend()
    {
        m_server = std::make_unique<TestBackendServer>();
        m_api = std::make_unique<APIService>(m_server->url(QStringLiteral("/api")));
        m_api->setIdToken(QStringLiteral("tok"));
        m_teams = std::make_unique<TeamService>(m_server->url(QStringLiteral("/team")), m_api.get());
        m_answered.clear();
        QObject::connect(m_api->network(), &QNetworkAccessManager::finished, m_api.get(),
            [this](QNetworkReply *reply) { m_answered.append(reply->url().path()); });
    }

    // The client has received an answer for the path, and whoever awaited it
    // has run on from there: a test waits for this, not for time.
    bool answered(const QString &path) const { return m_answered.contains(path); }

    // Requests for the path the client has sent and not yet had answered,
    // seen on the client's side the moment they are made.
    int requestsInFlight(const QString &path) const
    {
        int count = 0;
        for (const QNetworkReply *reply : m_api->network()->findChildren<QNetworkReply *>()) {
            if (reply->url().path() == path && !reply->isFinished())
                ++count;
        }
        return count;
    }

    // From cleanup: the clients go before their server, and a test that
    // switched the language leaves English behind.
    void stopBackend()
    {
        m_teams.reset();
        m_api.reset();
        m_server.reset();
        m_languages->setSelectedLanguage(AppLanguage::english);
    }

    // Rows that run a test once in each language, named by its code.
    static void addLanguageRows(std::initializer_list<AppLanguage> languages)
    {
        QTest::addColumn<AppLanguage>("language");
        for (AppLanguage language : languages)
            QTest::newRow(qPrintable(rawValue(language))) << language;
    }

    // Switches to the row's language and gives its code for the shots' names.
    QString switchToRowLanguage()
    {
        QFETCH(AppLanguage, language);
        m_languages->setSelectedLanguage(language);
        return rawValue(language);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<DefaultsStore> m_defaults;
    std::unique_ptr<LanguageManager> m_languages;
    std::unique_ptr<TestBackendServer> m_server;
    std::unique_ptr<APIService> m_api;
    std::unique_ptr<TeamService> m_teams;
    QStringList m_answered;
};

// Lays out what the last change asked for, then renders.
inline void shot(QWidget *view, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    saveShot(view, name);
}

} // namespace tovella::test

// The model catalogue: fetched from a loopback backend, cached in a real
// defaults file read back by a fresh instance, aged by a manual clock.
#include "model/APIService.h"
#include "model/ModelService.h"
#include "platform/DefaultsStore.h"

#include "ManualClock.h"
#include "TestBackendServer.h"

#include "AwaitTask.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// Each optional entry field is present in one model and absent in the other: fast-1 has a tier,
// smart-2 a deprecationMessage. The default is the second entry, so a test can tell "the default"
// from "the first in the list".
const char *kCatalogue = R"({"models":[
  {"id":"fast-1","displayName":"Fast One","provider":"openai","category":"fast","tier":"standard","isDefault":false,"isDeprecated":false},
  {"id":"smart-2","displayName":"Smart Two","provider":"anthropic","category":"balanced","isDefault":true,"isDeprecated":true,"deprecationMessage":"Going away"}
 ],"defaultModelId":"smart-2","byokEnabled":true})";

// Keeps the catalogue's order, so comparing the result checks the order of the models as well as
// which ones are there.
QStringList ids(const QList<RemoteModel> &models)
{
    QStringList out;
    for (const RemoteModel &m : models)
        out << m.id;
    return out;
}

} // namespace

class ModelCatalogueTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestBackendServer> m_server;
    std::unique_ptr<APIService> m_api;
    // A plain member that lives across all tests, unlike the pointers above; init() has to set it
    // back because cacheAge() moves it.
    ManualClock m_clock;

    QString defaultsPath() const { return m_dir->filePath(QStringLiteral("defaults.json")); }

    // A catalogue over a fresh defaults store read from the same file, as after a restart.
    struct Instance
    {
        // Declared before the service so that it is destroyed after it: the service is built on a
        // raw pointer to this store.
        std::unique_ptr<DefaultsStore> defaults;
        std::unique_ptr<ModelService> service;
    };
    // Only the store and the service are new. The API client and the clock are shared with earlier
    // instances, so the defaults file is the one way a catalogue can pass from one instance to the
    // next.
    Instance fresh()
    {
        Instance i;
        i.defaults = std::make_unique<DefaultsStore>(defaultsPath());
        i.service = std::make_unique<ModelService>(m_api.get(), i.defaults.get(), &m_clock);
        return i;
    }

    // Fills the cache for tests that start from a saved catalogue. The instance that fetched is
    // gone on return, so a later fresh() has to take the list from the file.
    void fetchCatalogue()
    {
        m_server->script("GET", "/api/models", {ScriptedResponse::json(200, kCatalogue)});
        Instance first = fresh();
        awaitTask(first.service->fetchModels());
        QCOMPARE(ids(first.service->models()), QStringList({"fast-1", "smart-2"}));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and, in data-driven tests, before each row, so
    // no row sees a cache left by another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<TestBackendServer>();
        m_api = std::make_unique<APIService>(m_server->url(QStringLiteral("/api")));
        m_api->setIdToken(QStringLiteral("token"));
        // A fixed instant in whole seconds, so the saved timestamp can be compared exactly.
        m_clock.setNow(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
    }
    // The client goes before the server it talks to, and the folder with the defaults file goes
    // last.
    void cleanup()
    {
        m_api.reset();
        m_server.reset();
        m_dir.reset();
    }

    // The folder is new and nothing is fetched, so the list, the default and the BYOK flag are
    // what the service holds without a cache.
    void firstLaunchShowsTheBuiltInList()
    {
        Instance i = fresh();
        QCOMPARE(i.service->models().size(), 10);
        QCOMPARE(i.service->models(), ModelService::fallbackModels());
        QCOMPARE(
            i.service->defaultModelId(), std::optional<QString>(QStringLiteral("claude-haiku-4-5-20251001")));
        QVERIFY(!i.service->byokEnabled());
        // The first and last ids pin the ends of the built-in list, which the comparison with
        // fallbackModels() alone would not do.
        QCOMPARE(ids(i.service->models()).first(), QStringLiteral("claude-haiku-4-5-20251001"));
        QCOMPARE(ids(i.service->models()).last(), QStringLiteral("gemini-2.5-pro"));
        // The built-in list is never written to the cache.
        QVERIFY(!i.defaults->contains(QStringLiteral("cachedModels")));
    }

    void fetchPublishesAndCaches()
    {
        m_server->script("GET", "/api/models", {ScriptedResponse::json(200, kCatalogue)});
        Instance i = fresh();
        // Attached before the fetch starts, otherwise the first change of the flag would be
        // missed.
        QSignalSpy loading(i.service.get(), &ModelService::isLoadingChanged);
        awaitTask(i.service->fetchModels());
        // Two changes and a final false mean that the flag went up once and came down once.
        QCOMPARE(loading.count(), 2);
        QVERIFY(!i.service->isLoading());
        QVERIFY(!i.service->lastError());
        QCOMPARE(ids(i.service->models()), QStringList({"fast-1", "smart-2"}));
        QCOMPARE(i.service->defaultModelId(), std::optional<QString>(QStringLiteral("smart-2")));
        QVERIFY(i.service->byokEnabled());
        QCOMPARE(
            i.defaults->typeOf(QStringLiteral("cachedModels")), std::optional(DefaultsStore::Type::Data));
        // Seconds since the epoch, stored as a double. The value equals the manual clock's, so the
        // service stamps the cache with the clock it was given and not with system time.
        QCOMPARE(i.defaults->doubleValue(QStringLiteral("cachedModelsTimestamp")), 1'800'000'000.0);
        QCOMPARE(m_server->requests().front().header("Authorization"), std::string("Bearer token"));
    }

    // The limit of one hour is inclusive: 3600 s is still used, 3601 s is not. A negative age sets
    // the clock back a day, so the timestamp lies ahead of now, and such a cache still counts.
    void cacheAge_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("used");
        QTest::newRow("3599 s old") << 3599 << true;
        QTest::newRow("3600 s old") << 3600 << true;
        QTest::newRow("3601 s old") << 3601 << false;
        QTest::newRow("written in the future") << -86400 << true;
    }

    void cacheAge()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, used);
        fetchCatalogue();
        // The cache stays as written and the clock moves instead: for 3601 the restart happens at
        // 1'800'003'601 against a timestamp of 1'800'000'000.
        m_clock.setNow(m_clock.now().addSecs(ageSeconds));
        // No fetch follows, so what this instance shows was read while it was built or on first
        // access.
        Instance restarted = fresh();
        if (used) {
            QCOMPARE(ids(restarted.service->models()), QStringList({"fast-1", "smart-2"}));
            QCOMPARE(restarted.service->defaultModelId(), std::optional<QString>(QStringLiteral("smart-2")));
            QVERIFY(restarted.service->byokEnabled());
            QCOMPARE(restarted.service->models().at(1).deprecationMessage,
                std::optional<QString>(QStringLiteral("Going away")));
        } else {
            QCOMPARE(restarted.service->models(), ModelService::fallbackModels());
        }
    }

    void unreadableCacheFallsBack()
    {
        {
            // The block ends the life of this store before fresh() opens the same file.
            DefaultsStore defaults(defaultsPath());
            defaults.setData(
                QStringLiteral("cachedModels"), QByteArrayLiteral("{\"models\":[{\"id\":\"x\"}]}"));
            // Stamped with the current time, so the age is 0 and only the incomplete entry can
            // cause the fallback.
            defaults.setDouble(QStringLiteral("cachedModelsTimestamp"), m_clock.now().toSecsSinceEpoch());
        }
        Instance i = fresh();
        QCOMPARE(i.service->models(), ModelService::fallbackModels());
        // The broken data stays until a fetch replaces it.
        QVERIFY(i.defaults->contains(QStringLiteral("cachedModels")));
    }

    void answerWithoutOptionalFields()
    {
        // Puts a default model and a true BYOK flag in the cache first. The next answer has
        // neither, and the checks below show that the old values are cleared and not kept.
        fetchCatalogue();
        m_server->script("GET", "/api/models", {ScriptedResponse::json(200, R"({"models":[
            {"id":"only","displayName":"Only","provider":"google","category":"fast","isDefault":false,"isDeprecated":false}]})")});
        Instance i = fresh();
        // The cache is 0 s old here and the server is asked all the same: fetchModels() does not
        // stop at a valid cache.
        awaitTask(i.service->fetchModels());
        QCOMPARE(ids(i.service->models()), QStringList({"only"}));
        QVERIFY(!i.service->defaultModelId());
        QVERIFY(!i.service->byokEnabled());
    }

    // An empty error column means that some error must be set but its text is not compared.
    void failedFetchKeepsTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("503") << 503 << "{}"
                             << "Failed to get models";
        // The status is a success, yet one missing required key makes the whole answer count as
        // failed.
        QTest::newRow("entry without isDeprecated")
            << 200
            << R"({"models":[{"id":"a","displayName":"A","provider":"p","category":"c","isDefault":true}]})"
            << "";
    }

    void failedFetchKeepsTheList()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, error);
        fetchCatalogue();
        m_server->script("GET", "/api/models", {ScriptedResponse::json(status, body.toStdString())});
        Instance i = fresh();
        awaitTask(i.service->fetchModels());
        // The instance began with the cached list, so a failed fetch must neither empty it nor put
        // the built-in list in its place.
        QCOMPARE(ids(i.service->models()), QStringList({"fast-1", "smart-2"}));
        QCOMPARE(i.service->defaultModelId(), std::optional<QString>(QStringLiteral("smart-2")));
        QVERIFY(i.service->lastError());
        if (!error.isEmpty())
            QCOMPARE(*i.service->lastError(), error);
        QVERIFY(!i.service->isLoading());
    }

    void failedFetchWithNoTokenReportsSignIn()
    {
        // Takes back the token that init() set. No answer is scripted, as the error is expected
        // without one.
        m_api->setIdToken(std::nullopt);
        Instance i = fresh();
        awaitTask(i.service->fetchModels());
        QCOMPARE(
            i.service->lastError(), std::optional<QString>(QStringLiteral("Please sign in to continue")));
        QCOMPARE(i.service->models(), ModelService::fallbackModels());
    }

    // The rows follow the order of choice: the requested id if listed, then the catalogue's
    // default if listed, then the first entry, then the built-in default.
    void validModelId_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("expected");
        const QString two = QString::fromLatin1(kCatalogue);
        QTest::newRow("listed, default differs") << two << "fast-1"
                                                 << "fast-1";
        QTest::newRow("unlisted: the default") << two << "gone"
                                               << "smart-2";
        QTest::newRow("case differs: the default") << two << "FAST-1"
                                                   << "smart-2";
        // Neither "gone" nor the default "zzz" is in the list, so the only entry, "a", is taken.
        QTest::newRow("default not listed: the first")
            << R"({"models":[{"id":"a","displayName":"A","provider":"p","category":"c","isDefault":false,"isDeprecated":false}],"defaultModelId":"zzz"})"
            << "gone"
            << "a";
        // With no entry to fall back on, the result is the id that
        // firstLaunchShowsTheBuiltInList() expects as default.
        QTest::newRow("empty list") << R"({"models":[],"defaultModelId":"zzz"})"
                                    << "gone"
                                    << "claude-haiku-4-5-20251001";
    }

    void validModelId()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, requested);
        QFETCH(QString, expected);
        m_server->script("GET", "/api/models", {ScriptedResponse::json(200, catalogue.toStdString())});
        Instance i = fresh();
        awaitTask(i.service->fetchModels());
        QCOMPARE(i.service->validModelId(requested), expected);
    }

    void modelWithIdIsExact()
    {
        fetchCatalogue();
        Instance i = fresh();
        QCOMPARE(i.service->modelWithId(QStringLiteral("smart-2"))->displayName, QStringLiteral("Smart Two"));
        // Differs from the listed id in one capital letter, which is enough to find nothing.
        QVERIFY(!i.service->modelWithId(QStringLiteral("Smart-2")));
    }
};

// Runs the tests on a QCoreApplication, which gives the network code an event loop without a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(ModelCatalogueTest)
#include "ModelCatalogueTest.moc"

/*
 * Runs DownloadUtils against a local HubServer and checks the whole way from a repository listing
 * to loaded models. Before each test the registry address in the environment is pointed at a new
 * server and an empty cache folder is made; the test then scripts listings, file answers or
 * redirects and runs a listing, download or load to its end. What happened is read from the
 * requests the server recorded, the files in the cache and the captured log. Loading tests put a
 * scripted backend in place of the model runtime. Settings travel through environment variables,
 * so they must be cleared between tests.
 */
#include "HubServer.h"
#include "HubTesting.h"
#include "LogCapture.h"
#include "ScriptedModelBackend.h"

#include "speech/models/DownloadUtils.h"
#include "speech/models/ModelNames.h"
#include "speech/models/ModelRegistry.h"
#include "speech/models/SystemInfo.h"

#include "platform/ml/ModelError.h"
#include "platform/net/HttpRules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace voxtide;
using namespace voxtide::test;
using tovella::ml::ComputeUnits;
using tovella::test::HubServer;
using HubError = DownloadUtils::HuggingFaceDownloadError;
using RepoFile = DownloadUtils::RepoFile;

Q_DECLARE_METATYPE(HubError::Kind)

namespace {

const QString listingPath = QStringLiteral("/api/models/Tidewright/parakeet-tdt-0.6b-v3-coreml/tree/main");

// The trailing slash makes these match whole folder names: "Encoder.mlmodelc.bin" does not begin
// with "Encoder.mlmodelc/".
QStringList prefixes()
{
    QStringList list;
    for (const char *name : {"Decoder", "Encoder", "JointDecision", "Preprocessor"})
        list << QLatin1String(name) + QStringLiteral(".mlmodelc/");
    return list;
}

// Runs the listing to its end and returns the files; an error thrown by the task comes out of this
// call.
QList<RepoFile> list(const QString &path = QString())
{
    return tovella::test::awaitTask(DownloadUtils::listRepoFiles(Repo::parakeet, path, prefixes()));
}

// A missing file and an empty one both give an empty array, so this suits comparisons with real
// content. Tests on empty files look at QFileInfo instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Computes the bytes with the server's own generator, so a large body can be compared in full
// without being stored anywhere. The array may start uninitialized because the loop writes every
// byte.
QByteArray generated(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = HubServer::generatedByte(i);
    return bytes;
}

// The temporary names begin with a dot, so the search must ask for hidden files, and it must look
// in subfolders too. A folder that does not exist also gives an empty list.
QStringList leftoverDownloads(const QString &folder)
{
    QStringList found;
    QDirIterator it(
        folder, {QStringLiteral(".download-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

class TestDownloadUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listingKeepsModelFoldersAndRootDataFiles();
    void listingFollowsTheEntryRules();
    void listingPathsArePercentEncoded();
    void listingDescentIsBounded();
    void listingWalkIsBoundedAsAWhole();
    void listingErrors_data();
    void listingErrors();

    void downloadFetchesTheRepository();
    void downloadLogsProgressEveryTenthEntry_data();
    void downloadLogsProgressEveryTenthEntry();
    void emptyFilesAreMadeWithoutARequest();
    void fileErrors_data();
    void fileErrors();
    void sizeMismatchLeavesNothingUnderTheFinalName();
    void hostileListingPathsStayInsideTheRepository();
    void answerThatIsNotHttpIsInvalid();
    void transportFailurePropagates();

    void baseAddressComesFromTheEnvironment();
    void unusableBaseAddressIsInvalidURL_data();
    void unusableBaseAddressIsInvalidURL();
    void accessTokenFromTheEnvironment_data();
    void accessTokenFromTheEnvironment();
    void accessTokenNeverFollowsARedirectToAnotherServer_data();
    void accessTokenNeverFollowsARedirectToAnotherServer();
    void sameServerMeansSchemeHostAndPort_data();
    void sameServerMeansSchemeHostAndPort();
    void redirectToALocalFileIsRefused();

    void loadFindsACompleteCacheWithoutNetwork();
    void loadDownloadsAnIncompleteCacheFirst();
    void loadChecksEachModelFolder_data();
    void loadChecksEachModelFolder();
    void loadWithoutModelRuntimeFails();

private:
    // Held by pointer so that each test gets a new server, cache and log, and so that a test can
    // shut the server down half-way.
    std::unique_ptr<HubServer> m_hub;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ScopedSystemLog> m_log;
    QString repoFolder() const { return m_cache->filePath(parakeetFolder); }
    QStringList logged() const { return (*m_log)->messages(); }
};

// Runs once, before the first test. With these variables gone, a proxy set in the shell cannot be
// picked up for requests to the local server.
void TestDownloadUtils::initTestCase()
{
    qunsetenv("https_proxy");
    qunsetenv("http_proxy");
}

// The environment is cleared before the address is set, since clearing afterwards could take the
// new address away again and send a test to the public hub.
void TestDownloadUtils::init()
{
    clearHubEnvironment();
    m_hub = std::make_unique<HubServer>();
    m_cache = std::make_unique<QTemporaryDir>();
    m_log = std::make_unique<ScopedSystemLog>();
    qputenv("REGISTRY_URL", m_hub->url().toUtf8());
}

// Also runs after a failed test, so tokens and addresses set by one test do not reach the next.
// The server may be gone already; resetting an empty pointer does nothing.
void TestDownloadUtils::cleanup()
{
    clearHubEnvironment();
    m_log.reset();
    m_hub.reset();
    m_cache.reset();
}

void TestDownloadUtils::listingKeepsModelFoldersAndRootDataFiles()
{
    // The expected order is the root files first, then one model folder after another with its
    // nested weights. The sizes of the small files are the lengths of their texts: "compiled
    // Encoder" has 16 characters.
    addRecognitionRepo(*m_hub);
    const QList<RepoFile> expected {
        {QStringLiteral("config.json"), 2},
        {QStringLiteral("notes.txt"), 5},
        {QStringLiteral("parakeet_vocab.json"), 31},
        {QStringLiteral("Decoder.mlmodelc/coremldata.bin"), 16},
        {QStringLiteral("Decoder.mlmodelc/model.mil"), 7},
        {QStringLiteral("Decoder.mlmodelc/weights/weight.bin"), 70000},
        {QStringLiteral("Encoder.mlmodelc/coremldata.bin"), 16},
        {QStringLiteral("Encoder.mlmodelc/model.mil"), 7},
        {QStringLiteral("Encoder.mlmodelc/weights/weight.bin"), 70000},
        {QStringLiteral("JointDecision.mlmodelc/coremldata.bin"), 22},
        {QStringLiteral("JointDecision.mlmodelc/model.mil"), 7},
        {QStringLiteral("JointDecision.mlmodelc/weights/weight.bin"), 70000},
        {QStringLiteral("Preprocessor.mlmodelc/coremldata.bin"), 21},
        {QStringLiteral("Preprocessor.mlmodelc/model.mil"), 7},
        {QStringLiteral("Preprocessor.mlmodelc/weights/weight.bin"), 70000},
    };
    QCOMPARE(list(), expected);

    // The listing requests show where the walk went: into the weights folders, but not into a
    // model folder outside the wanted prefixes.
    QStringList listed;
    for (const auto &request : m_hub->listingRequests())
        listed << QString::fromStdString(request.path);
    QVERIFY(listed.contains(listingPath));
    QVERIFY(listed.contains(listingPath + QStringLiteral("/Encoder.mlmodelc/weights")));
    QVERIFY(!listed.contains(listingPath + QStringLiteral("/Extra.mlmodelc")));
    QCOMPARE(listed.size(), 9); // the root, four model folders and their weights folders
}

void TestDownloadUtils::listingFollowsTheEntryRules()
{
    m_hub->addFile(parakeetRepo, "Encoder.mlmodelc/coremldata.bin", "data");
    // The root answer mixes entries to keep with entries to drop. The ones dropped have a wrong
    // extension, a type that is missing or is neither file nor directory, a path that is no string
    // or holds a control character, or a path that could leave the repository.
    m_hub->setListing(parakeetRepo, "", 200, R"([
        {"type": "file", "path": "a.json", "size": 3},
        {"type": "file", "path": "b.txt"},
        {"type": "file", "path": "c.bin", "size": 5},
        {"type": "file", "path": "d.json", "size": 12.5},
        {"type": "file", "path": "e.json", "size": "12"},
        {"type": "file", "path": "f.json", "size": 0},
        {"type": "file", "path": "big.json", "size": 1e300},
        {"type": "file", "path": "negative.json", "size": -5},
        {"type": "file", "path": "none.json", "size": -1},
        {"type": "file", "path": "control\u0007.json", "size": 1},
        {"type": "symlink", "path": "g.json"},
        {"path": "h.json", "size": 1},
        {"type": "file", "path": 7},
        {"type": "directory", "path": "Encoder"},
        {"type": "directory", "path": "Encoder.mlmodelc"},
        {"type": "file", "path": "Encoder.mlmodelc.bin", "size": 1},
        {"type": "file", "path": "../escape.json", "size": 1},
        {"type": "file", "path": "/absolute.json", "size": 1},
        {"type": "file", "path": "a//b.json", "size": 1},
        {"type": "file", "path": "a\\b.json", "size": 1},
        {"type": "directory", "path": "Encoder.mlmodelc/../.."}
    ])");
    // Inside a folder's listing: a NUL that would cut the name to the folder
    // itself, and entries that lie outside the folder listed.
    m_hub->setListing(parakeetRepo, "Encoder.mlmodelc", 200, R"([
        {"type": "file", "path": "Encoder.mlmodelc/coremldata.bin", "size": 4},
        {"type": "file", "path": "Encoder.mlmodelc/..\u0000x.bin", "size": 1},
        {"type": "file", "path": "Encoder.mlmodelc", "size": 1},
        {"type": "file", "path": "Decoder.mlmodelc/elsewhere.bin", "size": 1},
        {"type": "file", "path": "stray.json", "size": 1}
    ])");

    // A size of -1 stands for unknown. A size that is missing, fractional, a string, negative or
    // too large keeps its file but becomes -1, while 0 stays 0 because it means a file known to be
    // empty.
    const QList<RepoFile> expected {
        {QStringLiteral("a.json"), 3},
        {QStringLiteral("b.txt"), -1},
        {QStringLiteral("d.json"), -1},
        {QStringLiteral("e.json"), -1},
        {QStringLiteral("f.json"), 0},
        {QStringLiteral("big.json"), -1},
        {QStringLiteral("negative.json"), -1},
        {QStringLiteral("none.json"), -1},
        {QStringLiteral("Encoder.mlmodelc/coremldata.bin"), 4},
    };
    QCOMPARE(list(), expected);
    // One request for the root and one for the encoder folder. Neither "Encoder" nor the path that
    // climbs out with ".." is asked for.
    QCOMPARE(m_hub->listingRequests().size(), size_t(2));
    QVERIFY((*m_log)->contains(QStringLiteral(
        "Skipping unsafe path in the listing of Tidewright/parakeet-tdt-0.6b-v3-coreml: ../escape.json")));

    // Not an array of objects: nothing, and no error.
    m_hub->setListing(parakeetRepo, "", 200, R"([{"type": "file", "path": "a.json"}, 3])");
    QCOMPARE(list(), QList<RepoFile>());
    m_hub->setListing(parakeetRepo, "", 200, R"({"type": "file", "path": "a.json"})");
    QCOMPARE(list(), QList<RepoFile>());
}

void TestDownloadUtils::listingPathsArePercentEncoded()
{
    // A raw "#" would start the fragment of the address and a raw "?" its query, and either would
    // cut the path short. The folder name puts the listing request to the test, the file name the
    // download.
    m_hub->addFile(parakeetRepo, "Encoder.mlmodelc/we ights#1/w?.bin", "weights");
    m_hub->addFile(parakeetRepo, "Encoder.mlmodelc/coremldata.bin", "data");
    const QList<RepoFile> files = list();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files[1].path, QStringLiteral("Encoder.mlmodelc/we ights#1/w?.bin"));

    // Only the encoder is listed, so the download ends missing the others.
    QVERIFY(failureOf<HubError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path())));
    // On disk the file carries the plain name, not the percent-encoded one used in the request.
    QCOMPARE(readFile(QDir(repoFolder()).filePath(QStringLiteral("Encoder.mlmodelc/we ights#1/w?.bin"))),
        QByteArray("weights"));
}

void TestDownloadUtils::listingDescentIsBounded()
{
    // Folders nested deeper than the limit, each holding one file.
    std::string folder = "Encoder.mlmodelc";
    m_hub->setListing(parakeetRepo, "", 200, R"([{"type": "directory", "path": ")" + folder + R"("}])");
    // Scripts two levels more than the limit, so that it is the client that stops the walk and not
    // the end of the data.
    for (int depth = 1; depth <= DownloadUtils::maxListingDepth + 2; ++depth) {
        const std::string child = folder + "/d";
        m_hub->setListing(parakeetRepo, folder, 200,
            R"([{"type": "directory", "path": ")" + child + R"("},
                {"type": "file", "path": ")"
                + folder + R"(/f.bin", "size": 4}])");
        folder = child;
    }
    // One file is found per folder listed, so the files equal the depth limit. The requests are
    // one more, for the root. Reaching the limit is not an error: the deeper folder is skipped and
    // logged.
    const QList<RepoFile> files = list();
    QCOMPARE(files.size(), DownloadUtils::maxListingDepth);
    QCOMPARE(m_hub->listingRequests().size(), size_t(1 + DownloadUtils::maxListingDepth));
    QVERIFY((*m_log)->contains(QStringLiteral("Skipping folder nested too deeply")));

    // A folder that lists itself, or its parent, is not listed again.
    m_hub->clearRequests();
    // The root listing from above still stands, so the walk should send three requests: the root,
    // the encoder folder and its "w". Without a record of folders already visited, the two would
    // send it round in a circle.
    m_hub->setListing(parakeetRepo, "Encoder.mlmodelc", 200,
        R"([{"type": "directory", "path": "Encoder.mlmodelc/w"},
            {"type": "file", "path": "Encoder.mlmodelc/coremldata.bin", "size": 4}])");
    m_hub->setListing(parakeetRepo, "Encoder.mlmodelc/w", 200,
        R"([{"type": "directory", "path": "Encoder.mlmodelc/w"}, {"type": "directory", "path": "Encoder.mlmodelc"}])");
    QCOMPARE(list(), QList<RepoFile>({{QStringLiteral("Encoder.mlmodelc/coremldata.bin"), 4}}));
    QCOMPARE(m_hub->listingRequests().size(), size_t(3));
}

void TestDownloadUtils::listingWalkIsBoundedAsAWhole()
{
    // Every folder answers with two sub-folders: the walk would send tens of
    // thousands of requests within the depth limit.
    std::vector<std::string> level {"Encoder.mlmodelc"};
    m_hub->setListing(parakeetRepo, "", 200, R"([{"type": "directory", "path": "Encoder.mlmodelc"}])");
    // The levels hold 1, 2, 4 and so on up to 512 folders, 1023 in all, and none of them contains
    // a file.
    for (int depth = 0; depth < 10; ++depth) {
        std::vector<std::string> next;
        for (const std::string &folder : level) {
            m_hub->setListing(parakeetRepo, folder, 200,
                R"([{"type": "directory", "path": ")" + folder + R"(/a"}, {"type": "directory", "path": ")"
                    + folder + R"(/b"}])");
            next.push_back(folder + "/a");
            next.push_back(folder + "/b");
        }
        level = std::move(next);
    }
    // failureOf gives something that is empty when no such error came, so it has to be tested
    // before it is dereferenced.
    const auto error = failureOf<HubError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    QCOMPARE(error->kind(), HubError::Kind::invalidResponse);
    // The budget covers the whole walk and includes the root request. Running out of it is an
    // error, unlike the depth limit, and it ends the download before a file is fetched, so no
    // partial repository appears.
    QCOMPARE(m_hub->listingRequests().size(), size_t(DownloadUtils::maxListingRequests));
    QCOMPARE(m_hub->fileRequests().size(), size_t(0));

    // One answer with more entries than a download may list.
    m_hub->clearRequests();
    std::string many = "[";
    // The loop runs up to and including the limit, which makes one entry too many. A single answer
    // can therefore break the bound without a further request.
    for (int i = 0; i <= DownloadUtils::maxListingEntries; ++i)
        many += (i ? "," : "") + std::string(R"({"type": "file", "path": "f)") + std::to_string(i)
            + R"(.json"})";
    m_hub->setListing(parakeetRepo, "", 200, many + "]");
    QCOMPARE(failureOf<HubError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()))->kind(),
        HubError::Kind::invalidResponse);
    QCOMPARE(m_hub->fileRequests().size(), size_t(0));
}

void TestDownloadUtils::listingErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("description");

    QTest::newRow("429") << 429 << QByteArray("{}")
                         << QStringLiteral(
                                "Hugging Face rate limit encountered: Rate limited while listing files");
    QTest::newRow("503") << 503 << QByteArray("busy")
                         << QStringLiteral(
                                "Hugging Face rate limit encountered: Rate limited while listing files");
    // The body is read as JSON even with status 404. An object is not an array of entries, so it
    // counts as a listing of no files, and the download then fails on the first model folder it
    // misses. In the next row HTML makes the parser itself fail; the empty description marks that
    // case.
    QTest::newRow("404 object") << 404 << QByteArray(R"({"error": "Repository not found"})")
                                << QStringLiteral("Model file not found: Decoder.mlmodelc");
    QTest::newRow("404 not JSON") << 404 << QByteArray("<html>Not found</html>") << QString();
}

void TestDownloadUtils::listingErrors()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, description);

    m_hub->setListing(parakeetRepo, "", status, body.toStdString());
    try {
        tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
        QFAIL("the download succeeded");
    } catch (const HubError &error) {
        QCOMPARE(error.localizedDescription(), description);
        // A rate limit keeps the status it came with. The other HubError here comes from the
        // missing model folder, and the log shows that the listing had passed as an empty one
        // before.
        if (error.kind() == HubError::Kind::rateLimited)
            QCOMPARE(error.statusCode(), status);
        else
            QVERIFY(logged().contains(QStringLiteral("Found 0 files to download")));
    } catch (const Error &error) {
        // The JSON parser's own complaint.
        QVERIFY(description.isEmpty());
        QVERIFY(!error.localizedDescription().isEmpty());
    }
    // Whichever way the listing failed, the download must end before it asks for a file.
    QCOMPARE(m_hub->fileRequests().size(), size_t(0));
}

void TestDownloadUtils::downloadFetchesTheRepository()
{
    addRecognitionRepo(*m_hub);
    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));

    const QDir repo(repoFolder());
    QCOMPARE(readFile(repo.filePath(QStringLiteral("Encoder.mlmodelc/coremldata.bin"))),
        QByteArray("compiled Encoder"));
    // Compares all 70000 bytes, so a cut or wrongly ordered body would show.
    QCOMPARE(
        readFile(repo.filePath(QStringLiteral("Decoder.mlmodelc/weights/weight.bin"))), generated(70000));
    QVERIFY(repo.exists(QStringLiteral("parakeet_vocab.json")));
    QVERIFY(!repo.exists(QStringLiteral("README.md")));
    QVERIFY(!repo.exists(QStringLiteral("Extra.mlmodelc")));
    // Bodies are written under temporary names first; after a success none of those may be left.
    QCOMPARE(leftoverDownloads(repo.path()), QStringList());

    const QStringList lines = (*m_log)->messages(QStringLiteral("DownloadUtils"));
    QCOMPARE(lines.first(), QStringLiteral("Downloading parakeet-tdt-0.6b-v3-coreml from HuggingFace..."));
    // Progress is logged at every tenth entry and at the last one, so 15 files give a line at 10
    // and a line at 15.
    QVERIFY(lines.contains(QStringLiteral("Found 15 files to download")));
    QVERIFY(lines.contains(QStringLiteral("Downloaded 10/15 files")));
    QVERIFY(lines.contains(QStringLiteral("Downloaded 15/15 files")));
    QCOMPARE(lines.last(), QStringLiteral("Downloaded all required models for parakeet-tdt-0.6b-v3-coreml"));
    QCOMPARE(m_hub->fileRequests().size(), size_t(15));
    // Files come from the "resolve/main" address, not from the "api/models" one used for listings.
    // The first file asked for is the first one listed.
    QCOMPARE(m_hub->fileRequests()[0].path,
        std::string("/Tidewright/parakeet-tdt-0.6b-v3-coreml/resolve/main/config.json"));

    // Everything is there now: a second run asks for the listing and nothing else.
    m_hub->clearRequests();
    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QCOMPARE(m_hub->fileRequests().size(), size_t(0));
}

void TestDownloadUtils::downloadLogsProgressEveryTenthEntry_data()
{
    QTest::addColumn<bool>("tenthOnDisk");
    QTest::addColumn<QStringList>("progress");
    QTest::newRow("none on disk") << false
                                  << QStringList {QStringLiteral("Downloaded 10/23 files"),
                                         QStringLiteral("Downloaded 20/23 files"),
                                         QStringLiteral("Downloaded 23/23 files")};
    // An entry found on disk is passed over without a progress line but still counts. When the
    // tenth is there already, the line for 10 is missing and the next ones still say 20 and 23.
    QTest::newRow("tenth on disk") << true
                                   << QStringList {QStringLiteral("Downloaded 20/23 files"),
                                          QStringLiteral("Downloaded 23/23 files")};
}

void TestDownloadUtils::downloadLogsProgressEveryTenthEntry()
{
    QFETCH(bool, tenthOnDisk);
    QFETCH(QStringList, progress);

    // 19 root data files, then the four model folders: 23 entries.
    for (int i = 0; i < 19; ++i)
        m_hub->addFile(
            parakeetRepo, QStringLiteral("data%1.json").arg(i, 2, 10, QLatin1Char('0')).toStdString(), "{}");
    // The download ends with an error when a model folder is missing, so all four must be served
    // even though the test is about counting.
    for (const char *model : {"Preprocessor", "Encoder", "Decoder", "JointDecision"})
        m_hub->addFile(parakeetRepo, std::string(model) + ".mlmodelc/coremldata.bin", "compiled");
    // The file put there is empty although the hub lists "{}" with two bytes: presence alone makes
    // the download skip it. The folder has to be made first, because opening a file does not
    // create its parents.
    if (tenthOnDisk) {
        QDir().mkpath(repoFolder());
        QFile tenth(QDir(repoFolder()).filePath(QStringLiteral("data09.json")));
        QVERIFY(tenth.open(QIODevice::WriteOnly));
    }

    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QStringList logged;
    // The ending is checked as well, since the closing line "Downloaded all required models for
    // ..." begins with the same word.
    for (const QString &line : (*m_log)->messages())
        if (line.startsWith(QStringLiteral("Downloaded ")) && line.endsWith(QStringLiteral(" files")))
            logged << line;
    QCOMPARE(logged, progress);
    QVERIFY((*m_log)->contains(QStringLiteral("Found 23 files to download")));
}

void TestDownloadUtils::emptyFilesAreMadeWithoutARequest()
{
    addRecognitionRepo(*m_hub);
    // Listed with size 0, so the client can make the file itself without asking for it.
    m_hub->addFile(parakeetRepo, "Encoder.mlmodelc/analytics/empty.bin", "");
    // Listed without a size: fetched, and its empty body makes an empty file.
    m_hub->addFile(parakeetRepo, "Encoder.mlmodelc/analytics/unsized.bin", "");
    m_hub->setListedSize(parakeetRepo, "Encoder.mlmodelc/analytics/unsized.bin", std::nullopt);
    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    const QFileInfo unsized(
        QDir(repoFolder()).filePath(QStringLiteral("Encoder.mlmodelc/analytics/unsized.bin")));
    QVERIFY(unsized.exists());
    QCOMPARE(unsized.size(), 0);
    // The 15 files of the repository and the unsized one. The file listed as empty is not among
    // them, and the loop below confirms this by name.
    QCOMPARE(m_hub->fileRequests().size(), size_t(16));

    const QFileInfo empty(
        QDir(repoFolder()).filePath(QStringLiteral("Encoder.mlmodelc/analytics/empty.bin")));
    QVERIFY(empty.exists());
    QCOMPARE(empty.size(), 0);
    for (const auto &request : m_hub->fileRequests())
        QVERIFY(request.path.find("empty.bin") == std::string::npos);
}

void TestDownloadUtils::fileErrors_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<HubError::Kind>("kind");
    QTest::addColumn<QString>("description");

    const QString path = QStringLiteral("Encoder.mlmodelc/coremldata.bin");
    QTest::newRow("404") << 404 << HubError::Kind::downloadFailed
                         << QStringLiteral("Failed to download ") + path
            + QStringLiteral(": The operation could not be completed. (HTTP error 404.)");
    // Qt files these two under protocol errors; they are statuses all the same.
    QTest::newRow("400") << 400 << HubError::Kind::downloadFailed
                         << QStringLiteral("Failed to download ") + path
            + QStringLiteral(": The operation could not be completed. (HTTP error 400.)");
    QTest::newRow("418") << 418 << HubError::Kind::downloadFailed
                         << QStringLiteral("Failed to download ") + path
            + QStringLiteral(": The operation could not be completed. (HTTP error 418.)");
    QTest::newRow("500") << 500 << HubError::Kind::downloadFailed
                         << QStringLiteral("Failed to download ") + path
            + QStringLiteral(": The operation could not be completed. (HTTP error 500.)");
    QTest::newRow("429") << 429 << HubError::Kind::rateLimited
                         << QStringLiteral(
                                "Hugging Face rate limit encountered: Rate limited while downloading ")
            + path;
    QTest::newRow("503") << 503 << HubError::Kind::rateLimited
                         << QStringLiteral(
                                "Hugging Face rate limit encountered: Rate limited while downloading ")
            + path;
}

void TestDownloadUtils::fileErrors()
{
    QFETCH(int, status);
    QFETCH(HubError::Kind, kind);
    QFETCH(QString, description);

    addRecognitionRepo(*m_hub);
    // The body is an HTML page, as a web server sends with an error. It must not end up in the
    // cache under the model file's name.
    m_hub->setFileAnswer(parakeetRepo, "Encoder.mlmodelc/coremldata.bin", status, "<html>error</html>");
    const auto error = failureOf<HubError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    QCOMPARE(error->kind(), kind);
    QCOMPARE(error->localizedDescription(), description);
    // A failed download wraps the HTTP error, which can be read only by rethrowing it. An
    // exception of another type would pass this handler and fail the test. A rate limit keeps its
    // status in the error itself.
    if (kind == HubError::Kind::downloadFailed) {
        try {
            std::rethrow_exception(error->underlying());
        } catch (const PlatformError &http) {
            QCOMPARE(http.domain(), QStringLiteral("HTTP"));
            QCOMPARE(http.code(), status);
            QVERIFY(!http.hasUserInfo());
        }
    } else {
        QCOMPARE(error->statusCode(), status);
    }

    // The files are fetched in listing order, the decoder's before the encoder's, so what is on
    // disk shows where the download stopped. Files finished earlier are kept, and a later run can
    // skip them.
    const QDir repo(repoFolder());
    QVERIFY(!repo.exists(QStringLiteral("Encoder.mlmodelc/coremldata.bin")));
    QVERIFY(repo.exists(QStringLiteral("Decoder.mlmodelc/coremldata.bin"))); // fetched before, kept
    QVERIFY(!repo.exists(QStringLiteral("Encoder.mlmodelc/model.mil"))); // the error ended the download
    QCOMPARE(leftoverDownloads(repo.path()), QStringList());
}

void TestDownloadUtils::sizeMismatchLeavesNothingUnderTheFinalName()
{
    addRecognitionRepo(*m_hub);
    // The server still sends the 7 bytes of model.mil while the listing promises 99.
    m_hub->setListedSize(parakeetRepo, "Encoder.mlmodelc/model.mil", std::string("99"));
    const auto error = failureOf<HubError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    QCOMPARE(error->kind(), HubError::Kind::downloadFailed);
    QCOMPARE(error->path(), QStringLiteral("Encoder.mlmodelc/model.mil"));
    QVERIFY2(error->localizedDescription().contains(QStringLiteral("99")),
        qPrintable(error->localizedDescription()));
    // Presence is what later runs go by, so a short file under its final name would pass as
    // complete from then on. The temporary file has to go as well.
    QVERIFY(!QDir(repoFolder()).exists(QStringLiteral("Encoder.mlmodelc/model.mil")));
    QCOMPARE(leftoverDownloads(repoFolder()), QStringList());
}

void TestDownloadUtils::hostileListingPathsStayInsideTheRepository()
{
    // A hub whose listing names files outside the repository folder.
    addRecognitionRepo(*m_hub);
    m_hub->setListing(parakeetRepo, "Encoder.mlmodelc", 200, R"([
        {"type": "file", "path": "Encoder.mlmodelc/coremldata.bin", "size": 16},
        {"type": "file", "path": "Encoder.mlmodelc/../../escaped.json", "size": 2},
        {"type": "file", "path": "Encoder.mlmodelc/../../../../tmp/escaped2.json", "size": 2},
        {"type": "directory", "path": "Encoder.mlmodelc/../../outside"}
    ])");
    // The hub would serve this name at its root, so the absence of the file in the cache is not
    // due to a failed request.
    m_hub->addFile(parakeetRepo, "escaped.json", "{}");

    // The download as a whole succeeds: entries that point outside are skipped, not treated as
    // errors.
    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(QFile::exists(QDir(repoFolder()).filePath(QStringLiteral("Encoder.mlmodelc/coremldata.bin"))));
    QVERIFY(!QFile::exists(m_cache->filePath(QStringLiteral("escaped.json"))));
    // Skipping has to happen before a request is built, so the server must not see ".." in a path
    // either.
    for (const auto &request : m_hub->requests())
        QVERIFY2(request.path.find("..") == std::string::npos, request.path.c_str());

    // Joins the folder and a relative path, and gives no value for a path it refuses.
    QCOMPARE(DownloadUtils::containedPath(QStringLiteral("/cache/repo"), QStringLiteral("a/b.bin")),
        std::optional<QString>(QStringLiteral("/cache/repo/a/b.bin")));
    // Refused are parent steps, absolute paths, empty segments including a trailing slash,
    // backslashes, the empty path, and control characters such as a tab or DEL.
    for (const char *path : {"..", "a/../../b", "/etc/passwd", "a//b", "a\\b", "", "a/", "a/\tb", "a\x7f"})
        QVERIFY2(!DownloadUtils::containedPath(QStringLiteral("/cache/repo"), QLatin1String(path)), path);
    // The NUL is joined on as a QChar because a Latin-1 string made from a plain C string would
    // end at it. The name would then be tested as "Encoder.mlmodelc/..", which is another case.
    QVERIFY(!DownloadUtils::containedPath(QStringLiteral("/cache/repo"),
        QStringLiteral("Encoder.mlmodelc/..") + QChar(0) + QStringLiteral("x.bin")));
    // Without a base folder there is nothing to stay inside, so even a harmless name is refused.
    QVERIFY(!DownloadUtils::containedPath(QString(), QStringLiteral("a.bin")));
}

void TestDownloadUtils::answerThatIsNotHttpIsInvalid()
{
    // A mirror on the file system: the listing reads as a file, a file request
    // gets an answer that is not an HTTP response.
    QTemporaryDir mirror;
    const QString listing
        = mirror.filePath(QStringLiteral("api/models/Tidewright/parakeet-tdt-0.6b-v3-coreml/tree/main"));
    // The listing is a plain file called "main", so the folders that spell out the rest of its
    // address must exist first.
    QDir().mkpath(QFileInfo(listing).absolutePath());
    QFile file(listing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"([{"type": "file", "path": "config.json", "size": 2}])");
    // Closing flushes the text to disk; the client opens the file on its own and would otherwise
    // find it empty.
    file.close();
    // Replaces the server address set before the test. Listing and download both read the variable
    // when they are called, so the change takes effect at once.
    qputenv("REGISTRY_URL", QUrl::fromLocalFile(mirror.path()).toString().toUtf8());

    QCOMPARE(list(), (QList<RepoFile> {{QStringLiteral("config.json"), 2}}));
    const auto error = failureOf<HubError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    QCOMPARE(error->kind(), HubError::Kind::invalidResponse);
    QCOMPARE(
        error->localizedDescription(), QStringLiteral("Received an invalid response from Hugging Face."));
}

void TestDownloadUtils::transportFailurePropagates()
{
    // The address must be read before the server is destroyed. Afterwards nothing listens on that
    // port, and the listing request fails to connect.
    const QString closed = m_hub->url();
    m_hub.reset();
    qputenv("REGISTRY_URL", closed.toUtf8());
    // The error is expected as the network layer raised it, not wrapped in a HubError, because no
    // answer came that could be judged.
    const auto error = failureOf<PlatformError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    QCOMPARE(error->domain(), QStringLiteral("Network"));
    QVERIFY(!error->localizedDescription().isEmpty());
}

void TestDownloadUtils::baseAddressComesFromTheEnvironment()
{
    HubServer mirror;
    addRecognitionRepo(*m_hub);
    addRecognitionRepo(mirror);

    // REGISTRY_URL wins over MODEL_REGISTRY_URL; its trailing "/" is kept.
    qputenv("REGISTRY_URL", (m_hub->url() + QLatin1Char('/')).toUtf8());
    // Both variables point at working servers, so the requests counted on each show which variable
    // was used.
    qputenv("MODEL_REGISTRY_URL", mirror.url().toUtf8());
    QCOMPARE(ModelRegistry::baseURL(), m_hub->url() + QLatin1Char('/'));
    QCOMPARE(ModelRegistry::apiModelsURL(
                 QStringLiteral("Tidewright/parakeet-tdt-0.6b-v3-coreml"), QStringLiteral("tree/main"))
                 .toString(),
        m_hub->url() + QLatin1Char('/') + listingPath);
    QCOMPARE(list().size(), 15);
    // Qt's HTTP layer sends the doubled slash as one.
    QCOMPARE(QString::fromStdString(m_hub->listingRequests()[0].path), listingPath);
    QCOMPARE(mirror.requests().size(), size_t(0));

    // With the first variable gone the second takes over in the same process: the address is
    // looked up anew and not remembered.
    qunsetenv("REGISTRY_URL");
    // The path is taken as already encoded: %20 and %23 come out as they went in, not encoded
    // again to %2520 and %2523.
    QCOMPARE(ModelRegistry::resolveModelURL(QStringLiteral("Tidewright/x"), QStringLiteral("a%20b/c%23.bin"))
                 .toString(QUrl::FullyEncoded),
        mirror.url() + QStringLiteral("/Tidewright/x/resolve/main/a%20b/c%23.bin"));
    // A raw space is not a valid part of an address. It is refused with an exception, not quietly
    // encoded.
    QVERIFY_THROWS_EXCEPTION(ModelRegistry::Error,
        ModelRegistry::resolveModelURL(QStringLiteral("Tidewright/x"), QStringLiteral("a b")));
    list();
    QVERIFY(mirror.listingRequests().size() > 0);

    // With neither variable set the public hub is the default. The checks below only build
    // addresses and send nothing.
    qunsetenv("MODEL_REGISTRY_URL");
    QCOMPARE(ModelRegistry::baseURL(), QStringLiteral("https://huggingface.co"));
    QCOMPARE(
        ModelRegistry::apiModelsURL(QStringLiteral("Tidewright/x"), QStringLiteral("tree/main")).toString(),
        QStringLiteral("https://huggingface.co/api/models/Tidewright/x/tree/main"));
}

void TestDownloadUtils::unusableBaseAddressIsInvalidURL_data()
{
    QTest::addColumn<QByteArray>("registry");
    QTest::addColumn<QString>("address");
    // An empty REGISTRY_URL still wins over MODEL_REGISTRY_URL.
    QTest::newRow("empty") << QByteArray("")
                           << QStringLiteral("/api/models/Tidewright/parakeet-tdt-0.6b-v3-coreml/tree/main");
    // A space cannot stand in a host name, so the joined text is no valid address. The error
    // carries that text as it was joined, and the row above expects just the path, with no server
    // in front.
    QTest::newRow("space")
        << QByteArray("http://hub example")
        << QStringLiteral("http://hub example/api/models/Tidewright/parakeet-tdt-0.6b-v3-coreml/tree/main");
}

void TestDownloadUtils::unusableBaseAddressIsInvalidURL()
{
    QFETCH(QByteArray, registry);
    QFETCH(QString, address);
    qputenv("REGISTRY_URL", registry);
    // A working server as the second choice: if the unusable first value were passed over,
    // requests would arrive here and the count at the end would not be zero.
    qputenv("MODEL_REGISTRY_URL", m_hub->url().toUtf8());
    const auto error
        = failureOf<ModelRegistry::Error>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    QCOMPARE(error->address(), address);
    QCOMPARE(error->localizedDescription(), QStringLiteral("Invalid URL construction: ") + address);
    QCOMPARE(m_hub->requests().size(), size_t(0));
}

void TestDownloadUtils::accessTokenFromTheEnvironment_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QString>("authorization"); // empty: no header

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("HF_TOKEN") << QStringList {QStringLiteral("HF_TOKEN=hf_abc")}
                              << QStringLiteral("Bearer hf_abc");
    QTest::newRow("hub token") << QStringList {QStringLiteral("HUGGING_FACE_HUB_TOKEN=def")}
                               << QStringLiteral("Bearer def");
    QTest::newRow("api token") << QStringList {QStringLiteral("HUGGINGFACEHUB_API_TOKEN=ghi")}
                               << QStringLiteral("Bearer ghi");
    // The variables are given in an order unlike their precedence, so the result cannot come from
    // the order in which they were set. HF_TOKEN comes before the other two.
    QTest::newRow("first wins") << QStringList {QStringLiteral("HUGGINGFACEHUB_API_TOKEN=ghi"),
        QStringLiteral("HF_TOKEN=hf_abc"), QStringLiteral("HUGGING_FACE_HUB_TOKEN=def")}
                                << QStringLiteral("Bearer hf_abc");
    // The header carries the scheme word and nothing after it; the server trims the space.
    QTest::newRow("empty wins") << QStringList {QStringLiteral("HF_TOKEN="),
        QStringLiteral("HUGGING_FACE_HUB_TOKEN=def")}
                                << QStringLiteral("Bearer");
}

void TestDownloadUtils::accessTokenFromTheEnvironment()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, authorization);
    for (const QString &variable : variables) {
        // Splits at the first "=", so a value may contain further ones. "HF_TOKEN=" gives an empty
        // value, which sets the variable without content and is not the same as leaving it unset.
        const qsizetype eq = variable.indexOf(QLatin1Char('='));
        qputenv(variable.left(eq).toUtf8().constData(), variable.mid(eq + 1).toUtf8());
    }
    addRecognitionRepo(*m_hub);
    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));

    // Guards the loop below, which would pass without checking anything if no request had been
    // made. A full run sends 9 listing requests and 15 for files.
    QVERIFY(m_hub->requests().size() > 10);
    // Listing and file requests go through the same check: both carry the token, or both go
    // without when no variable is set.
    for (const auto &request : m_hub->requests()) {
        QCOMPARE(request.hasAuthorization, !authorization.isEmpty());
        QCOMPARE(QString::fromStdString(request.authorization), authorization);
    }
}

void TestDownloadUtils::accessTokenNeverFollowsARedirectToAnotherServer_data()
{
    QTest::addColumn<QString>("storageHost");
    // The same machine under another name, on another port.
    QTest::newRow("another host") << QStringLiteral("localhost");
    // The hub's own host name, on another port: another server all the same.
    QTest::newRow("another port") << QStringLiteral("127.0.0.1");
}

void TestDownloadUtils::accessTokenNeverFollowsARedirectToAnotherServer()
{
    QFETCH(QString, storageHost);
    qputenv("HF_TOKEN", "hf_secret");
    HubServer storage;
    // The body has the 16 bytes that the listing gives for this file; another length would fail as
    // a size mismatch.
    storage.setRawAnswer("/blobs/encoder", 200, "compiled Encoder");
    addRecognitionRepo(*m_hub);
    // An absolute address on a second server. Its port differs from the hub's in both rows, and in
    // the first row the host name does too.
    m_hub->setRedirect(parakeetRepo, "Encoder.mlmodelc/coremldata.bin",
        QStringLiteral("http://%1:%2/blobs/encoder").arg(storageHost).arg(storage.port()).toStdString());
    // The same host: the token goes along.
    m_hub->setRedirect(parakeetRepo, "Decoder.mlmodelc/coremldata.bin", "/blobs/decoder");
    m_hub->setRawAnswer("/blobs/decoder", 200, "compiled Decoder");

    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QCOMPARE(readFile(QDir(repoFolder()).filePath(QStringLiteral("Encoder.mlmodelc/coremldata.bin"))),
        QByteArray("compiled Encoder"));
    QCOMPARE(readFile(QDir(repoFolder()).filePath(QStringLiteral("Decoder.mlmodelc/coremldata.bin"))),
        QByteArray("compiled Decoder"));

    // The redirect is followed, but the request arrives without the token. Exactly one request
    // must be recorded before its entry can be looked at.
    QCOMPARE(storage.requests().size(), size_t(1));
    QVERIFY(!storage.requests()[0].hasAuthorization);
    // Includes the redirected request for the decoder's blob, which stays on the hub and so keeps
    // the token.
    for (const auto &request : m_hub->requests())
        QCOMPARE(request.authorization, std::string("Bearer hf_secret"));
}

// The servers the token may follow a redirect to; a port left out is the
// scheme's own.
void TestDownloadUtils::sameServerMeansSchemeHostAndPort_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("same");
    const QString hub = QStringLiteral("https://hub.example/a");
    // Path and query play no part; only scheme, host and port decide, with a missing port read as
    // the scheme's own.
    QTest::newRow("path only") << hub << QStringLiteral("https://hub.example/b?c") << true;
    QTest::newRow("default https port") << hub << QStringLiteral("https://hub.example:443/b") << true;
    QTest::newRow("default http port")
        << QStringLiteral("http://127.0.0.1:80/a") << QStringLiteral("http://127.0.0.1/b") << true;
    QTest::newRow("case of host and scheme") << hub << QStringLiteral("HTTPS://Hub.Example/b") << true;
    QTest::newRow("another port") << hub << QStringLiteral("https://hub.example:8443/b") << false;
    QTest::newRow("another scheme") << hub << QStringLiteral("http://hub.example/b") << false;
    // Here the ports agree, 443 on both sides, but the scheme differs. A token sent along would
    // leave an encrypted connection for a plain one.
    QTest::newRow("http on 443") << hub << QStringLiteral("http://hub.example:443/b") << false;
    QTest::newRow("another host") << hub << QStringLiteral("https://cdn.hub.example/b") << false;
}

void TestDownloadUtils::sameServerMeansSchemeHostAndPort()
{
    QFETCH(QString, first);
    QFETCH(QString, next);
    QFETCH(bool, same);
    // Asked in both directions, since the answer must not depend on which address comes first.
    QCOMPARE(tovella::net::isSameOrigin(QUrl(first), QUrl(next)), same);
    QCOMPARE(tovella::net::isSameOrigin(QUrl(next), QUrl(first)), same);
}

void TestDownloadUtils::redirectToALocalFileIsRefused()
{
    QTemporaryDir elsewhere;
    QFile secret(elsewhere.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("private");
    secret.close();
    addRecognitionRepo(*m_hub);
    // The first file fetched is sent to a file address on this machine. If it were followed, the
    // hub could have a local file copied into the cache.
    m_hub->setRedirect(
        parakeetRepo, "config.json", QUrl::fromLocalFile(secret.fileName()).toString().toStdString());

    const auto error = failureOf<PlatformError>(DownloadUtils::downloadRepo(Repo::parakeet, m_cache->path()));
    QVERIFY(error);
    // The refusal shows as a network error and ends the download, and nothing is left under the
    // name of the redirected file.
    QCOMPARE(error->domain(), QStringLiteral("Network"));
    QVERIFY(!QFile::exists(QDir(repoFolder()).filePath(QStringLiteral("config.json"))));
}

void TestDownloadUtils::loadFindsACompleteCacheWithoutNetwork()
{
    ScopedScriptedBackend backend;
    // The four model folders are put straight into the cache while the hub is given no repository,
    // so an attempt to download would fail the test.
    makeCompiledModels(repoFolder(), false);
    const auto models = tovella::test::awaitTask(DownloadUtils::loadModels(Repo::parakeet,
        {QStringLiteral("Decoder.mlmodelc"), QStringLiteral("Encoder.mlmodelc")}, m_cache->path(),
        ComputeUnits::cpuAndGPU));

    // The result maps a model's name to the loaded model and holds the two that were asked for,
    // although more lie in the cache.
    QCOMPARE(models.size(), 2);
    QVERIFY(models.value(QStringLiteral("Encoder.mlmodelc")));
    QCOMPARE(m_hub->requests().size(), size_t(0));
    QVERIFY(
        logged().contains(QStringLiteral("Found parakeet-tdt-0.6b-v3-coreml locally, no download needed")));

    // The backend records its loads in the order of the names requested, with the compute units
    // passed on unchanged.
    const auto loads = backend->loads();
    QCOMPARE(loads.size(), 2);
    QCOMPARE(loads[0].name, QStringLiteral("Decoder.mlmodelc"));
    QCOMPARE(loads[0].computeUnits, ComputeUnits::cpuAndGPU);
    QVERIFY(loads[0].allowLowPrecisionAccumulationOnGPU);

    // The time varies from run to run, so it is matched as digits with two decimals. The system
    // summary is escaped because its text may contain characters with a meaning in a pattern.
    const QRegularExpression line(QStringLiteral("^Compiled model Encoder\\.mlmodelc in \\d+\\.\\d\\d ms :: ")
        + QRegularExpression::escape(SystemInfo::summary()) + QLatin1Char('$'));
    // Taken once into a variable: the begin and end iterators must belong to the same list, and
    // the accessor returns a new one at each call.
    const QStringList lines = logged();
    QVERIFY2(
        std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return line.match(l).hasMatch(); }),
        qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestDownloadUtils::loadDownloadsAnIncompleteCacheFirst()
{
    ScopedScriptedBackend backend;
    addRecognitionRepo(*m_hub);
    // All four folders are there but one lacks its weights (an interrupted
    // download): presence is all that counts, nothing is fetched.
    makeCompiledModels(repoFolder(), true);
    tovella::test::awaitTask(DownloadUtils::loadModels(
        Repo::parakeet, {QStringLiteral("Encoder.mlmodelc")}, m_cache->path(), ComputeUnits::cpuOnly));
    QCOMPARE(m_hub->requests().size(), size_t(0));

    // Without the preprocessor the repository is fetched before loading.
    QVERIFY(QDir(QDir(repoFolder()).filePath(QStringLiteral("Preprocessor.mlmodelc"))).removeRecursively());
    tovella::test::awaitTask(DownloadUtils::loadModels(
        Repo::parakeet, {QStringLiteral("Preprocessor.mlmodelc")}, m_cache->path(), ComputeUnits::cpuOnly));
    // This line marks the switch from cache to download; with a complete cache the "found locally"
    // line is logged instead.
    QVERIFY(logged().contains(QStringLiteral("Models not found in cache at ") + repoFolder()));
    QVERIFY(QFile::exists(
        QDir(repoFolder()).filePath(QStringLiteral("Preprocessor.mlmodelc/weights/weight.bin"))));
    // The download fills in whatever else is missing, the encoder's weights too.
    QVERIFY(
        QFile::exists(QDir(repoFolder()).filePath(QStringLiteral("Encoder.mlmodelc/weights/weight.bin"))));
    // One load for each of the two calls above. The models fetched along the way but not asked for
    // are not loaded.
    QCOMPARE(backend->loads().size(), 2);
}

void TestDownloadUtils::loadChecksEachModelFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setup"); // "missing", "file" or "empty folder"
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");

    // This model is not one of the four folders that decide whether to download, so the cache
    // counts as complete and the check falls to the load. A missing folder has its own code, 4; a
    // plain file and a folder without coremldata.bin share 259 and differ in the text.
    QTest::newRow("missing") << QStringLiteral("CTC.mlmodelc") << QStringLiteral("missing") << 4
                             << QStringLiteral("Model file not found: CTC.mlmodelc");
    QTest::newRow("plain file") << QStringLiteral("CTC.mlmodelc") << QStringLiteral("file") << 259
                                << QStringLiteral("Model path is not a directory: CTC.mlmodelc");
    QTest::newRow("no coremldata.bin")
        << QStringLiteral("CTC.mlmodelc") << QStringLiteral("empty folder") << 259
        << QStringLiteral("Missing coremldata.bin in model: CTC.mlmodelc");
}

void TestDownloadUtils::loadChecksEachModelFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, setup);
    QFETCH(int, code);
    QFETCH(QString, description);

    ScopedScriptedBackend backend;
    makeCompiledModels(repoFolder(), true);
    const QString path = QDir(repoFolder()).filePath(name);
    // The "missing" row matches neither branch and leaves the path absent.
    if (setup == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (setup == QLatin1String("empty folder")) {
        QVERIFY(QDir().mkpath(path));
    }

    // The valid encoder is named first, so the failure comes with one model already loaded. The
    // call must then fail as a whole instead of returning half of what was asked.
    const auto error = failureOf<PlatformError>(DownloadUtils::loadModels(
        Repo::parakeet, {QStringLiteral("Encoder.mlmodelc"), name}, m_cache->path(), ComputeUnits::all));
    QVERIFY(error);
    QCOMPARE(error->code(), code);
    QCOMPARE(error->localizedDescription(), description);
    QCOMPARE(error->filePath(), path);
    QCOMPARE(backend->loads().size(), 1); // the encoder, loaded and dropped
    // The extra log line belongs to one case alone, so the comparison also checks that it is
    // absent from the other two.
    QCOMPARE((*m_log)->messages().contains(QStringLiteral("Missing coremldata.bin in ") + name),
        setup == QLatin1String("empty folder"));
}

void TestDownloadUtils::loadWithoutModelRuntimeFails()
{
    // The cache is complete and no scripted backend is installed here, so the error can only come
    // from the loading step and not from a download.
    makeCompiledModels(repoFolder(), true);
    const auto error = failureOf<tovella::ml::ModelError>(DownloadUtils::loadModels(
        Repo::parakeet, {QStringLiteral("Encoder.mlmodelc")}, m_cache->path(), ComputeUnits::all));
    QVERIFY(error);
    QCOMPARE(error->code(), tovella::ml::ModelError::Code::noRuntime);
}

QTEST_GUILESS_MAIN(TestDownloadUtils)
#include "tst_downloadutils.moc"

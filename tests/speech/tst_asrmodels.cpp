/*
 * Exercises the download, caching and loading of speech recognition models against a scripted hub
 * server and a scripted model backend. For every test, init() builds a new hub, an empty data
 * folder, a log capture and a backend, and environment variables point the code under test at the
 * first two. Tests then await AsrModels::download() or AsrModels::load() and judge the result from
 * four sides: files on disk, requests the hub received, loads the backend recorded, and captured
 * log lines. Tests that need a filled cache first run a download and clear those records, so later
 * counts cover just the step of interest.
 */
#include "HubServer.h"
#include "HubTesting.h"
#include "LogCapture.h"
#include "ScriptedModelBackend.h"

#include "speech/asr/AsrModels.h"
#include "speech/models/DownloadUtils.h"

#include "platform/ml/ModelError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace voxtide;
using namespace voxtide::test;
using tovella::ml::ComputeUnits;
using tovella::ml::ModelError;
using tovella::test::HubServer;

using Vocabulary = QHash<qint64, QString>;

// Lets ComputeUnits serve as a test data column and pass through QFETCH. Vocabulary needs no such
// line, since Qt handles a QHash of known types by itself.
Q_DECLARE_METATYPE(ComputeUnits)

namespace {

// Flattens the recorded loads into one string such as "Preprocessor.mlmodelc:cpuOnly
// Encoder.mlmodelc:cpuOnly", so a single comparison covers which models were loaded, in what
// order, how often and on which units. An empty list gives an empty string.
QString names(const QList<ScriptedModelBackend::Load> &loads)
{
    QStringList out;
    for (const auto &load : loads)
        out << load.name + QLatin1Char(':') + AsrModels::computeUnitsName(load.computeUnits);
    return out.join(QLatin1Char(' '));
}

// Replaces the file's content, creating parent folders first. The bytes are flushed when the QFile
// goes out of scope, so callers can read the file right after the call. A failing QVERIFY leaves
// just this helper; the calling test runs on, though it is marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestAsrModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modelFolderLivesInTheDataFolder();
    void downloadFetchesAndLoadsEachModel();
    void completeFolderIsNotFetchedAgain();
    void forcedDownloadFetchesAgain();
    void lostVocabularyIsFetchedAlone();
    void vocabularyMissingOnTheHubFailsTheLoad();
    void failedLoadIsRetriedOnceAfterAFreshDownload();
    void secondFailureEndsTheDownload();
    void missingRuntimeKeepsTheCache();
    void loadUsesTheComputeUnitsOfEachModel_data();
    void loadUsesTheComputeUnitsOfEachModel();
    void computeUnitsNames_data();
    void computeUnitsNames();
    void vocabulary_data();
    void vocabulary();
    void folderNotNamedAfterTheRepository();

private:
    // Worked out anew at each call because the path follows XDG_DATA_HOME, which init() changes
    // for every test. Keeping the value across tests would point at a deleted folder.
    QString modelFolder() const { return AsrModels::defaultCacheDirectory(AsrModelVersion::v3); }
    std::unique_ptr<HubServer> m_hub;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<ScopedSystemLog> m_log;
    std::unique_ptr<ScopedScriptedBackend> m_backend;
};

void TestAsrModels::initTestCase()
{
    // The requests have to reach the test's own hub directly, so proxy settings inherited from the
    // shell must not apply.
    qunsetenv("https_proxy");
    qunsetenv("http_proxy");
}

void TestAsrModels::init()
{
    // Clearing comes before the qputenv() calls below so that it cannot undo them.
    clearHubEnvironment();
    m_hub = std::make_unique<HubServer>();
    addRecognitionRepo(*m_hub);
    m_data = std::make_unique<QTemporaryDir>();
    // Moves the default model folder into the temporary directory, which keeps real downloaded
    // models out of the tests and makes each test start without a cache.
    qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    qputenv("REGISTRY_URL", m_hub->url().toUtf8());
    m_log = std::make_unique<ScopedSystemLog>();
    m_backend = std::make_unique<ScopedScriptedBackend>();
}

void TestAsrModels::cleanup()
{
    // The backend and the log go first and the hub stops before its data folder is deleted. A test
    // may already have reset the backend; resetting an empty unique_ptr does nothing.
    m_backend.reset();
    m_log.reset();
    m_hub.reset();
    m_data.reset();
    clearHubEnvironment();
    // The directory it names has just been removed, so the variable must not outlast the test.
    qunsetenv("XDG_DATA_HOME");
}

void TestAsrModels::modelFolderLivesInTheDataFolder()
{
    QCOMPARE(modelFolder(), m_data->filePath(QStringLiteral("Voxtide/Models/parakeet-tdt-0.6b-v3-coreml")));
    QCOMPARE(AsrModels::defaultCacheDirectory(AsrModelVersion::v2),
        m_data->filePath(QStringLiteral("Voxtide/Models/parakeet-tdt-0.6b-v2-coreml")));
    const auto configuration = AsrModels::defaultConfiguration();
    QCOMPARE(configuration.computeUnits, ComputeUnits::cpuAndNeuralEngine);
    QVERIFY(configuration.allowLowPrecisionAccumulationOnGPU);
}

void TestAsrModels::downloadFetchesAndLoadsEachModel()
{
    // Establishes that the cache starts empty; otherwise the checks after the download would prove
    // nothing.
    QVERIFY(!AsrModels::modelsExist(modelFolder(), AsrModelVersion::v3));
    const QString folder = tovella::test::awaitTask(AsrModels::download());
    QCOMPARE(folder, modelFolder());
    QVERIFY(AsrModels::modelsExist(folder, AsrModelVersion::v3));
    // A file two levels down shows that the repository's folder structure is recreated, not just
    // its top level.
    QVERIFY(
        QFile::exists(QDir(folder).filePath(QStringLiteral("JointDecision.mlmodelc/weights/weight.bin"))));

    // A download also loads the models, in this order. The preprocessor runs on the CPU alone
    // while the other three use the default units.
    QCOMPARE(names(m_backend->backend().loads()),
        QStringLiteral("Preprocessor.mlmodelc:cpuOnly Encoder.mlmodelc:cpuAndNeuralEngine "
                       "Decoder.mlmodelc:cpuAndNeuralEngine JointDecision.mlmodelc:cpuAndNeuralEngine"));
    const QStringList lines = (*m_log)->messages(QStringLiteral("AsrModels"));
    QCOMPARE(lines.first(), QStringLiteral("Downloading ASR models to: ") + folder);
    QCOMPARE(lines.last(), QStringLiteral("Successfully downloaded ASR models"));
    // Zero passes as well as one; what fails is a repeat of the line within this test.
    QCOMPARE((*m_log)->count(QStringLiteral("Host environment: ")) <= 1, true);
    // The repository is fetched once, by the first model's load.
    QCOMPARE(
        (*m_log)->count(QStringLiteral("Downloading parakeet-tdt-0.6b-v3-coreml from HuggingFace...")), 1);
}

void TestAsrModels::completeFolderIsNotFetchedAgain()
{
    // With true the folder counts as complete and download() returns early. With false, as used in
    // the retry test, it goes on to load the models.
    makeCompiledModels(modelFolder(), true);
    QCOMPARE(tovella::test::awaitTask(AsrModels::download()), modelFolder());
    QCOMPARE((*m_log)->messages(QStringLiteral("AsrModels")),
        (QStringList {QStringLiteral("Downloading ASR models to: ") + modelFolder(),
            QStringLiteral("ASR models already present at: ") + modelFolder()}));
    // Counts every request, listings included: completeness is decided from the local files
    // without asking the hub.
    QCOMPARE(m_hub->requests().size(), size_t(0));
    QCOMPARE(m_backend->backend().loads().size(), 0);
}

void TestAsrModels::forcedDownloadFetchesAgain()
{
    makeCompiledModels(modelFolder(), true);
    // A marker the hub does not offer. Its absence afterwards shows that the folder was deleted,
    // not merely written over.
    writeFile(QDir(modelFolder()).filePath(QStringLiteral("stale.bin")), "old");
    tovella::test::awaitTask(AsrModels::download(std::nullopt, true));
    QVERIFY(!QFile::exists(QDir(modelFolder()).filePath(QStringLiteral("stale.bin"))));
    QVERIFY(
        QFile::exists(QDir(modelFolder()).filePath(QStringLiteral("Encoder.mlmodelc/weights/weight.bin"))));
    // Fifteen file requests make up one complete fetch of the repository, the same number a
    // download into an empty folder needs.
    QCOMPARE(m_hub->fileRequests().size(), size_t(15));
}

void TestAsrModels::lostVocabularyIsFetchedAlone()
{
    tovella::test::awaitTask(AsrModels::download());
    QVERIFY(QFile::remove(QDir(modelFolder()).filePath(QStringLiteral("parakeet_vocab.json"))));
    // Drops what the first download recorded, so the counts below belong to the second one.
    m_hub->clearRequests();
    m_backend->backend().clearLoads();

    tovella::test::awaitTask(AsrModels::download());
    QCOMPARE(m_hub->fileRequests().size(), size_t(1));
    QCOMPARE(m_hub->fileRequests()[0].path,
        std::string("/Tidewright/parakeet-tdt-0.6b-v3-coreml/resolve/main/parakeet_vocab.json"));
    // Without the vocabulary the folder is no longer complete, so the early return is not taken
    // and all four models are loaded again, although their files were kept.
    QCOMPARE(m_backend->backend().loads().size(), 4);

    const AsrModels models = tovella::test::awaitTask(AsrModels::load(modelFolder()));
    // U+2581 is the mark that SentencePiece vocabularies put at the start of a word. A missing id
    // would yield an empty string and fail the comparison.
    QCOMPARE(models.vocabulary.value(1), QStringLiteral("\u2581world"));
}

void TestAsrModels::vocabularyMissingOnTheHubFailsTheLoad()
{
    // Stands in for m_hub with one file per model and no vocabulary. It has to live until both
    // awaited calls below are done, since REGISTRY_URL points at it.
    HubServer bare;
    for (const char *model : {"Preprocessor", "Encoder", "Decoder", "JointDecision"})
        bare.addFile(parakeetRepo, std::string(model) + ".mlmodelc/coremldata.bin", "compiled");
    qputenv("REGISTRY_URL", bare.url().toUtf8());

    // The download is expected to finish normally even though the vocabulary is absent; the error
    // surfaces in load().
    tovella::test::awaitTask(AsrModels::download());
    const auto error = failureOf<AsrModelsError>(AsrModels::load(modelFolder()));
    QVERIFY(error);
    const QString path = QDir(modelFolder()).filePath(QStringLiteral("parakeet_vocab.json"));
    QCOMPARE(error->localizedDescription(),
        QStringLiteral("ASR model 'parakeet_vocab.json' not found at: ") + path);
    QVERIFY((*m_log)->contains(QStringLiteral("Vocabulary file not found at ") + path
        + QStringLiteral(". Please ensure the vocab file is downloaded with the models.")));
}

void TestAsrModels::failedLoadIsRetriedOnceAfterAFreshDownload()
{
    makeCompiledModels(modelFolder(), false);
    writeFile(QDir(modelFolder()).filePath(QStringLiteral("stale.bin")), "old");
    // Plans one failure: the encoder's first load fails and the next one succeeds.
    m_backend->backend().failLoads(QStringLiteral("Encoder.mlmodelc"), 1, QStringLiteral("Corrupt weights"));

    tovella::test::awaitTask(AsrModels::download());
    const QStringList hub = (*m_log)->messages(QStringLiteral("DownloadUtils"));
    QCOMPARE(hub.count(QStringLiteral("First load failed: Corrupt weights")), 1);
    QCOMPARE(hub.count(QStringLiteral("Deleting cache and re-downloading…")), 1);
    QCOMPARE((*m_log)->entries().size() > 0, true);
    QVERIFY(
        !QFile::exists(QDir(modelFolder()).filePath(QStringLiteral("stale.bin")))); // the folder was deleted
    QCOMPARE(m_hub->fileRequests().size(), size_t(15));
    // Failed attempts are recorded too, hence the encoder appears twice. The preprocessor appears
    // once: the retry repeats the failed model and does not start over.
    QCOMPARE(names(m_backend->backend().loads()),
        QStringLiteral("Preprocessor.mlmodelc:cpuOnly Encoder.mlmodelc:cpuAndNeuralEngine "
                       "Encoder.mlmodelc:cpuAndNeuralEngine Decoder.mlmodelc:cpuAndNeuralEngine "
                       "JointDecision.mlmodelc:cpuAndNeuralEngine"));
}

void TestAsrModels::secondFailureEndsTheDownload()
{
    tovella::test::awaitTask(AsrModels::download());
    m_hub->clearRequests();
    m_backend->backend().clearLoads();
    // Two planned failures use up both the first attempt and the retry.
    m_backend->backend().failLoads(QStringLiteral("Encoder.mlmodelc"), 2, QStringLiteral("Corrupt weights"));

    // Loading: the preprocessor loads, the encoder fails, is fetched again and fails again.
    const auto error = failureOf<ModelError>(AsrModels::load(modelFolder()));
    QVERIFY(error);
    QCOMPARE(error->localizedDescription(), QStringLiteral("Corrupt weights"));
    QCOMPARE(m_hub->listingRequests().size(), size_t(9)); // the repository fetched once more
    // Decoder and joint model are missing from the list because the second encoder failure ends
    // the sequence.
    QCOMPARE(names(m_backend->backend().loads()),
        QStringLiteral("Preprocessor.mlmodelc:cpuOnly Encoder.mlmodelc:cpuAndNeuralEngine "
                       "Encoder.mlmodelc:cpuAndNeuralEngine"));
    QVERIFY(!(*m_log)->contains(QStringLiteral("Loaded Encoder.mlmodelc")));
}

void TestAsrModels::missingRuntimeKeepsTheCache()
{
    // From here on m_backend is null and must not be dereferenced in this test.
    m_backend.reset(); // no runtime on this machine
    // The download fetches the repository; loading it then fails without a retry.
    const auto failed = failureOf<ModelError>(AsrModels::download());
    QVERIFY(failed);
    // The files stay in place although the call failed, which lets the next part start from a full
    // cache.
    QVERIFY(AsrModels::modelsExist(modelFolder(), AsrModelVersion::v3));
    QCOMPARE(m_hub->fileRequests().size(), size_t(15));
    m_hub->clearRequests();

    const auto error = failureOf<ModelError>(AsrModels::load(modelFolder()));
    QVERIFY(error);
    // Fetching files again cannot supply a runtime, so this code must bypass the delete-and-retry
    // path that other load failures take. No requests and no deletion line confirm it.
    QCOMPARE(error->code(), ModelError::Code::noRuntime);
    QCOMPARE(m_hub->requests().size(), size_t(0));
    QVERIFY(!(*m_log)->contains(QStringLiteral("Deleting cache")));
}

void TestAsrModels::loadUsesTheComputeUnitsOfEachModel_data()
{
    QTest::addColumn<bool>("defaultConfiguration");
    QTest::addColumn<QString>("loads");
    // Holds the expected "Loaded ..." lines, which cover the preprocessor and the encoder; the
    // decoder and the joint model are loaded without such a line.
    QTest::addColumn<QStringList>("loadedLines");

    QTest::newRow("default")
        << true
        << QStringLiteral("Preprocessor.mlmodelc:cpuOnly Encoder.mlmodelc:cpuAndNeuralEngine "
                          "Decoder.mlmodelc:cpuAndNeuralEngine JointDecision.mlmodelc:cpuAndNeuralEngine")
        << QStringList {QStringLiteral("Loaded Preprocessor.mlmodelc with compute units: cpuOnly"),
               QStringLiteral("Loaded Encoder.mlmodelc with compute units: cpuAndNeuralEngine")};
    // An explicit configuration applies to all four models, whereas the default row mixes units.
    QTest::newRow("cpuOnly") << false
                             << QStringLiteral("Preprocessor.mlmodelc:cpuOnly Encoder.mlmodelc:cpuOnly "
                                               "Decoder.mlmodelc:cpuOnly JointDecision.mlmodelc:cpuOnly")
                             << QStringList {QStringLiteral(
                                                 "Loaded Preprocessor.mlmodelc with compute units: cpuOnly"),
                                    QStringLiteral("Loaded Encoder.mlmodelc with compute units: cpuOnly")};
}

void TestAsrModels::loadUsesTheComputeUnitsOfEachModel()
{
    QFETCH(bool, defaultConfiguration);
    QFETCH(QString, loads);
    QFETCH(QStringList, loadedLines);

    // Fills the cache. This step loads models and writes log lines itself, so requests, loads and
    // log are all cleared before the load under test.
    tovella::test::awaitTask(AsrModels::download());
    m_hub->clearRequests();
    m_backend->backend().clearLoads();
    (*m_log)->clear();

    // Left empty for the default row, which makes load() choose its own configuration.
    std::optional<tovella::ml::ModelConfiguration> configuration;
    if (!defaultConfiguration)
        configuration = tovella::ml::ModelConfiguration {ComputeUnits::cpuOnly, false};
    const AsrModels models = tovella::test::awaitTask(AsrModels::load(modelFolder(), configuration));

    QCOMPARE(names(m_backend->backend().loads()), loads);
    QVERIFY(models.preprocessor && models.encoder && models.decoder && models.joint);
    QCOMPARE(models.encoder->path(), QDir(modelFolder()).filePath(QStringLiteral("Encoder.mlmodelc")));
    // Reports the overall configuration, not the units of every model: in the default row it says
    // cpuAndNeuralEngine while the preprocessor was loaded with cpuOnly.
    QCOMPARE(models.configuration.computeUnits,
        defaultConfiguration ? ComputeUnits::cpuAndNeuralEngine : ComputeUnits::cpuOnly);
    QCOMPARE(models.version, AsrModelVersion::v3);
    QCOMPARE(models.vocabulary.size(), 2);
    QCOMPARE(models.vocabulary.value(0), QStringLiteral("\u2581hello"));

    // The vocabulary line also begins with "Loaded ", so it is filtered out to leave the model
    // lines.
    QStringList loaded;
    for (const QString &line : (*m_log)->messages(QStringLiteral("AsrModels")))
        if (line.startsWith(QStringLiteral("Loaded "))
            && !line.startsWith(QStringLiteral("Loaded vocabulary")))
            loaded << line;
    QCOMPARE(loaded, loadedLines);
    QCOMPARE((*m_log)->messages(QStringLiteral("AsrModels")).last(),
        QStringLiteral("Successfully loaded all ASR models with optimized compute units"));
    QCOMPARE(m_hub->fileRequests().size(), size_t(0));
}

void TestAsrModels::computeUnitsNames_data()
{
    QTest::addColumn<ComputeUnits>("units");
    QTest::addColumn<QString>("name");
    QTest::newRow("cpuOnly") << ComputeUnits::cpuOnly << QStringLiteral("cpuOnly");
    QTest::newRow("cpuAndGPU") << ComputeUnits::cpuAndGPU << QStringLiteral("cpuAndGPU");
    QTest::newRow("all") << ComputeUnits::all << QStringLiteral("all");
    QTest::newRow("cpuAndNeuralEngine")
        << ComputeUnits::cpuAndNeuralEngine << QStringLiteral("cpuAndNeuralEngine");
    // A value outside the named ones is printed with its number instead of being rejected.
    QTest::newRow("unknown") << ComputeUnits(7) << QStringLiteral("unknown(7)");
}

void TestAsrModels::computeUnitsNames()
{
    QFETCH(ComputeUnits, units);
    QFETCH(QString, name);
    QCOMPARE(AsrModels::computeUnitsName(units), name);
}

void TestAsrModels::vocabulary_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<Vocabulary>("expected");
    QTest::addColumn<QString>("error"); // a prefix of the description

    // Keys must parse as whole integers, with an optional sign: "0", "+5" and "-1" become 0, 5 and
    // -1. The entries for "x", " 2" and "3.0" are dropped without an error, leaving three of six.
    QTest::newRow("signed keys") << QByteArray(
        R"({"0": "a", "x": "b", "+5": "c", "-1": "d", " 2": "e", "3.0": "f"})")
                                 << Vocabulary {{0, QStringLiteral("a")}, {5, QStringLiteral("c")},
                                        {-1, QStringLiteral("d")}}
                                 << QString();
    // The first key is the largest qint64. The second is one higher, does not fit, and is skipped
    // rather than wrapped to a negative id.
    QTest::newRow("64-bit keys") << QByteArray(
        R"({"9223372036854775807": "max", "9223372036854775808": "over"})")
                                 << Vocabulary {{Q_INT64_C(9223372036854775807), QStringLiteral("max")}}
                                 << QString();
    // Valid JSON that is not an object gives an empty vocabulary, not an error.
    QTest::newRow("array") << QByteArray("[1, 2]") << Vocabulary() << QString();
    // One value that is not text empties the whole result, including the good entry for 0. A bad
    // key costs just its own entry.
    QTest::newRow("value not text") << QByteArray(R"({"0": "a", "1": 2})") << Vocabulary() << QString();
    QTest::newRow("not JSON") << QByteArray("{\"0\": ") << Vocabulary()
                              << QStringLiteral("Failed to load ASR models: Vocabulary parsing failed");
    // Only the start of the message is compared, because the path that follows differs from run to
    // run.
    QTest::newRow("missing") << QByteArray() << Vocabulary()
                             << QStringLiteral("ASR model 'parakeet_vocab.json' not found at: ");
}

void TestAsrModels::vocabulary()
{
    QFETCH(QByteArray, content);
    QFETCH(Vocabulary, expected);
    QFETCH(QString, error);

    const QString path = QDir(modelFolder()).filePath(QStringLiteral("parakeet_vocab.json"));
    // The folder is made even when no file is written, so the "missing" row tests an absent file,
    // not an absent folder.
    QDir().mkpath(modelFolder());
    if (!content.isEmpty())
        writeFile(path, content);

    try {
        QCOMPARE(AsrModels::loadVocabulary(modelFolder(), AsrModelVersion::v3), expected);
        // Reached when loading returned normally; a row that expects an error must fail here.
        QVERIFY(error.isEmpty());
        QVERIFY((*m_log)->contains(
            QStringLiteral("Loaded vocabulary with %1 tokens from %2").arg(expected.size()).arg(path)));
    } catch (const AsrModelsError &e) {
        QVERIFY2(!error.isEmpty() && e.localizedDescription().startsWith(error),
            qPrintable(e.localizedDescription()));
        // The parse failure must also be logged with the path. For a missing file this line is not
        // checked.
        if (e.kind() == AsrModelsError::Kind::loadingFailed)
            QVERIFY((*m_log)->contains(
                QStringLiteral("Failed to load or parse vocabulary file at ") + path + QStringLiteral(": ")));
    }
}

void TestAsrModels::folderNotNamedAfterTheRepository()
{
    // The given folder names the log lines; the files live next to it, in the
    // folder named after the repository.
    const QString custom = m_data->filePath(QStringLiteral("Voxtide/Models/custom"));
    const QString sibling = m_data->filePath(QStringLiteral("Voxtide/Models/parakeet-tdt-0.6b-v3-coreml"));
    // The last path component is swapped for the repository name: Models/custom becomes
    // Models/parakeet-tdt-0.6b-v3-coreml.
    QCOMPARE(AsrModels::repositoryFolder(custom, AsrModelVersion::v3), sibling);

    // The caller gets back the folder it passed in, even though that folder is never created.
    // modelsExist() and load() accept the same path and resolve it to the sibling themselves.
    QCOMPARE(tovella::test::awaitTask(AsrModels::download(custom)), custom);
    QVERIFY(AsrModels::modelsExist(custom, AsrModelVersion::v3));
    QVERIFY(!QFileInfo::exists(custom));
    QVERIFY((*m_log)->contains(QStringLiteral("Downloading ASR models to: ") + custom));

    const AsrModels models = tovella::test::awaitTask(AsrModels::load(custom));
    QCOMPARE(models.joint->path(), QDir(sibling).filePath(QStringLiteral("JointDecision.mlmodelc")));
    QVERIFY((*m_log)->contains(QStringLiteral("Loading ASR models from: ") + custom));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestAsrModels)
#include "tst_asrmodels.moc"

#include "speech/asr/ASRConfig.h"
#include "speech/asr/ASRError.h"
#include "speech/asr/ASRResult.h"
#include "speech/models/ModelNames.h"
#include "speech/models/Repo.h"

#include <QTest>

using namespace voxtide;

Q_DECLARE_METATYPE(Repo)

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void repositories_data();
    void repositories();
    void requiredModelsAreTheFourCompiledModels();
    void recognitionDefaults();
    void recognitionErrorTexts();
};

void TestRecords::repositories_data()
{
    QTest::addColumn<Repo>("repo");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<QString>("folderName");

    QTest::newRow("v3") << Repo::parakeet << QStringLiteral("Tidewright/parakeet-tdt-0.6b-v3-coreml")
                        << QStringLiteral("parakeet-tdt-0.6b-v3-coreml");
    QTest::newRow("v2") << Repo::parakeetV2 << QStringLiteral("Tidewright/parakeet-tdt-0.6b-v2-coreml")
                        << QStringLiteral("parakeet-tdt-0.6b-v2-coreml");
    QTest::newRow("nested folder") << Repo::parakeetEou160
                                   << QStringLiteral("Tidewright/parakeet-eou-streaming/160ms")
                                   << QStringLiteral("parakeet-eou-streaming/160ms");
}

void TestRecords::repositories()
{
    QFETCH(Repo, repo);
    QFETCH(QString, remotePath);
    QFETCH(QString, folderName);
    QCOMPARE(RepoInfo::remotePath(repo), remotePath);
    QCOMPARE(RepoInfo::rawValue(repo), remotePath);
    QCOMPARE(RepoInfo::folderName(repo), folderName);
    QCOMPARE(RepoInfo::allCases().size(), 11);
}

void TestRecords::requiredModelsAreTheFourCompiledModels()
{
    const QSet<QString> expected {QStringLiteral("Preprocessor.mlmodelc"), QStringLiteral("Encoder.mlmodelc"),
        QStringLiteral("Decoder.mlmodelc"), QStringLiteral("JointDecision.mlmodelc")};
    QCOMPARE(ModelNames::requiredModels(Repo::parakeet), expected);
    QCOMPARE(ModelNames::requiredModels(Repo::parakeetV2), expected);
    QVERIFY(!expected.contains(ModelNames::ASR::vocabularyFile));
    QCOMPARE(ModelNames::ASR::vocabularyFile, QStringLiteral("parakeet_vocab.json"));
    QVERIFY(ModelNames::requiredModels(Repo::kokoro).isEmpty());
}

void TestRecords::recognitionDefaults()
{
    const ASRConfig &config = ASRConfig::default_();
    QCOMPARE(config.sampleRate, 16000);
    QVERIFY(config.streamingEnabled);
    QCOMPARE(config.streamingThreshold, 480000);
    QCOMPARE(config, ASRConfig::default_());
    QCOMPARE(config, ASRConfig());

    const TdtConfig tdt = TdtConfig::default_();
    QCOMPARE(config.tdtConfig, tdt);
    QCOMPARE(tdt, (TdtConfig {true, 10, {0, 1, 2, 3, 4}, 8192, 20, 150, 5}));

    const ASRResult result;
    QVERIFY(!result.tokenTimings.has_value());
}

void TestRecords::recognitionErrorTexts()
{
    QCOMPARE(ASRError::processingFailed(QStringLiteral("Invalid encoder output")).localizedDescription(),
        QStringLiteral("ASR processing failed: Invalid encoder output"));
    QCOMPARE(ASRError::notInitialized().errorDescription(),
        QStringLiteral("AsrManager not initialized. Call initialize() first."));
    QCOMPARE(QString::fromUtf8(ASRError::invalidAudioData().what()),
        QStringLiteral("Invalid audio data provided. Must be at least 1 second of 16kHz audio."));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"

#include "AwaitTask.h"
#include "LogCapture.h"
#include "StandInAsr.h"

#include "speech/asr/AsrManager.h"
#include "speech/models/StreamingAudioSourceFactory.h"

#include "platform/ml/ModelError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sndfile.h>

#include <cmath>
#include <dlfcn.h>
#include <mutex>

using namespace voxtide;
using namespace voxtide::test;
using tovella::test::awaitTask;
using Answer = StandInAsr::JointAnswer;
using Query = StandInAsr::JointQuery;

namespace {

constexpr int blank = StandInAsr::blank;

// U+2581 marks the start of a word and becomes a space, so ids 1, 2 and 3 read " hello world"
// before trimming. Ids 4 to 6 are edge cases: an empty piece, white space and a line break. Tests
// use 42, 77, 78 and 99 as unknown ids, so these must stay out of the table.
const QHash<qint64, QString> vocabulary {
    {1, QStringLiteral("\u2581hello")},
    {2, QStringLiteral("\u2581wor")},
    {3, QStringLiteral("ld")},
    {4, QString()},
    {5, QStringLiteral("\t\u2581")},
    {6, QStringLiteral("\n")},
};

// Samples numbered from 1, so the stand-in encoder reveals where a window was read.
std::vector<float> numbered(qint64 count)
{
    std::vector<float> samples(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        samples[size_t(i)] = float(i + 1);
    return samples;
}

// Gives nothing when the work ends normally. An exception of another type passes through and fails
// the test, so the type E is checked as well.
template<typename E>
std::optional<E> errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}

// The list is filled on whichever thread opens a file and emptied on the test's thread, hence the
// mutex.
std::mutex readerThreadsMutex;
QList<Qt::HANDLE> readerThreads;

// Empties the list as it returns it, so a result covers the opens since the previous call.
QList<Qt::HANDLE> takeReaderThreads()
{
    std::lock_guard lock(readerThreadsMutex);
    return std::exchange(readerThreads, {});
}

} // namespace

// Every recording the engine opens for reading goes through here first, so a
// test can tell which thread read it.
extern "C" SNDFILE *sf_open(const char *path, int mode, SF_INFO *info)
{
    using Open = SNDFILE *(*)(const char *, int, SF_INFO *);
    // RTLD_NEXT finds the definition that comes after this one in the search order, which is the
    // library's; calling sf_open by name would recurse. This needs libsndfile to be linked as a
    // shared library.
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "sf_open"));
    // Opens for writing are passed on without a record.
    if (mode == SFM_READ) {
        std::lock_guard lock(readerThreadsMutex);
        readerThreads.append(QThread::currentThreadId());
    }
    return next(path, mode, info);
}

class TestAsrManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowPadding_data();
    void windowPadding();
    void shortOrUnreadyInputIsRefused();
    void windowResult();
    void decodingContinuesFromTheGivenState();
    void olderModelsUseTheirOwnBlank();
    void tokensToText();
    void tokenTimings();
    void confidenceRule_data();
    void confidenceRule();
    void encoderInputFallback();
    void primingReplacesTheRecurrentArrays();
    void successfulTranscriptionReprimesBothStates();
    void longSamplesAreChunkedWhateverTheSource();
    void fileRoads_data();
    void fileRoads();
    void unreadyFileRoads();
    void diskRoadRemovesItsTemporaryFile();
    void filesAreReadOffTheCallingThread_data();
    void filesAreReadOffTheCallingThread();

private:
    std::unique_ptr<AsrManager> ready(ASRConfig config = ASRConfig::default_());
    void breakTemporaryFolder();

    // The models' predictions point into this object, so it must outlive the managers; those are
    // locals of the test functions.
    std::unique_ptr<StandInAsr> m_asr;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<ScopedSystemLog> m_log;
    QByteArray m_savedTmpdir;
};

void TestAsrManager::init()
{
    m_asr = std::make_unique<StandInAsr>();
    m_files = std::make_unique<QTemporaryDir>();
    m_log = std::make_unique<ScopedSystemLog>();
    m_savedTmpdir = qgetenv("TMPDIR");
}

// Qt Test runs this after each test and data row, also after a failed check, so a changed TMPDIR
// does not reach the next one.
void TestAsrManager::cleanup()
{
    // qgetenv gives an empty array for an unset variable, so an empty value is restored by
    // unsetting.
    if (m_savedTmpdir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_savedTmpdir);
    // Ends the capture here because init() builds the next one before its assignment would destroy
    // this one, and the two would overlap.
    m_log.reset();
}

// Tests count model calls from this point without clearing the records, so they rely on
// initialize() running no prediction.
std::unique_ptr<AsrManager> TestAsrManager::ready(ASRConfig config)
{
    auto manager = std::make_unique<AsrManager>(config);
    awaitTask(manager->initialize(m_asr->models(vocabulary)));
    return manager;
}

// The disk-backed road needs a temporary folder; the in-memory road does not.
void TestAsrManager::breakTemporaryFolder()
{
    // A file, not a folder: nothing can be made under it, not even by root.
    const QString notAFolder = m_files->filePath(QStringLiteral("not-a-folder"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With this in place an error from the disk-backed road reveals that it was taken. Recordings
    // in m_files are opened by full path and are not affected.
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
}

void TestAsrManager::windowPadding_data()
{
    QTest::addColumn<qint64>("samples");
    QTest::addColumn<qint64>("audioLength");
    QTest::addColumn<int>("framesDecoded");
    // The length is rounded up to whole frames of 1280 samples: 16000 / 1280 = 12.5, so 13 frames
    // and 13 * 1280 = 16640.
    QTest::newRow("one second") << qint64(16000) << qint64(16640) << 13;
    QTest::newRow("aligned") << qint64(32000) << qint64(32000) << 25;
    QTest::newRow("aligned near the end") << qint64(239360) << qint64(239360) << 187;
    // 239360 is 187 whole frames. One sample more would round up to 240640, past the window of
    // 240000, so the length stays as it is while the partial frame still counts as number 188.
    QTest::newRow("alignment would overflow") << qint64(239361) << qint64(239361) << 188;
    QTest::newRow("full window") << qint64(240000) << qint64(240000) << 188;
}

void TestAsrManager::windowPadding()
{
    QFETCH(qint64, samples);
    QFETCH(qint64, audioLength);
    QFETCH(int, framesDecoded);
    auto manager = ready();
    auto state = TdtDecoderState::make();
    const ASRResult result = awaitTask(manager->transcribeWithState(numbered(samples), state));
    const auto calls = m_asr->preprocessorCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].audioLength, audioLength);
    QCOMPARE(calls[0].samples, qint64(AsrManager::windowSamples));
    // Blank answers ask about each frame once, so the number of joint calls is the number of
    // frames decoded. It must follow the audio length and not the 188 frames of the padded window.
    QCOMPARE(m_asr->jointCalls().size(), framesDecoded);
    QCOMPARE(m_asr->jointCalls().last().frame, framesDecoded - 1);
    QCOMPARE(result.duration, double(samples) / 16000);
    QCOMPARE(result.text, QString());
    // No text gives the lowest confidence, 0.1.
    QCOMPARE(result.confidence, 0.1f);
    // The timings are present but empty, which is not the same as having none.
    QCOMPARE(result.tokenTimings, std::optional<QList<TokenTiming>>(QList<TokenTiming>()));
}

void TestAsrManager::shortOrUnreadyInputIsRefused()
{
    AsrManager unready;
    QVERIFY(!unready.isAvailable());
    // A full second of audio, so that a missing model set is the one reason left to refuse it.
    auto error = errorOf<ASRError>([&] { awaitTask(unready.transcribeSamples(numbered(16000))); });
    QVERIFY(error && error->kind() == ASRError::Kind::notInitialized);

    auto manager = ready();
    QVERIFY(manager->isAvailable());
    // One sample below the minimum of 16000, that is one second.
    error = errorOf<ASRError>([&] { awaitTask(manager->transcribeSamples(numbered(15999))); });
    QVERIFY(error && error->kind() == ASRError::Kind::invalidAudioData);
    // The refusal must come before a model runs.
    QVERIFY(m_asr->preprocessorCalls().isEmpty());
}

void TestAsrManager::windowResult()
{
    // "hello world" at frames 10, 12 and 30, plus an unknown id at frame 31.
    m_asr->joint = [](const Query &q) {
        switch (q.frame) {
        case 10:
            return Answer {1, 0.9f, 1};
        case 12:
            return Answer {2, 0.6f, 1};
        case 30:
            return Answer {3, 0.7f, 1};
        case 31:
            // Id 99 is not in the vocabulary: it adds no text, but it counts in the confidence and
            // gets a timing.
            return Answer {99, 0.72f, 1};
        }
        // Duration bin 1 moves on by one frame, so no frame the test cares about is jumped over;
        // frame 31 is asked about right after the token at frame 30.
        return Answer {blank, 1, 1};
    };
    auto manager = ready();
    const ASRResult result = awaitTask(manager->transcribeSamples(numbered(48000)));
    QCOMPARE(result.text, QStringLiteral("hello world"));
    // The unknown token's confidence counts too: 2.92 / 4 = 0.73.
    QCOMPARE(result.confidence, (0.9f + 0.6f + 0.7f + 0.72f) / 4);
    QCOMPARE(result.duration, 3.0);
    QVERIFY(result.processingTime >= 0);
    const QList<TokenTiming> timings = *result.tokenTimings;
    QCOMPARE(timings.size(), 4);
    // A timing keeps the space from the word mark, while the result's text is trimmed.
    QCOMPARE(timings[0].token, QStringLiteral(" hello"));
    // A token ends where the next one starts. A frame lasts 1280 / 16000 = 0.08 s, so "wor" from
    // frame 12 ends at frame 30, or 2.4 s.
    QCOMPARE(timings[1].endTime, 30 * 0.08);
    QCOMPARE(timings[3].token, QStringLiteral("token_99"));
}

void TestAsrManager::decodingContinuesFromTheGivenState()
{
    auto manager = ready();
    auto state = TdtDecoderState::make();
    awaitTask(manager->transcribeWithState(numbered(32000), state));
    // 32000 samples are exactly 25 frames, and steps of one frame end right there, so no frames
    // carry over.
    QCOMPARE(state.timeJump, std::optional<int>(0));
    m_asr->clearCalls();
    // Time jump 0 with no context: the second call starts at frame 25, without priming.
    awaitTask(manager->transcribeWithState(numbered(48000), state));
    QCOMPARE(m_asr->jointCalls().first().frame, 25);
    // Blank answers do not step the decoder, so a call in this list would mean that the carried
    // state was primed again.
    QVERIFY(m_asr->decoderCalls().isEmpty());
}

void TestAsrManager::olderModelsUseTheirOwnBlank()
{
    // Answers with 1024 as the blank, where the default model set uses 8192.
    m_asr->joint = [](const Query &q) { return q.frame == 3 ? Answer {1, 0.9f, 1} : Answer {1024, 1, 1}; };
    AsrManager manager;
    AsrModels models = m_asr->models(vocabulary);
    models.version = AsrModelVersion::v2;
    awaitTask(manager.initialize(models));
    const ASRResult result = awaitTask(manager.transcribeSamples(numbered(32000)));
    QCOMPARE(result.text, QStringLiteral("hello"));
    // The text alone may not show a wrong blank, since an unknown id adds nothing to it. The first
    // decoder call does, because priming feeds the blank as its label.
    QCOMPARE(m_asr->decoderCalls().first().label, 1024);
}

void TestAsrManager::tokensToText()
{
    AsrManager manager;
    awaitTask(manager.initialize(m_asr->models(vocabulary)));
    // The timings come in with made-up pieces and id 0; those must be replaced from the tokens and
    // the vocabulary, while the confidences stay.
    auto [text, timings] = manager.tokensToText(
        {1, 2, 3}, {{"x", 0, 0.0, 0.1, 0.5f}, {"y", 0, 0.1, 0.2, 0.6f}, {"z", 0, 0.2, 0.3, 0.7f}});
    QCOMPARE(text, QStringLiteral("hello world"));
    QCOMPARE(timings.size(), 3);
    QCOMPARE(timings[0].token, QStringLiteral(" hello"));
    QCOMPARE(timings[1].token, QStringLiteral(" wor"));
    QCOMPARE(timings[2].token, QStringLiteral("ld"));
    QCOMPARE(timings[2].tokenId, 3);
    QCOMPARE(timings[2].confidence, 0.7f);

    // Two timings for three tokens; unknown and empty pieces are skipped.
    std::tie(text, timings) = manager.tokensToText({1, 77, 4, 2, 3}, {{"a", 0, 0, 0, 1}, {"b", 0, 0, 0, 1}});
    QCOMPARE(text, QStringLiteral("hello world"));
    // Timings pair with tokens by position: token 1 takes the first, the unknown 77 uses up the
    // second, and the tokens after it have none left.
    QCOMPARE(timings.size(), 1);

    // Spaces and tabs go from both ends, a line break stays.
    QCOMPARE(manager.tokensToText({5, 1, 6}, {}).first, QStringLiteral("hello\n"));
    // Id 5 is a tab and a word mark, so the raw text has a tab and two spaces before "hello" and a
    // tab and a space after it.
    QCOMPARE(manager.tokensToText({5, 1, 5}, {}).first, QStringLiteral("hello"));
    QCOMPARE(manager.tokensToText({}, {}).first, QString());
    QCOMPARE(manager.tokensToText({77, 78}, {}).first, QString());
}

void TestAsrManager::tokenTimings()
{
    AsrManager manager;
    awaitTask(manager.initialize(m_asr->models(vocabulary)));
    // Rounds to a millionth of a second, because products such as 12 * 0.08 need not equal the
    // written decimals bit for bit.
    auto times = [](const QList<TokenTiming> &timings) {
        QList<QPair<double, double>> out;
        for (const auto &timing : timings)
            out.append({std::round(timing.startTime * 1e6) / 1e6, std::round(timing.endTime * 1e6) / 1e6});
        return out;
    };
    // Frames 10, 12 and 30 start at 0.8, 0.96 and 2.4 s. The last token has no successor and gets
    // the length of one frame, ending at 2.48.
    auto timings = manager.makeTokenTimings({1, 2, 3}, {10, 12, 30}, {0.1f, 0.2f, 0.3f});
    QCOMPARE(times(timings), (QList<QPair<double, double>> {{0.8, 0.96}, {0.96, 2.4}, {2.4, 2.48}}));
    // Tokens given out of order are sorted by frame, and each id must move along with its frame.
    timings = manager.makeTokenTimings({2, 1, 3}, {12, 10, 30}, {0.2f, 0.1f, 0.3f});
    QCOMPARE(timings[0].tokenId, 1);
    QCOMPARE(timings[1].tokenId, 2);
    // Two tokens on one frame would leave the first with no length, so it gets one frame as well.
    // Their given order is kept: id 2 stays first.
    timings = manager.makeTokenTimings({2, 1}, {5, 5}, {0.2f, 0.1f});
    QCOMPARE(times(timings), (QList<QPair<double, double>> {{0.4, 0.48}, {0.4, 0.48}}));
    QCOMPARE(timings[0].tokenId, 2);
    QCOMPARE(manager.makeTokenTimings({42}, {1}, {1})[0].token, QStringLiteral("token_42"));
    // Lists of different lengths cannot be paired, so the result is empty.
    QVERIFY(manager.makeTokenTimings({1, 2}, {1}, {1, 1}).isEmpty());
    QVERIFY(manager.makeTokenTimings({1, 2}, {1, 2}, {}).isEmpty());
}

void TestAsrManager::confidenceRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tokens");
    QTest::addColumn<QList<float>>("confidences");
    QTest::addColumn<float>("expected");
    QTest::addColumn<bool>("warns");
    // Blank text gets 0.1 however sure the tokens are.
    QTest::newRow("blank text") << " \n\t" << 2 << QList<float> {0.9f, 0.9f} << 0.1f << false;
    // The mean is 0.04, below the lower limit.
    QTest::newRow("raised to 0.1") << "a" << 3 << QList<float> {0.02f, 0.04f, 0.06f} << 0.1f << false;
    QTest::newRow("mean") << "a" << 2 << QList<float> {0.71f, 0.75f} << 0.73f << false;
    // A mean that is not a number must not reach the caller; it becomes the lower limit.
    QTest::newRow("not a number") << "a" << 1 << QList<float> {std::nanf("")} << 0.1f << false;
    QTest::newRow("no confidences") << "a" << 2 << QList<float> {} << 0.5f << true;
    // One confidence for two tokens is treated like none: a neutral 0.5 and a warning.
    QTest::newRow("one short") << "a" << 2 << QList<float> {0.9f} << 0.5f << true;
}

void TestAsrManager::confidenceRule()
{
    QFETCH(QString, text);
    QFETCH(int, tokens);
    QFETCH(QList<float>, confidences);
    QFETCH(float, expected);
    QFETCH(bool, warns);
    // No models are loaded, since the rule works on its arguments alone.
    AsrManager manager;
    QCOMPARE(manager.calculateConfidence(text, tokens, confidences), expected);
    // The capture is new for each row, so a warning from an earlier row cannot satisfy this check.
    QCOMPARE(m_log->log().contains(QStringLiteral("Expected token confidences but got none")), warns);
}

void TestAsrManager::encoderInputFallback()
{
    auto manager = ready();
    const auto &models = *manager->asrModels();
    // Three samples but a stated length of 2, so a 2 found later must come from "audio_length" and
    // not from the sample count.
    auto input = awaitTask(manager->preparePreprocessorInput(numbered(3), 2));
    QCOMPARE(input->featureValue(QStringLiteral("audio_length"))->multiArrayValue()->value(0), 2.0);
    auto full = AsrManager::makeFeatureProvider(
        {{QStringLiteral("mel"), tovella::ml::MultiArray::create({1}, tovella::ml::DataType::Float32)},
            {QStringLiteral("audio_length"),
                tovella::ml::MultiArray::create({1}, tovella::ml::DataType::Int32)}});
    // Everything there: the preprocessor output itself is passed on.
    QCOMPARE(manager->prepareEncoderInput(*models.encoder, full, input).get(), full.get());
    auto partial = AsrManager::makeFeatureProvider(
        {{QStringLiteral("mel"), tovella::ml::MultiArray::create({1}, tovella::ml::DataType::Float32)}});
    // The preprocessor output has no "audio_length", so it is filled in from the preprocessor's
    // own input, where it is 2.
    auto merged = manager->prepareEncoderInput(*models.encoder, partial, input);
    QCOMPARE(merged->featureValue(QStringLiteral("audio_length"))->multiArrayValue()->value(0), 2.0);
    // The fallback lacks the input too, so the message must name what is missing and what both
    // sides offered.
    auto error = errorOf<ASRError>([&] { manager->prepareEncoderInput(*models.encoder, partial, partial); });
    QVERIFY(error);
    QCOMPARE(error->message(),
        QStringLiteral(
            "Missing required encoder input: audio_length. Available inputs: mel, fallback inputs: mel"));
}

void TestAsrManager::primingReplacesTheRecurrentArrays()
{
    AsrManager unready;
    auto error = errorOf<ASRError>(
        [&] { awaitTask(unready.initializeDecoderState(unready.microphoneDecoderState())); });
    QVERIFY(error && error->kind() == ASRError::Kind::notInitialized);

    auto manager = ready();
    TdtDecoderState &state = manager->systemDecoderState();
    // A second reference to the old array, to tell a new array from one that was zeroed in place.
    const auto hidden = state.hiddenState;
    hidden->setValue(0, 41);
    state.lastToken = 3;
    state.timeJump = -2;
    // Here just something that is not null, so that the reset can be seen.
    state.predictorOutput = hidden;
    awaitTask(manager->initializeDecoderState(state));
    QVERIFY(state.hiddenState != hidden);
    QCOMPARE(state.hiddenState->value(0), 1.0); // one step from zeros
    QVERIFY(!state.lastToken && !state.timeJump && !state.predictorOutput);
    QCOMPARE(m_asr->decoderCalls().size(), 1);
    // Priming between transcriptions feeds label 0, unlike the priming inside a window, which
    // feeds the blank.
    QCOMPARE(m_asr->decoderCalls()[0].label, 0);

    // A failed priming leaves the state reset.
    m_asr->failDecoderAfter = 0;
    // 5 tells the outcomes apart: 0 afterwards means reset, 5 untouched, and 1 a step that ran
    // after all.
    state.hiddenState->setValue(0, 5);
    QVERIFY(errorOf<tovella::ml::ModelError>([&] { awaitTask(manager->initializeDecoderState(state)); }));
    QCOMPARE(state.hiddenState->value(0), 0.0);
}

void TestAsrManager::successfulTranscriptionReprimesBothStates()
{
    m_asr->joint = [](const Query &q) { return q.frame == 3 ? Answer {1, 0.9f, 1} : Answer {blank, 1, 1}; };
    auto manager = ready();
    awaitTask(manager->transcribeSamples(numbered(32000), AudioSource::microphone));
    auto calls = m_asr->decoderCalls();
    // Window: priming and one step; then both states from zeros with label 0.
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls[2].label, 0);
    QCOMPARE(calls[3].label, 0);
    QCOMPARE(calls[3].hiddenIn, 0.0f);
    // Both states have made one step from zeros, although only the microphone's was used for the
    // audio.
    QCOMPARE(manager->microphoneDecoderState().hiddenState->value(0), 1.0);
    QCOMPARE(manager->systemDecoderState().hiddenState->value(0), 1.0);
    // Token 1 from the window must not carry over into the next recording.
    QVERIFY(!manager->microphoneDecoderState().lastToken);

    // A failed transcription primes nothing.
    m_asr->clearCalls();
    // Duration bin 9 is out of range, so decoding fails at frame 3.
    m_asr->joint = [](const Query &q) { return q.frame == 3 ? Answer {1, 0.9f, 9} : Answer {blank, 1, 1}; };
    QVERIFY(errorOf<ASRError>([&] { awaitTask(manager->transcribeSamples(numbered(32000))); }));
    // This one call is the priming inside the window; priming both states afterwards would have
    // added two.
    QCOMPARE(m_asr->decoderCalls().size(), 1);

    // A failed priming drops the result.
    m_asr->clearCalls();
    m_asr->joint = {};
    // The failed call left its cached prediction output: the window runs no
    // step, the microphone state primes, the system state fails.
    m_asr->failDecoderAfter = 1;
    QVERIFY(
        errorOf<tovella::ml::ModelError>([&] { awaitTask(manager->transcribeSamples(numbered(32000))); }));
}

void TestAsrManager::longSamplesAreChunkedWhateverTheSource()
{
    m_asr->joint = [](const Query &q) { return q.frame == 40 ? Answer {1, 0.9f, 1} : Answer {blank, 1, 1}; };
    QList<ASRResult> results;
    for (AudioSource source : {AudioSource::microphone, AudioSource::system}) {
        auto manager = ready();
        // Values that would change the first window if the chunks started from this state.
        manager->decoderState(source).lastToken = 2;
        manager->decoderState(source).timeJump = 7;
        m_asr->clearCalls();
        // One sample more than a window holds, which is enough for two chunks.
        results.append(awaitTask(manager->transcribeSamples(numbered(240001), source)));
        QCOMPARE(m_asr->preprocessorCalls().size(), 2);
        // Each chunk primed its own state from zeros; the chosen state was not used.
        const auto calls = m_asr->decoderCalls();
        QCOMPARE(calls[0].label, blank);
        QCOMPARE(calls[0].hiddenIn, 0.0f);
        // The planted jump of 7 is gone, because the states are primed again after the success.
        QVERIFY(!manager->decoderState(source).timeJump);
    }
    // Processing time varies from run to run, so it is levelled before the results are compared as
    // a whole.
    results[0].processingTime = results[1].processingTime = 0;
    QCOMPARE(results[0], results[1]);
    QCOMPARE(results[0].text, QStringLiteral("hello"));
    QCOMPARE(results[0].duration, 240001.0 / 16000);
}

void TestAsrManager::fileRoads_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<bool>("streaming");
    QTest::addColumn<bool>("diskBacked");
    // The limit is 480000 samples at 16 kHz; a recording must exceed it to go through the disk.
    QTest::newRow("16 kHz, 30 s") << 16000 << qint64(480000) << true << false;
    QTest::newRow("16 kHz, one frame more") << 16000 << qint64(480001) << true << true;
    QTest::newRow("48 kHz, 30 s") << 48000 << qint64(1440000) << true << false;
    // Three frames at 48 kHz make one sample at 16 kHz. The extra frame is only a third of a
    // sample, but it must already count as over the limit.
    QTest::newRow("48 kHz, one frame more") << 48000 << qint64(1440001) << true << true;
    // With streaming off the length does not matter and the file stays in memory.
    QTest::newRow("streaming off") << 16000 << qint64(480001) << false << false;
}

void TestAsrManager::fileRoads()
{
    QFETCH(int, rate);
    QFETCH(qint64, frames);
    QFETCH(bool, streaming);
    QFETCH(bool, diskBacked);
    const QString path = m_files->filePath(QStringLiteral("recording.wav"));
    writeWav(path, rate, frames);
    ASRConfig config = ASRConfig::default_();
    config.streamingEnabled = streaming;
    auto manager = ready(config);
    breakTemporaryFolder();
    const auto failure = errorOf<StreamingAudioError>([&] {
        const ASRResult result = awaitTask(manager->transcribeFile(path, AudioSource::system));
        QCOMPARE(result.text, QString());
        // The extra frame adds 1 / 16000 = 0.0000625 s, well within the tolerance.
        QVERIFY(std::abs(result.duration - 30.0) < 0.001);
    });
    QCOMPARE(bool(failure), diskBacked);
}

void TestAsrManager::unreadyFileRoads()
{
    const QString path = m_files->filePath(QStringLiteral("recording.wav"));
    // One frame over the limit, so the default configuration takes the disk-backed road.
    writeWav(path, 16000, 480001);
    AsrManager manager;
    // If the conversion came first, it would fail with a StreamingAudioError, which
    // errorOf<ASRError> lets through.
    breakTemporaryFolder();
    // Disk-backed road: refused before any conversion.
    auto error = errorOf<ASRError>([&] { awaitTask(manager.transcribeFile(path)); });
    QVERIFY(error && error->kind() == ASRError::Kind::notInitialized);

    // In-memory road: the file is converted first.
    ASRConfig config = ASRConfig::default_();
    config.streamingEnabled = false;
    AsrManager inMemory(config);
    // The missing file is reported before the missing models, which shows that the conversion
    // comes first.
    QVERIFY(errorOf<PlatformError>(
        [&] { awaitTask(inMemory.transcribeFile(path + QStringLiteral(".missing"))); }));
    error = errorOf<ASRError>([&] { awaitTask(inMemory.transcribeFile(path)); });
    QVERIFY(error && error->kind() == ASRError::Kind::notInitialized);
}

void TestAsrManager::diskRoadRemovesItsTemporaryFile()
{
    QTemporaryDir temporary;
    // A folder of the test's own, so whatever is left in it comes from this manager.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    ASRConfig config = ASRConfig::default_();
    // 100 samples are few enough to send even the short recordings through the disk.
    config.streamingThreshold = 100;
    auto manager = ready(config);
    auto leftovers = [&] {
        // Hidden entries count too, as a temporary file may have a name that starts with a dot.
        return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    const QString shortFile = m_files->filePath(QStringLiteral("short.wav"));
    // One sample short of the minimum, to go through the cleanup on the refusing path.
    writeWav(shortFile, 16000, 15999);
    auto error = errorOf<ASRError>([&] { awaitTask(manager->transcribeFile(shortFile)); });
    QVERIFY(error && error->kind() == ASRError::Kind::invalidAudioData);
    QCOMPARE(leftovers(), QStringList());

    m_asr->joint = [](const Query &q) { return q.frame == 5 ? Answer {3, 0.8f, 1} : Answer {blank, 1, 1}; };
    const QString file = m_files->filePath(QStringLiteral("long.wav"));
    writeWav(file, 16000, 40000);
    const ASRResult result = awaitTask(manager->transcribeFile(file));
    QCOMPARE(result.text, QStringLiteral("ld"));
    // 40000 / 16000 = 2.5 s.
    QCOMPARE(result.duration, 2.5);
    QCOMPARE(leftovers(), QStringList());
    // One final chunk, then both states primed.
    QCOMPARE(m_asr->preprocessorCalls().size(), 1);
    QCOMPARE(m_asr->decoderCalls().last().label, 0);

    // A failing chunk still removes the file.
    m_asr->joint = [](const Query &) { return Answer {3, 0.8f, 7}; };
    QVERIFY(errorOf<ASRError>([&] { awaitTask(manager->transcribeFile(file)); }));
    QCOMPARE(leftovers(), QStringList());
}

void TestAsrManager::filesAreReadOffTheCallingThread_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("threshold");
    QTest::newRow("in memory") << 16000 << qint64(32000) << qint64(480000);
    // Exactly at the threshold after conversion to 16 kHz, so it still stays in memory.
    QTest::newRow("in memory, 30 s at 48 kHz") << 48000 << qint64(1440000) << qint64(480000);
    QTest::newRow("disk-backed") << 16000 << qint64(40000) << qint64(100);
}

void TestAsrManager::filesAreReadOffTheCallingThread()
{
    QFETCH(int, rate);
    QFETCH(qint64, frames);
    QFETCH(qint64, threshold);
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QString path = m_files->filePath(QStringLiteral("recording.wav"));
    writeWav(path, rate, frames);
    ASRConfig config = ASRConfig::default_();
    config.streamingThreshold = threshold;
    auto manager = ready(config);

    // Drops what earlier tests and rows recorded. writeWav uses QFile and adds nothing to the
    // list.
    takeReaderThreads();
    const ASRResult result = awaitTask(manager->transcribeFile(path));
    QCOMPARE(result.duration, double(frames) / rate);
    const QList<Qt::HANDLE> readers = takeReaderThreads();
    // With an empty list the next check would pass and prove nothing.
    QVERIFY(!readers.isEmpty());
    QVERIFY2(!readers.contains(QThread::currentThreadId()), "the recording was read on the calling thread");
}

QTEST_GUILESS_MAIN(TestAsrManager)
#include "tst_asrmanager.moc"

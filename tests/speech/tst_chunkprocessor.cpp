#include "AwaitTask.h"
#include "StandInAsr.h"

#include "speech/asr/AsrManager.h"
#include "speech/asr/ChunkProcessor.h"

#include <QTest>

using namespace voxtide;
using namespace voxtide::test;
using tovella::test::awaitTask;
using Answer = StandInAsr::JointAnswer;
using Query = StandInAsr::JointQuery;
using Token = ChunkProcessor::Token;
using Tokens = QList<Token>;

Q_DECLARE_METATYPE(Tokens)

namespace {

constexpr int blank = StandInAsr::blank;

// Sample i holds i + 1, so a value names its place in the audio and zero is left for padding.
// Floats hold whole numbers exactly up to 16777216, well above the longest audio used here,
// 1062400 samples.
ChunkProcessor processorFor(qint64 total)
{
    std::vector<float> samples(static_cast<size_t>(total));
    for (qint64 i = 0; i < total; ++i)
        samples[size_t(i)] = float(i + 1);
    ChunkProcessor processor;
    processor.sampleSource = std::make_shared<ArrayAudioSampleSource>(std::move(samples));
    processor.totalSamples = total;
    return processor;
}

// Token id, frame; the confidence tells which list it came from (left 0.25, right 0.75).
Tokens left(std::initializer_list<std::pair<int, int>> tokens)
{
    Tokens out;
    for (auto [id, frame] : tokens)
        out.append({id, frame, 0.25f});
    return out;
}

Tokens right(std::initializer_list<std::pair<int, int>> tokens)
{
    Tokens out;
    for (auto [id, frame] : tokens)
        out.append({id, frame, 0.75f});
    return out;
}

} // namespace

class TestChunkProcessor : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void layout();
    void chunkPlans_data();
    void chunkPlans();
    void laterChunksStampFromTheirReadStart();
    void aWordAtEachSeamAppearsOnce();
    void everyChunkStartsFromAResetState();
    void emptyAudio();
    void merge_data();
    void merge();
    void matchTolerance();

private:
    std::unique_ptr<StandInAsr> m_asr;
    std::unique_ptr<AsrManager> m_manager;
};

void TestChunkProcessor::init()
{
    m_asr = std::make_unique<StandInAsr>();
    m_manager = std::make_unique<AsrManager>();
    awaitTask(m_manager->initialize(m_asr->models({{1, QStringLiteral("\u2581a")},
        {2, QStringLiteral("\u2581b")}, {3, QStringLiteral("\u2581c")}, {4, QStringLiteral("\u2581d")}})));
}

void TestChunkProcessor::layout()
{
    // All three sizes are whole numbers of 1280-sample frames: 186, 25 and 161. The stride is the
    // chunk less the overlap, so chunk starts fall on frame boundaries and a frame number means
    // the same place in both chunks of a seam.
    const auto layout = ChunkProcessor().computeChunkLayout();
    QCOMPARE(layout.chunkSamples, 238080);
    QCOMPARE(layout.overlapSamples, 32000);
    QCOMPARE(layout.strideSamples, 206080);
}

void TestChunkProcessor::chunkPlans_data()
{
    // Per window: valid samples and read start; joint calls add up the frames
    // each window decodes, plus five flush evaluations on the final one.
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<qint64>>("lengths");
    QTest::addColumn<QList<qint64>>("readStarts");
    QTest::addColumn<int>("jointCalls");
    // A later chunk reads from one frame before its own start: 206080 - 1280 = 204800, which
    // leaves 240001 - 204800 = 35201 samples. The first window counts its samples over 1280,
    // rounded up, so 200000 gives 157; a later window counts two fewer than that, as 239360 / 1280
    // = 187 gives 185.
    QTest::newRow("one sample over a window")
        << qint64(240001) << QList<qint64> {238080, 35201} << QList<qint64> {0, 204800} << 186 + 26 + 5;
    // The second chunk ends at 206080 + 238080 = 444160. One sample more needs a third chunk, read
    // from 2 * 206080 - 1280 = 410880.
    QTest::newRow("second chunk ends the audio")
        << qint64(444160) << QList<qint64> {238080, 239360} << QList<qint64> {0, 204800} << 186 + 185 + 5;
    QTest::newRow("one sample more: a third chunk")
        << qint64(444161) << QList<qint64> {238080, 239360, 33281} << QList<qint64> {0, 204800, 410880}
        << 186 + 185 + 25 + 5;
    QTest::newRow("one chunk") << qint64(200000) << QList<qint64> {200000} << QList<qint64> {0} << 157 + 5;
    QTest::newRow("just over a chunk")
        << qint64(239000) << QList<qint64> {238080, 34200} << QList<qint64> {0, 204800} << 186 + 25 + 5;
}

void TestChunkProcessor::chunkPlans()
{
    QFETCH(qint64, total);
    QFETCH(QList<qint64>, lengths);
    QFETCH(QList<qint64>, readStarts);
    QFETCH(int, jointCalls);
    const ASRResult result = awaitTask(processorFor(total).process(*m_manager, AsrManager::Clock::now()));
    QList<qint64> seenLengths;
    QList<qint64> seenStarts;
    for (const auto &call : m_asr->preprocessorCalls()) {
        // The model gets a full window even for a short tail; the separate audio length says how
        // much of it is valid.
        QCOMPARE(call.samples, qint64(AsrManager::windowSamples));
        seenLengths.append(call.audioLength);
        // Turns the value back into an index, since sample i holds i + 1.
        seenStarts.append(qint64(call.firstSample) - 1);
    }
    QCOMPARE(seenLengths, lengths);
    QCOMPARE(seenStarts, readStarts);
    QCOMPARE(m_asr->jointCalls().size(), jointCalls);
    // Duration follows the audio itself, not the sum of the windows, which would count the
    // overlaps twice.
    QCOMPARE(result.duration, double(total) / 16000);
}

void TestChunkProcessor::laterChunksStampFromTheirReadStart()
{
    // Window frame 1 of the second chunk (after one frame of left context) is
    // sample 206080, the chunk's start, which is global frame 161.
    m_asr->joint = [](const Query &q) {
        // The value condition pins the answer to the second chunk: its window frame 1 starts at
        // 204800 + 1280 = 206080, and that sample holds 206081.
        return q.frame == 1 && q.frameValue == 206081.0f ? Answer {2, 0.5f, 1} : Answer {blank, 1, 1};
    };
    const ASRResult result = awaitTask(processorFor(240001).process(*m_manager, AsrManager::Clock::now()));
    QCOMPARE(result.text, QStringLiteral("b"));
    QCOMPARE(result.tokenTimings->first().startTime, 161 * 0.08);
}

void TestChunkProcessor::aWordAtEachSeamAppearsOnce()
{
    // Five chunks, four seams; each overlap holds one word alone, heard by both
    // chunks of its seam at the same samples (nine frames into the later chunk).
    const qint64 total = 4 * 206080 + 238080;
    QHash<float, int> words;
    // The key is the value of the frame's first sample. Seam 1 gives frame 170, sample 217600 and
    // key 217601, inside the overlap from 206080 to 238080; the first chunk meets it at window
    // frame 170 and the second at frame 10.
    for (int seam = 1; seam <= 4; ++seam)
        words.insert(float((161 * seam + 9) * 1280 + 1), seam);
    m_asr->joint = [words](const Query &q) {
        const int word = words.value(q.frameValue);
        return word ? Answer {word, 0.5f, 1} : Answer {blank, 1, 1};
    };
    const ASRResult result = awaitTask(processorFor(total).process(*m_manager, AsrManager::Clock::now()));
    QCOMPARE(m_asr->preprocessorCalls().size(), 5);
    QCOMPARE(result.text, QStringLiteral("a b c d"));
    QList<double> starts;
    for (const TokenTiming &timing : *result.tokenTimings)
        starts.append(timing.startTime);
    QCOMPARE(starts, (QList<double> {170 * 0.08, 331 * 0.08, 492 * 0.08, 653 * 0.08}));
}

void TestChunkProcessor::everyChunkStartsFromAResetState()
{
    // A token near the end of each chunk leaves a state that would carry over.
    m_asr->joint = [](const Query &q) { return q.frame == 20 ? Answer {1, 0.5f, 1} : Answer {blank, 1, 1}; };
    awaitTask(processorFor(444161).process(*m_manager, AsrManager::Clock::now()));
    int primings = 0;
    // A blank label with a zero hidden state marks the decoder being started afresh. The audio
    // takes three chunks, so a state carried across a seam would lower the count.
    for (const auto &call : m_asr->decoderCalls())
        primings += call.label == blank && call.hiddenIn == 0.0f;
    QCOMPARE(primings, 3);
    // Each chunk began at its context frame, not where the previous one stopped.
    QCOMPARE(m_asr->jointCalls().first().frame, 0);
}

void TestChunkProcessor::emptyAudio()
{
    // No chunk is planned for zero samples, so the models are not run, and the confidence comes
    // out at 0.1 instead of as a mean over no tokens.
    const ASRResult result = awaitTask(processorFor(0).process(*m_manager, AsrManager::Clock::now()));
    QCOMPARE(result.text, QString());
    QCOMPARE(result.confidence, 0.1f);
    QCOMPARE(result.duration, 0.0);
    QVERIFY(m_asr->preprocessorCalls().isEmpty());
}

void TestChunkProcessor::merge_data()
{
    QTest::addColumn<Tokens>("leftTokens");
    QTest::addColumn<Tokens>("rightTokens");
    QTest::addColumn<Tokens>("expected");
    QTest::newRow("left empty") << Tokens {} << right({{1, 5}}) << right({{1, 5}});
    QTest::newRow("right empty") << left({{1, 5}}) << Tokens {} << left({{1, 5}});
    QTest::newRow("no overlap: right starts at the left end")
        << left({{1, 99}, {2, 100}}) << right({{3, 101}}) << left({{1, 99}, {2, 100}}) + right({{3, 101}});
    // The matched tokens are taken from the left list, and the right list adds what follows the
    // match. In the next row left's 20 and 12 give way to right's 21, 22 and 12, although 12 also
    // stands in both lists one frame apart.
    QTest::newRow("contiguous run") << left({{10, 100}, {11, 101}, {12, 102}, {13, 103}})
                                    << right({{11, 101}, {12, 102}, {13, 103}, {14, 104}})
                                    << left({{10, 100}, {11, 101}, {12, 102}, {13, 103}})
            + right({{14, 104}});
    QTest::newRow("first run of one")
        << left({{10, 100}, {20, 101}, {12, 102}}) << right({{10, 100}, {21, 101}, {22, 102}, {12, 103}})
        << left({{10, 100}}) + right({{21, 101}, {22, 102}, {12, 103}});
    // The shared ids 10, 11 and 12 are not neighbours in the left list. Left's extra tokens
    // between them survive, and right contributes only 13.
    QTest::newRow("common subsequence")
        << left({{30, 90}, {10, 100}, {20, 101}, {11, 102}, {21, 103}, {12, 104}})
        << right({{10, 100}, {11, 102}, {12, 104}, {13, 105}})
        << left({{30, 90}, {10, 100}, {20, 101}, {11, 102}, {21, 103}, {12, 104}}) + right({{13, 105}});
    // With no id in common the lists are cut at the middle of the overlap, from right's first
    // frame to one past left's last: (195 + 201) / 2 = 198. Left keeps frames up to and including
    // the cut. The two rows below cut at (5 + 11) / 2 = 8 and (9 + 11) / 2 = 10.
    QTest::newRow("midpoint split") << left({{1, 197}, {2, 198}, {3, 199}, {4, 200}}) << right({{9, 195}})
                                    << left({{1, 197}, {2, 198}});
    // A word at the midpoint frame in the right list only is kept.
    QTest::newRow("right token alone at the midpoint")
        << left({{1, 5}, {2, 10}}) << right({{3, 5}, {4, 8}, {5, 12}})
        << left({{1, 5}}) + right({{4, 8}, {5, 12}});
    // Different words at the midpoint frame: the word is taken once, from the left.
    QTest::newRow("token at the midpoint in both lists")
        << left({{1, 8}, {2, 10}}) << right({{3, 9}, {4, 10}}) << left({{1, 8}, {2, 10}});
}

void TestChunkProcessor::merge()
{
    QFETCH(Tokens, leftTokens);
    QFETCH(Tokens, rightTokens);
    QFETCH(Tokens, expected);
    QCOMPARE(ChunkProcessor().mergeChunks(leftTokens, rightTokens), expected);
}

void TestChunkProcessor::matchTolerance()
{
    const ChunkProcessor processor;
    // Two tokens with the same id match when their times differ by no more than the limit of 1.0:
    // twelve frames are 0.96 s apart and match, thirteen are 1.04 s apart and do not. Both
    // matchers must agree on this.
    auto indexed = [](int frame) {
        return ChunkProcessor::IndexedToken {0, {7, frame, 1}, frame * 0.08, frame * 0.08 + 0.08};
    };
    QCOMPARE(processor.findContiguousMatches({indexed(100)}, {indexed(112)}, 1.0).size(), 1);
    QCOMPARE(processor.findContiguousMatches({indexed(100)}, {indexed(113)}, 1.0).size(), 0);
    QCOMPARE(processor.findCommonSubsequenceMatches({indexed(100)}, {indexed(112)}, 1.0).size(), 1);
    QCOMPARE(processor.findCommonSubsequenceMatches({indexed(100)}, {indexed(113)}, 1.0).size(), 0);
}

QTEST_GUILESS_MAIN(TestChunkProcessor)
#include "tst_chunkprocessor.moc"

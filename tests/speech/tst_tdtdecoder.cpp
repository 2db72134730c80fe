#include "StandInAsr.h"

#include "speech/asr/ANEMemoryUtils.h"
#include "speech/asr/ASRError.h"
#include "speech/asr/TdtDecoderV3.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace voxtide;
using namespace voxtide::test;
using tovella::ml::DataType;
using tovella::ml::MultiArray;
using Layout = StandInAsr::Layout;
using Answer = StandInAsr::JointAnswer;
using Query = StandInAsr::JointQuery;

namespace {

constexpr int blank = StandInAsr::blank;

// Only ASRError is caught, so another exception type still escapes to the test. Work that does not
// throw yields "<no error>", which makes a missing refusal show up as a readable mismatch in
// QCOMPARE.
QString failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ASRError &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// Keeps the order of the calls and repeated frames, so a comparison shows the exact path the
// decoder took.
QList<int> frames(const QList<Query> &calls)
{
    QList<int> out;
    for (const auto &call : calls)
        out.append(call.frame);
    return out;
}

// The encoder outputs the engine reads, each of frames frames: hidden values
// on axis 1 or 2, rows packed or padded, frames forward or backward in memory.
void addEncoderLayoutRows(qint64 frames)
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("padded");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<qint64>("frames");
    // Gives 2 x 2 x 2 = 8 rows, for example "time first, padded, negative stride". The layout
    // travels as an int, and the tests cast it back to Layout.
    for (Layout layout : {Layout::hiddenFirst, Layout::timeFirst})
        for (bool padded : {false, true})
            for (bool reversed : {false, true})
                QTest::addRow("%s%s%s", layout == Layout::hiddenFirst ? "hidden first" : "time first",
                    padded ? ", padded" : "", reversed ? ", negative stride" : "")
                    << int(layout) << padded << reversed << frames;
}

} // namespace

// Qt Test runs the private slots as tests, calls init() before each one and again before each data
// row, and takes the rows of a test from the slot with the same name plus _data.
class TestTdtDecoder : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void frameViewReadsEveryLayout_data();
    void frameViewReadsEveryLayout();
    void frameViewRefusesWhatItCannotRead();
    void decoderProjectionLayouts();
    void jointAnswerRules();
    void stateResetAndUpdate();

    void startFrame_data();
    void startFrame();
    void earlyReturnsLeaveTheStateAlone();
    void blankRunsMoveWithoutThePredictionNetwork();
    void tokenAtTheLastFrame();
    void zeroDurationTokenIsEmittedTwiceThenMovesOn();
    void oneSymbolPerStepForcesProgress();
    void tokenCapStopsEarlyWithNegativeTimeJump();
    void finalChunkFlushLooksAtTheEnd();
    void cacheClearingTokens();
    void timestampsCarryTheFrameTheTokenWasChosenAt();
    void everyEncoderLayoutDecodesAlike_data();
    void everyEncoderLayoutDecodesAlike();

private:
    // The defaults are the plain case: hidden values on axis 1, rows packed, frames forward in
    // memory.
    struct EncoderLayout
    {
        Layout layout = Layout::hiddenFirst;
        bool padded = false;
        bool reversed = false;
    };

    TdtHypothesis decode(TdtDecoderState &state, qint64 frames, int validFrames, int contextFrames = 0,
        bool final = false, int frameOffset = 0, TdtConfig tdt = TdtConfig::default_());

    // m_models is obtained from this object, so the two are replaced together in init().
    std::unique_ptr<StandInAsr> m_asr;
    AsrModels m_models;
    EncoderLayout m_encoder; // of the encoder output decode() hands the decoder
};

void TestTdtDecoder::init()
{
    m_asr = std::make_unique<StandInAsr>();
    m_models = m_asr->models();
    m_encoder = {};
}

TdtHypothesis TestTdtDecoder::decode(TdtDecoderState &state, qint64 frameCount, int validFrames,
    int contextFrames, bool final, int frameOffset, TdtConfig tdt)
{
    ASRConfig config;
    config.tdtConfig = tdt;
    TdtDecoderV3 decoder(AppLogger(QStringLiteral("TDT")), config);
    return decoder.decode(
        StandInAsr::encoderArray(frameCount, m_encoder.layout, m_encoder.padded, m_encoder.reversed),
        int(frameCount), validFrames, *m_models.decoder, *m_models.joint, state, contextFrames, final,
        frameOffset);
}

void TestTdtDecoder::frameViewReadsEveryLayout_data()
{
    addEncoderLayoutRows(7);
    // Both axes 1024: the hidden values are on axis 1.
    QTest::newRow("square") << int(Layout::hiddenFirst) << false << false << qint64(1024);
}

void TestTdtDecoder::frameViewReadsEveryLayout()
{
    QFETCH(int, layout);
    QFETCH(bool, padded);
    QFETCH(bool, reversed);
    QFETCH(qint64, frames);
    // Asks for ten frames more than the array has; the view must cut the count to the real length,
    // so 7 frames with 17 requested give 7.
    const EncoderFrameView view(
        StandInAsr::encoderArray(frames, Layout(layout), padded, reversed), frames + 10);
    QCOMPARE(view.count(), frames);
    QCOMPARE(view.hiddenAxis(), 1 + (Layout(layout) == Layout::timeFirst ? 1 : 0));
    // The rows of an aligned array can be padded, so copyFrame() gets the stride of axis 1 to
    // place the values. Reading back through value() uses logical indexes and proves each value
    // landed in its own row.
    auto step = ANEMemoryUtils::createAlignedArray({1, 1024, 1}, DataType::Float32, true);
    auto *destination = static_cast<float *>(step->dataPointer());
    // First, middle and last frame: 0, 3 and 6 of 7. Frame 3 must read 4, 3 and 0.5 at hidden
    // indexes 0, 1 and 1023, so a swapped axis or a wrong direction in memory changes the result.
    for (qint64 t : {qint64(0), frames / 2, frames - 1}) {
        view.copyFrame(t, destination, step->strides()[1]);
        QCOMPARE(step->value(0), double(t + 1));
        QCOMPARE(step->value(1), double(t));
        QCOMPARE(step->value(1023), 0.5);
    }
    const EncoderFrameView shorter(StandInAsr::encoderArray(frames, Layout(layout), padded, reversed), 3);
    QCOMPARE(shorter.count(), 3);
}

void TestTdtDecoder::frameViewRefusesWhatItCannotRead()
{
    // Returns a closure holding copies of its arguments, so the view is built only once
    // failureOf() runs it and the exception is caught there.
    auto view = [](QList<qint64> shape, DataType type, qint64 valid) {
        return [=] { EncoderFrameView(MultiArray::create(shape, type), valid); };
    };
    QCOMPARE(failureOf(view({1024, 5}, DataType::Float32, 5)), "Invalid encoder output shape: [1024, 5]");
    QCOMPARE(failureOf(view({2, 1024, 5}, DataType::Float32, 5)), "Unsupported batch dimension: 2");
    QCOMPARE(failureOf(view({1, 512, 5}, DataType::Float32, 5)), "Encoder hidden size mismatch: [1, 512, 5]");
    QCOMPARE(failureOf(view({1, 1024, 5}, DataType::Float32, 0)), "Encoder output has no frames");
    // Only the start of the message is compared, which leaves the way the type is printed open.
    QVERIFY(
        failureOf(view({1, 1024, 5}, DataType::Int32, 5)).startsWith("Unsupported encoder output type: "));

    // With a single frame, index 1 is the first one out of range. The stride of 2147483648 has to
    // be refused before copying, since the second value would land that many floats into a buffer
    // of 1024.
    const EncoderFrameView one(StandInAsr::encoderArray(1, Layout::timeFirst), 1);
    float frame[1024];
    one.copyFrame(0, frame, 1);
    QCOMPARE(frame[0], 1.0f);
    QCOMPARE(failureOf([&] { one.copyFrame(1, frame, 1); }), "Encoder frame index out of range: 1");
    QCOMPARE(failureOf([&] { one.copyFrame(0, frame, qint64(std::numeric_limits<qint32>::max()) + 1); }),
        "Destination stride exceeds supported range");
}

void TestTdtDecoder::decoderProjectionLayouts()
{
    auto step = ANEMemoryUtils::createAlignedArray({1, 640, 1}, DataType::Float32, true);
    // Each value equals its logical index, so a copy that ignores the stride cannot give 639 at
    // index 639.
    auto filled = [](std::shared_ptr<MultiArray> array) {
        for (qint64 i = 0; i < array->count(); ++i)
            array->setValue(i, double(i));
        return array;
    };
    // Contiguous [1, 1, 640], and [1, 640, 1] on padded rows (stride 16).
    for (auto projection : {filled(MultiArray::create({1, 1, 640}, DataType::Float32)),
             filled(ANEMemoryUtils::createAlignedArray({1, 640, 1}, DataType::Float32, true))}) {
        TdtDecoderV3::prepareDecoderProjection(*projection, *step);
        QCOMPARE(step->value(0), 0.0);
        QCOMPARE(step->value(639), 639.0);
    }
    auto fails = [&](QList<qint64> shape, DataType type) {
        return failureOf(
            [&] { TdtDecoderV3::prepareDecoderProjection(*MultiArray::create(shape, type), *step); });
    };
    // Each shape breaks one rule: a time axis longer than 1, a rank other than 3, a batch of 2,
    // and no axis of 640.
    QCOMPARE(fails({1, 640, 2}, DataType::Float32), "Decoder projection time axis must be 1: [1, 640, 2]");
    QCOMPARE(fails({640}, DataType::Float32), "Invalid decoder projection rank: [640]");
    QCOMPARE(fails({2, 1, 640}, DataType::Float32), "Unsupported decoder batch dimension: 2");
    QCOMPARE(fails({1, 3, 600}, DataType::Float32), "Decoder projection hidden size mismatch: [1, 3, 600]");
    QVERIFY(fails({1, 1, 640}, DataType::Int32).startsWith("Unsupported decoder projection type: "));
    // Rows 16 apart need 639 * 16 + 1 floats behind them; a model that hands
    // back less is refused before anything is read.
    std::vector<float> memory(639 * 16 + 1, 2.0f);
    // Strides count floats while the buffer size counts bytes, hence floats * 4. The vector is
    // always full length; only the size declared to the array changes.
    auto padded = [&](qint64 floats) {
        return MultiArray::wrap(
            memory.data(), {1, 640, 1}, DataType::Float32, {640 * 16, 16, 1}, floats * 4, nullptr);
    };
    // The last value sits at float 639 * 16 = 10224, so 10225 floats just suffice. 640 floats
    // would do for packed rows but not here, and 10224 is one too few.
    TdtDecoderV3::prepareDecoderProjection(*padded(qint64(memory.size())), *step);
    QCOMPARE(step->value(639), 2.0);
    QCOMPARE(failureOf([&] { TdtDecoderV3::prepareDecoderProjection(*padded(640), *step); }),
        "Decoder projection stride exceeds buffer bounds");
    QCOMPARE(
        failureOf([&] { TdtDecoderV3::prepareDecoderProjection(*padded(qint64(memory.size()) - 1), *step); }),
        "Decoder projection stride exceeds buffer bounds");
    // The destination needs its 640 values on axis 1; the same number of values on axis 2 is
    // refused.
    auto wrongStep = MultiArray::create({1, 1, 640}, DataType::Float32);
    QCOMPARE(failureOf([&] {
        TdtDecoderV3::prepareDecoderProjection(
            *MultiArray::create({1, 1, 640}, DataType::Float32), *wrongStep);
    }),
        "Prepared decoder step shape mismatch: 1x1x640");
}

void TestTdtDecoder::jointAnswerRules()
{
    QCOMPARE(TdtDecoderV3::clampedConfidence(1.5f), 1.0f);
    QCOMPARE(TdtDecoderV3::clampedConfidence(-0.2f), 0.0f);
    // NaN compares false with every bound, so a clamp made of plain comparisons could let it
    // through; it must come out as 0.
    QCOMPARE(TdtDecoderV3::clampedConfidence(std::nanf("")), 0.0f);
    QCOMPARE(TdtDecoderV3::clampedConfidence(0.25f), 0.25f);
    TdtDecoderV3 decoder(AppLogger(QStringLiteral("TDT")), ASRConfig::default_());
    QCOMPARE(decoder.durationFromBin(0), 0);
    QCOMPARE(decoder.durationFromBin(4), 4);
    QCOMPARE(failureOf([&] { decoder.durationFromBin(5); }), "Duration bin index out of range: 5");

    // The joint's answer goes through both rules inside the loop.
    m_asr->joint = [](const Query &q) {
        // The blanks carry duration 0, so frame 2 is reached only because a blank moves on by at
        // least one frame. There the confidence of 1.5 raises no error, but bin 5 does.
        return q.frame == 2 ? Answer {7, 1.5f, 5} : Answer {blank, 0.9f, 0};
    };
    auto state = TdtDecoderState::make();
    QCOMPARE(failureOf([&] { decode(state, 10, 10); }), "Duration bin index out of range: 5");
}

void TestTdtDecoder::stateResetAndUpdate()
{
    auto state = TdtDecoderState::make();
    const auto hidden = state.hiddenState;
    const auto cell = state.cellState;
    hidden->setValue(5, 3);
    // The state has 2 x 1 x 640 = 1280 values, so 1279 is the last one. reset() must zero the
    // arrays in place, as the pointer comparisons below show.
    cell->setValue(1279, 4);
    state.lastToken = 4;
    state.timeJump = 2;
    state.predictorOutput = MultiArray::create({1, 640, 1}, DataType::Float32);
    state.reset();
    QCOMPARE(state.hiddenState, hidden);
    QCOMPARE(state.cellState, cell);
    QCOMPARE(hidden->value(5), 0.0);
    QCOMPARE(cell->value(1279), 0.0);
    QVERIFY(!state.lastToken && !state.timeJump && !state.predictorOutput);

    // Only the hidden output is present: update() takes over that array itself and keeps the old
    // cell array.
    tovella::ml::DictionaryFeatureProvider outputs;
    auto newHidden = MultiArray::create({2, 1, 640}, DataType::Float32);
    outputs.setArray(QStringLiteral("h_out"), newHidden);
    state.update(outputs);
    QCOMPARE(state.hiddenState, newHidden);
    QCOMPARE(state.cellState, cell);
}

void TestTdtDecoder::startFrame_data()
{
    QTest::addColumn<std::optional<int>>("timeJump");
    QTest::addColumn<int>("contextFrames");
    QTest::addColumn<int>("expected");
    // The start is the time jump plus the context, not below 0: 2 + 1 = 3, and -3 + 1 = -2 becomes
    // 0. Without a jump the context alone counts. A jump of 0 with no context is a case of its own
    // and starts at 25.
    QTest::newRow("no jump, context 1") << std::optional<int>() << 1 << 1;
    QTest::newRow("jump 0, context 0") << std::optional<int>(0) << 0 << 25;
    QTest::newRow("jump -3, context 1") << std::optional<int>(-3) << 1 << 0;
    QTest::newRow("jump 2, context 1") << std::optional<int>(2) << 1 << 3;
}

void TestTdtDecoder::startFrame()
{
    QFETCH(std::optional<int>, timeJump);
    QFETCH(int, contextFrames);
    QFETCH(int, expected);
    auto state = TdtDecoderState::make();
    state.timeJump = timeJump;
    // 40 frames leave room for the start at 25, so each row makes at least one joint call and
    // first() has something to return.
    decode(state, 40, 40, contextFrames);
    QCOMPARE(m_asr->jointCalls().first().frame, expected);
    // Blanks run off the end exactly: the time jump is 0.
    QCOMPARE(state.timeJump, std::optional<int>(0));
}

void TestTdtDecoder::earlyReturnsLeaveTheStateAlone()
{
    auto state = TdtDecoderState::make();
    state.hiddenState->setValue(0, 7);
    state.timeJump = 3;
    auto hypothesis = decode(state, 1, 1);
    QVERIFY(hypothesis.ySequence.isEmpty());
    QCOMPARE(m_asr->decoderCalls().size(), 0);
    QCOMPARE(m_asr->jointCalls().size(), 0);
    QCOMPARE(state.timeJump, std::optional<int>(3));

    // Start frame (2 + 3) at the frame limit (5 valid frames).
    hypothesis = decode(state, 20, 5, 2);
    QVERIFY(hypothesis.ySequence.isEmpty());
    // The recorded calls add up over both decodes, so zero here covers the two of them.
    QCOMPARE(m_asr->decoderCalls().size(), 0);
    QCOMPARE(state.timeJump, std::optional<int>(3));
    QCOMPARE(state.hiddenState->value(0), 7.0);

    // A negative context with no time jump is used as it is.
    state.timeJump.reset();
    // The lower limit of 0 applies only when there is a time jump, so here -2 reaches the frame
    // view, which refuses it.
    QCOMPARE(failureOf([&] { decode(state, 20, 20, -2); }), "Encoder frame index out of range: -2");
}

void TestTdtDecoder::blankRunsMoveWithoutThePredictionNetwork()
{
    auto state = TdtDecoderState::make();
    state.lastToken = 42;
    // With a last token and a stored prediction output there is nothing to prime, so a run of
    // blanks needs no prediction step. The array holds 30 frames, but the walk ends at frame 11
    // because 12 are valid.
    state.predictorOutput = MultiArray::create({1, 640, 1}, DataType::Float32);
    const auto hypothesis = decode(state, 30, 12);
    QVERIFY(hypothesis.ySequence.isEmpty());
    QCOMPARE(m_asr->decoderCalls().size(), 0);
    QCOMPARE(frames(m_asr->jointCalls()), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(state.lastToken, std::optional<int>(42));
    QCOMPARE(state.timeJump, std::optional<int>(0));
}

void TestTdtDecoder::tokenAtTheLastFrame()
{
    // Duration 1 takes the index from 9 to the limit of 10 and the token is not emitted. Duration
    // 0 stays on frame 9, so the token is emitted, but once only, unlike the same answer at frame
    // 3 in the next test.
    for (int bin : {1, 0}) {
        m_asr->clearCalls();
        m_asr->joint = [bin](const Query &q) {
            return q.frame == 9 ? Answer {5, 0.8f, bin} : Answer {blank, 0.9f, 1};
        };
        auto state = TdtDecoderState::make();
        const auto hypothesis = decode(state, 10, 10);
        QCOMPARE(hypothesis.ySequence, bin == 0 ? QList<int>({5}) : QList<int>());
    }
}

void TestTdtDecoder::zeroDurationTokenIsEmittedTwiceThenMovesOn()
{
    m_asr->joint = [](const Query &q) {
        // This answer alone would hold the decoder on frame 3 for good; with the default settings
        // it moves on after two symbols.
        return q.frame == 3 ? Answer {5, 0.5f, 0} : Answer {blank, 0.9f, 1};
    };
    auto state = TdtDecoderState::make();
    const auto hypothesis = decode(state, 10, 10);
    QCOMPARE(hypothesis.ySequence, QList<int>({5, 5}));
    QCOMPARE(hypothesis.timestamps, QList<int>({3, 3}));
    // The score is the sum of the token confidences: 0.5 + 0.5.
    QCOMPARE(hypothesis.score, 1.0f);
    // Priming with the blank, then one step for each emission.
    QCOMPARE(m_asr->decoderCalls().size(), 3);
    QCOMPARE(m_asr->decoderCalls().first().label, blank);
    QCOMPARE(state.lastToken, std::optional<int>(5));
    // The state's arrays hold the recurrent state after three steps.
    QCOMPARE(state.hiddenState->value(0), 3.0);
}

void TestTdtDecoder::oneSymbolPerStepForcesProgress()
{
    m_asr->joint = [](const Query &q) {
        return q.frame < 9 ? Answer {100 + q.frame, 1, 0} : Answer {blank, 1, 1};
    };
    auto state = TdtDecoderState::make();
    TdtConfig tdt = TdtConfig::default_();
    // One symbol per frame: frames 0 to 8 each give one token despite duration 0. Frame 9 answers
    // blank, which keeps the last-frame rule out of this test.
    tdt.maxSymbolsPerStep = 1;
    const auto hypothesis = decode(state, 10, 10, 0, false, 0, tdt);
    QCOMPARE(hypothesis.timestamps, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

void TestTdtDecoder::tokenCapStopsEarlyWithNegativeTimeJump()
{
    m_asr->joint = [](const Query &) { return Answer {11, 1, 1}; };
    auto state = TdtDecoderState::make();
    const auto hypothesis = decode(state, 188, 188);
    // Each frame gives a token of duration 1, so tokens and frames advance together and the cap of
    // 150 is hit with 37 frames unread. The time jump is the index less the valid frames, hence
    // -37.
    QCOMPARE(hypothesis.ySequence.size(), 150);
    // The 151st token was found at frame 150 and moved the index to 151.
    QCOMPARE(state.timeJump, std::optional<int>(151 - 188));
}

void TestTdtDecoder::finalChunkFlushLooksAtTheEnd()
{
    auto state = TdtDecoderState::make();
    decode(state, 20, 20, 0, true);
    const QList<int> seen = frames(m_asr->jointCalls());
    // 20 main-loop frames, then five blanks: last, last, the one before, last, last.
    QCOMPARE(seen.mid(20), QList<int>({19, 19, 18, 19, 19}));
    // A final chunk ends the stream, so neither a jump nor a prediction output is left for a next
    // one.
    QVERIFY(!state.timeJump && !state.predictorOutput);

    // A token in the flush resets the blank count: ten iterations at most.
    m_asr->clearCalls();
    // n rises only for frames 18 and up, because && stops early. The main loop makes 21 calls: 0
    // to 17, a blank at 18, a token at 19, then a blank at 19. In the flush tokens and blanks keep
    // alternating, so five blanks in a row never come and the limit of ten ends it.
    m_asr->joint = [n = 0](const Query &q) mutable {
        return q.frame >= 18 && n++ % 2 ? Answer {9, 0.5f, 0} : Answer {blank, 0.9f, 0};
    };
    state.reset();
    const auto hypothesis = decode(state, 20, 20, 0, true, 100);
    QCOMPARE(frames(m_asr->jointCalls()).size(), 21 + 10);
    QCOMPARE(hypothesis.timestamps.last(), 119);
}

void TestTdtDecoder::cacheClearingTokens()
{
    for (int token : {7952, 7883, 7948, 7000}) {
        m_asr->joint = [token](const Query &q) {
            return q.frame == 2 ? Answer {token, 1, 1} : Answer {blank, 1, 1};
        };
        auto state = TdtDecoderState::make();
        decode(state, 10, 10);
        QCOMPARE(state.lastToken, std::optional<int>(token));
        // The last token is kept in all four cases, but the first three tokens also drop the
        // stored prediction output. 7000 is the ordinary token for contrast.
        QCOMPARE(bool(state.predictorOutput), token == 7000);
    }
}

void TestTdtDecoder::timestampsCarryTheFrameTheTokenWasChosenAt()
{
    // Blank from frame 0 with duration 2, then a token inside the blank run at frame 2.
    m_asr->joint = [](const Query &q) {
        if (q.frame == 0)
            return Answer {blank, 1, 2};
        if (q.frame == 2 && q.label == blank)
            return Answer {31, 0.7f, 1};
        return Answer {blank, 1, 1};
    };
    auto state = TdtDecoderState::make();
    const auto hypothesis = decode(state, 10, 10, 0, false, 161);
    QCOMPARE(hypothesis.ySequence, QList<int>({31}));
    // The offset is added to the frame of the choice, not to the one after it: 161 + 2 = 163.
    // Frame 1 is skipped by the blank's duration of 2.
    QCOMPARE(hypothesis.timestamps, QList<int>({163}));
    QCOMPARE(hypothesis.tokenConfidences, QList<float>({0.7f}));
    // After the token, the joint sees the prediction output for 31.
    QCOMPARE(m_asr->jointCalls()[2].label, 31);
}

void TestTdtDecoder::everyEncoderLayoutDecodesAlike_data()
{
    addEncoderLayoutRows(12);
}

void TestTdtDecoder::everyEncoderLayoutDecodesAlike()
{
    QFETCH(int, layout);
    QFETCH(bool, padded);
    QFETCH(bool, reversed);
    QFETCH(qint64, frames);
    // The joint reads each frame in place; what it answers follows both values
    // it reads of the frame, so a frame read from the wrong place, or half of
    // one, changes the tokens or their confidences.
    m_asr->joint = [](const Query &q) {
        // Frame 2 gives token 102 with duration 2, so frame 3 is skipped; frame 6 gives duration 0
        // and frame 10 duration 1. The confidence is (frame + 1) / 16, which a float holds
        // exactly, so the lists can be compared for equality.
        if (q.frame % 4 == 2)
            return Answer {100 + q.frame, q.frameValue / 16, q.frame % 3};
        return Answer {blank, 0.9f, 1};
    };
    // A final window with left context and an offset: blank runs, a token of
    // duration 0 emitted twice, and the flush over the last frames.
    auto run = [&](TdtHypothesis &hypothesis) {
        m_asr->clearCalls();
        auto state = TdtDecoderState::make();
        QVERIFY_THROWS_NO_EXCEPTION(hypothesis = decode(state, frames, int(frames) - 1, 1, true, 40));
    };
    TdtHypothesis expected;
    // Runs with the plain layout that init() set, before m_encoder changes, and serves as the
    // reference for each row.
    run(expected);
    // The :: is needed because the fetched column named frames hides the helper function.
    const QList<int> expectedFrames = ::frames(m_asr->jointCalls());
    // Frame 10, the last valid one, is answered with duration 1 and so left to the flush.
    QCOMPARE(expected.ySequence, QList<int>({102, 106, 106, 110, 110, 110}));
    QCOMPARE(expected.timestamps, QList<int>({42, 46, 46, 50, 50, 50}));
    QCOMPARE(expected.tokenConfidences,
        QList<float>({3 / 16.0f, 7 / 16.0f, 7 / 16.0f, 11 / 16.0f, 11 / 16.0f, 11 / 16.0f}));
    // The first ten calls are the main loop. The flush then cycles through 11, 10 and 9 for ten
    // calls and meets frame 10 three times, which gives the three 110 tokens.
    QCOMPARE(
        expectedFrames, QList<int>({1, 2, 4, 5, 6, 6, 7, 8, 9, 10, 11, 10, 9, 11, 10, 9, 11, 10, 9, 11}));

    m_encoder = {Layout(layout), padded, reversed};
    TdtHypothesis hypothesis;
    run(hypothesis);
    QCOMPARE(hypothesis.ySequence, expected.ySequence);
    QCOMPARE(hypothesis.timestamps, expected.timestamps);
    QCOMPARE(hypothesis.tokenConfidences, expected.tokenConfidences);
    QCOMPARE(::frames(m_asr->jointCalls()), expectedFrames);
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTdtDecoder)
#include "tst_tdtdecoder.moc"

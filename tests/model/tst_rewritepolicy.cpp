// The request rules shared by the three ways into a rewrite, and the wait for
// the sign-in token that each road makes before its first request.

#include "model/APIService.h"
#include "model/RewritePolicy.h"
#include "model/TokenWait.h"

#include "ManualClock.h"

#include <QTest>

using namespace tovella;
using namespace tovella::RewritePolicy;

// Checks which rewrite actions swap to the fast model, which send the chosen tone or a language,
// and how long the wait for a sign-in token may last. The first two tests read expected booleans
// from tables, with one column for each rule a caller can pass. The third drives waitForIdToken by
// hand: a ManualClock moves in small steps, the event loop runs after each step, and the token is
// put into the APIService at the planned moment. The timing comes from that clock, so pauses and
// end time can be compared exactly.
class TestRewritePolicy : public QObject
{
    Q_OBJECT
private slots:
    void fastModel_data();
    void fastModel();
    void chosenTone_data();
    void chosenTone();
    void tokenWait_data();
    void tokenWait();
};

void TestRewritePolicy::fastModel_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("byok");
    QTest::addColumn<bool>("quickRewrite");
    QTest::addColumn<bool>("panelAndPopover");
    QTest::newRow("grammar") << "grammar" << false << true << true;
    QTest::newRow("concise") << "concise" << false << true << true;
    QTest::newRow("summarize") << "summarize" << false << true << true;
    // With the team's own keys only the quick rewrite still swaps its model.
    QTest::newRow("grammar, team keys") << "grammar" << true << true << false;
    QTest::newRow("rewrite") << "rewrite" << false << false << false;
    QTest::newRow("expand") << "expand" << false << false << false;
    QTest::newRow("translate") << "translate" << false << false << false;
    QTest::newRow("prompt") << "prompt" << false << false << false;
    // The action is matched by its exact spelling, so a capital letter makes it unknown, and an
    // unknown action gets no fast model instead of an error.
    QTest::newRow("unknown action") << "Grammar" << false << false << false;
}

void TestRewritePolicy::fastModel()
{
    QFETCH(QString, action);
    QFETCH(bool, byok);
    QFETCH(bool, quickRewrite);
    QFETCH(bool, panelAndPopover);
    QCOMPARE(usesFastModel(action, FastModelRule::always, byok), quickRewrite);
    QCOMPARE(usesFastModel(action, FastModelRule::unlessTeamKeys, byok), panelAndPopover);
    // The qualifier is needed: inside this class the plain name finds the test slot fastModel,
    // which returns nothing and hides the function of the namespace.
    QCOMPARE(RewritePolicy::fastModel(), QStringLiteral("gpt-5-nano-2025-08-07"));
    QCOMPARE(fastModelFallbacks(),
        QStringList({QStringLiteral("gemini-2.0-flash"), QStringLiteral("claude-haiku-4-5-20251001")}));
    QCOMPARE(defaultModel(), QStringLiteral("claude-haiku-4-5-20251001"));
}

void TestRewritePolicy::chosenTone_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("quickRewrite");
    QTest::addColumn<bool>("popover");
    QTest::newRow("rewrite") << "rewrite" << true << true;
    QTest::newRow("concise") << "concise" << false << true;
    QTest::newRow("expand") << "expand" << false << true;
    QTest::newRow("summarize") << "summarize" << false << true;
    QTest::newRow("grammar") << "grammar" << false << false;
    QTest::newRow("translate") << "translate" << false << false;
    QTest::newRow("prompt") << "prompt" << false << false;
}

void TestRewritePolicy::chosenTone()
{
    QFETCH(QString, action);
    QFETCH(bool, quickRewrite);
    QFETCH(bool, popover);
    QCOMPARE(sendsChosenTone(action, ToneRule::quickRewrite), quickRewrite);
    QCOMPARE(sendsChosenTone(action, ToneRule::popover), popover);
    // The result of fromRawValue is dereferenced, so each row of this table has to name a known
    // action; an unknown one like "Grammar" fits only the fastModel table.
    QCOMPARE(sendsLanguage(*fromRawValue<TovellaAction>(action)), action == u"translate");
}

// The wait is set to pauses of 100 ms, five at most. A token set at 150 ms is missed at 100 and
// found at 200, after two pauses; without one the wait gives up at 5 x 100 = 500 ms.
void TestRewritePolicy::tokenWait_data()
{
    QTest::addColumn<int>("tokenAfterMs"); // -1: never
    QTest::addColumn<bool>("hasToken");
    QTest::addColumn<int>("pauses");
    QTest::addColumn<int>("endsAtMs");
    QTest::newRow("already there") << 0 << true << 0 << 0;
    QTest::newRow("after two pauses") << 150 << true << 2 << 200;
    QTest::newRow("never") << -1 << false << 5 << 500;
    QTest::newRow("just too late") << 501 << false << 5 << 500;
}

void TestRewritePolicy::tokenWait()
{
    QFETCH(int, tokenAfterMs);
    QFETCH(bool, hasToken);
    QFETCH(int, pauses);
    QFETCH(int, endsAtMs);

    test::ManualClock clock;
    APIService api(QStringLiteral("http://127.0.0.1:9/api"));
    if (tokenAfterMs == 0)
        api.setIdToken(QStringLiteral("token"));
    std::optional<TokenWaitResult> result;
    qint64 endedAt = -1;
    waitForIdToken(api, clock, {100, 5}).then([&](TokenWaitResult r) {
        result = r;
        endedAt = clock.elapsedMs();
    });
    // Lets a wait that already has its token finish at time 0, before the clock moves; the loop
    // below is then skipped.
    QCoreApplication::processEvents();
    // Steps of 10 ms divide the 100 ms pause evenly, so a pause ends exactly on a step. The limit
    // of 1000 ms is twice the longest expected wait and stops the loop if the wait does not end.
    for (int ms = 0; ms < 1000 && !result; ms += 10) {
        if (tokenAfterMs > 0 && clock.elapsedMs() >= tokenAfterMs)
            api.setIdToken(QStringLiteral("token"));
        clock.advance(10);
        QCoreApplication::processEvents();
    }
    QVERIFY(result);
    QCOMPARE(result->hasToken, hasToken);
    QCOMPARE(result->pauses, pauses);
    QCOMPARE(endedAt, endsAtMs);
}

QTEST_GUILESS_MAIN(TestRewritePolicy)
#include "tst_rewritepolicy.moc"

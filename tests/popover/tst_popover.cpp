// The rewrite view model against the loopback backend and the user-document
// stand-in, the remembered choices in a real defaults file, and the popover's
// screens.

#include "PopoverFixture.h"
#include "Screenshots.h"

#include "account/AccountScreens.h"
#include "account/LoginView.h"
#include "account/VerificationView.h"
#include "model/SavedChoices.h"
#include "popover/LanguageBrowserView.h"
#include "popover/LanguageInfo.h"
#include "popover/PopoverButtons.h"
#include "popover/RootView.h"
#include "ui/ScreenStyle.h"

#include "AwaitTask.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMetaProperty>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace tovella;
using namespace tovella::test;

// A QTest column needs a registered metatype; the deprecation-message test has an optional string
// as a column.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Returns the model named in each recorded rewrite request, in the order of the recording. Repeats
// are kept, so a model that was tried twice appears twice.
QStringList modelsTried(TestBackendServer &backend)
{
    QStringList models;
    for (const auto &r : backend.requests("/api/rewrite"))
        models << r.jsonBody().value(QStringLiteral("model")).toString();
    return models;
}

// modelsJson is inserted as it stands and must be a complete JSON array. The default is named
// m-default whether or not the array holds such a model, so a test that relies on the default has
// to list it.
void scriptCatalogue(PopoverFixture &f, const QString &modelsJson, bool byok = false)
{
    f.backend.script("GET", "/api/models",
        {ScriptedResponse::json(200,
            QStringLiteral(R"({"models":%1,"defaultModelId":"m-default","byokEnabled":%2})")
                .arg(modelsJson, byok ? QStringLiteral("true") : QStringLiteral("false"))
                .toStdString())});
}

// extra goes in straight after the last field and must bring its own leading comma, as in
// ,"tier":"premium". Nothing is escaped here, so the caller passes text that is already valid
// inside JSON. The four values are filled in by one arg() call, so a percent sign in one of them
// is not taken for a placeholder.
QString catalogueEntry(
    const QString &id, const QString &name, const QString &extra = {}, bool deprecated = false)
{
    return QStringLiteral(
        R"({"id":"%1","displayName":"%2","provider":"p","category":"c","isDefault":false,"isDeprecated":%4%3})")
        .arg(id, name, extra, deprecated ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

// Tests that need services build their own PopoverFixture, so scripted answers, stored choices and
// sign-in state do not carry over from one to the next. The logging rules are shared by the whole
// process, and a test that changes them has to put them back.
class TestPopover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Some tests announce debug lines with ignoreMessage(), which fails a test when the announced
    // line does not appear. The traces therefore have to be on before those tests run.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("tovella.popover*.debug=true")); }

    // The properties are named as text and looked up through the meta-object, so a further row
    // needs a property that can be written and has a notify signal.
    void viewModelNotifiesOnlyRealChanges_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("outputText") << QByteArray("outputText");
        QTest::newRow("lastBeforeText") << QByteArray("lastBeforeText");
        QTest::newRow("lastAfterText") << QByteArray("lastAfterText");
    }

    // Counts the notify signals over five writes. Empty over the initial empty value gives 0, the
    // same word twice gives 1, and clearing it again gives 2.
    void viewModelNotifiesOnlyRealChanges()
    {
        QFETCH(QByteArray, property);
        PopoverFixture f;
        TovellaViewModel &model = f.viewModel;
        const QMetaObject *meta = model.metaObject();
        const QMetaProperty p = meta->property(meta->indexOfProperty(property));
        QSignalSpy spy(&model, p.notifySignal());

        QVERIFY(p.write(&model, QString()));
        QCOMPARE(spy.count(), 0);
        QVERIFY(p.write(&model, QStringLiteral("result")));
        QVERIFY(p.write(&model, QStringLiteral("result")));
        QCOMPARE(spy.count(), 1);
        QVERIFY(p.write(&model, QString()));
        QCOMPARE(spy.count(), 2);
    }

    // Rewrite request

    void rewriteStreamsAndRecordsBeforeLoadingEnds()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        // Three pieces 5 ms apart let the output grow in steps, so that Hello can be seen alone
        // before the whole sentence is there.
        f.backend.script("POST", "/api/rewrite", {answer({"Hello", ", ", "world"}, 5)});
        QStringList seen;
        connect(&f.viewModel, &TovellaViewModel::outputTextChanged, [&](const QString &t) { seen << t; });
        // Filled inside the signal handler at the moment loading turns false. Reading the
        // properties after the task has finished would not show whether they were set before or
        // after that signal, and a listener that reacts to the end of loading depends on that
        // order.
        struct AtEnd
        {
            QString before, after, output;
        } atEnd;
        connect(&f.viewModel, &TovellaViewModel::isLoadingChanged, [&](bool loading) {
            if (!loading)
                atEnd = {f.viewModel.lastBeforeText(), f.viewModel.lastAfterText(), f.viewModel.outputText()};
        });
        awaitTask(f.viewModel.rewrite(QStringLiteral(" hi there "), TovellaAction::translate,
            QStringLiteral("claude-haiku-4-5-20251001"), WritingTone::none, TargetLanguage::french, {}));
        QCOMPARE(seen.last(), QStringLiteral("Hello, world"));
        QVERIFY(seen.contains(QStringLiteral("Hello")));
        // The text is recorded as it was given, with its outer spaces, not trimmed.
        QCOMPARE(atEnd.before, QStringLiteral(" hi there "));
        QCOMPARE(atEnd.after, QStringLiteral("Hello, world"));
        QCOMPARE(atEnd.output, QStringLiteral("Hello, world"));
        QVERIFY(!f.viewModel.isLoading());
        // A translation sends its target language, and a tone of none is left out of the body
        // rather than sent as a value.
        const QJsonObject body = f.backend.requests("/api/rewrite").front().jsonBody();
        QCOMPARE(body.value(QStringLiteral("action")).toString(), QStringLiteral("translate"));
        QCOMPARE(body.value(QStringLiteral("language")).toString(), QStringLiteral("french"));
        QVERIFY(!body.contains(QStringLiteral("tone")));
    }

    void fallbackChain_data()
    {
        // The answers are served in order, one for each request. The tried column starts with the
        // model the first request should name, followed by the fallbacks actually reached. An
        // empty error means that no error may be set, and an empty output means that the output is
        // not compared.
        QTest::addColumn<std::vector<ScriptedResponse>>("answers");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QStringList>("fallbacks");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");

        const QStringList fast {
            QStringLiteral("gemini-2.0-flash"), QStringLiteral("claude-haiku-4-5-20251001")};
        // The built-in catalogue holds the fast model and both fallbacks.
        const QString nano = QStringLiteral("gpt-5-nano-2025-08-07");
        // The first model gets the 500 and the first fallback gets ok. The second fallback is not
        // reached, which is why two models are expected although three were available.
        QTest::newRow("first fails, second answers")
            << std::vector<ScriptedResponse> {ScriptedResponse::json(500, R"({"error":"down"})"),
                   answer({"ok"})}
            << nano << fast << QStringList {nano, fast[0]} << QStringLiteral("ok") << QString();
        // The errors are one, two and three, in the order of the models. The message must come
        // from the last attempt, so three is expected, and the 400 in the middle must not end the
        // chain.
        QTest::newRow("all fail: the last error is shown")
            << std::vector<ScriptedResponse> {ScriptedResponse::json(500, R"({"error":"one"})"),
                   ScriptedResponse::json(400, R"({"error":"two"})"),
                   ScriptedResponse::json(503, R"({"error":"three"})")}
            << nano << fast << QStringList {nano, fast[0], fast[1]} << QString() << QStringLiteral("three");
        // The rewrite stream reports a 429 as a server error, so the chain goes on.
        QTest::newRow("429 from the rewrite moves on")
            << std::vector<ScriptedResponse> {ScriptedResponse::json(429, R"({"error":"Slow down"})"),
                   answer({"x"})}
            << nano << fast << QStringList {nano, fast[0]} << QStringLiteral("x") << QString();
        // The first stream delivers partial and then breaks. The second model's answer has to
        // start from an empty output: the expected text is whole, not partialwhole.
        QTest::newRow("a cut answer moves on from an empty output")
            << std::vector<ScriptedResponse> {[] {
                                                  auto r = answer({"partial"});
                                                  // Half an event, after which the connection is
                                                  // dropped, so the stream ends inside a message and
                                                  // not at a proper end.
                                                  r.pieces.push_back({"data: {\"con", 0});
                                                  r.dropAfterPieces = true;
                                                  return r;
                                              }(),
                   answer({"whole"})}
            << nano << fast << QStringList {nano, fast[0]} << QStringLiteral("whole") << QString();
        // No catalogue is scripted, so the unknown name is resolved against the built-in one and
        // becomes the Haiku model. That is also the single fallback, and the list is not cleared
        // of duplicates: the first request gets the 500, the second goes to the same model and
        // gets b.
        QTest::newRow("unknown model resolved; equal fallback tried twice")
            << std::vector<ScriptedResponse> {ScriptedResponse::json(500, R"({"error":"a"})"), answer({"b"})}
            << QStringLiteral("no-such-model") << QStringList {QStringLiteral("claude-haiku-4-5-20251001")}
            << QStringList {QStringLiteral("claude-haiku-4-5-20251001"),
                   QStringLiteral("claude-haiku-4-5-20251001")}
            << QStringLiteral("b") << QString();
    }

    // Runs one rewrite through the scripted answers, then compares the models the server was asked
    // for with the ones expected. Grammar is used with no tone and no language, so that the rows
    // differ only in models and answers.
    void fallbackChain()
    {
        QFETCH(std::vector<ScriptedResponse>, answers);
        QFETCH(QString, requested);
        QFETCH(QStringList, fallbacks);
        QFETCH(QStringList, tried);
        QFETCH(QString, output);
        QFETCH(QString, error);
        PopoverFixture f;
        QVERIFY(f.signIn());
        f.backend.script("POST", "/api/rewrite", answers);
        awaitTask(f.viewModel.rewrite(QStringLiteral("text"), TovellaAction::grammar, requested,
            WritingTone::none, std::nullopt, fallbacks));
        QCOMPARE(modelsTried(f.backend), tried);
        // The row in which every model fails has no expected output and is judged by its error
        // alone.
        if (!output.isEmpty())
            QCOMPARE(f.viewModel.outputText(), output);
        // Every string contains the empty string, so this line passes on its own in the rows
        // without an error. The next check, whether an error is present at all, is what decides
        // those rows.
        QCOMPARE(f.viewModel.errorMessage().value_or(QString()).contains(error), true);
        QCOMPARE(f.viewModel.errorMessage().has_value(), !error.isEmpty());
        QVERIFY(!f.viewModel.isLoading());
    }

    // Starts a second rewrite while the first is still streaming. The later request must own the
    // output, the recorded text and the end of loading, while the earlier task still has to finish
    // so that its caller is not left waiting.
    void aNewerRequestSupersedesAnOlderOne()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        // The old answer comes in three pieces with pauses of 150 ms and the new one in a single
        // piece, so the new one can be complete while old pieces are still on their way.
        f.backend.script("POST", "/api/rewrite", {answer({"old-1", "old-2", "old-3"}, 150), answer({"new"})});
        int loadingEnds = 0;
        // Adds one each time loading turns false. The total must be 1, because a superseded
        // request that also ended loading would hide the progress of the newer one.
        connect(&f.viewModel, &TovellaViewModel::isLoadingChanged,
            [&](bool loading) { loadingEnds += !loading; });
        QStringList seen;
        connect(&f.viewModel, &TovellaViewModel::outputTextChanged, [&](const QString &t) { seen << t; });

        auto older = f.viewModel.rewrite(QStringLiteral("first"), TovellaAction::rewrite,
            QStringLiteral("claude-haiku-4-5-20251001"), WritingTone::casual, {}, {});
        // The server hands out its answers in order of arrival. The second rewrite may start only
        // once the first has arrived, or it could be given the slow answer.
        QTRY_COMPARE(f.backend.requests("/api/rewrite").size(), size_t(1));
        // Pieces of the old answer shown before this point were legitimate, so the record starts
        // afresh. From here on no old text may appear.
        seen.clear();
        awaitTask(f.viewModel.rewrite(QStringLiteral("second"), TovellaAction::rewrite,
            QStringLiteral("claude-haiku-4-5-20251001"), WritingTone::none, {}, {}));
        awaitTask(std::move(older));
        QTest::qWait(400); // the older stream's remaining chunks arrive and are dropped
        QCOMPARE(f.viewModel.outputText(), QStringLiteral("new"));
        QCOMPARE(f.viewModel.lastBeforeText(), QStringLiteral("second"));
        QCOMPARE(loadingEnds, 1);
        for (const QString &t : seen)
            QVERIFY2(!t.contains(QStringLiteral("old")), qPrintable(t));
        // The first recorded request is the older one. Its tone must be in the body, because a
        // rewrite, unlike a translation, uses it.
        QCOMPARE(
            f.backend.requests("/api/rewrite").front().jsonBody().value(QStringLiteral("tone")).toString(),
            QStringLiteral("casual"));
    }

    void tokenWait()
    {
        PopoverFixture f;
        // The fixture's own view model runs on the system clock. This one gets a manual clock so
        // that the pauses can be counted exactly. Its listener factory is empty, since no user
        // document is loaded here.
        ManualClock clock;
        TovellaViewModel vm(&f.api, &f.auth, &f.models, {}, &clock);
        f.backend.script("POST", "/api/rewrite", {answer({"done"})});

        // An empty text changes nothing.
        awaitTask(
            vm.rewrite(QString(), TovellaAction::rewrite, QStringLiteral("m"), WritingTone::none, {}, {}));
        QVERIFY(!vm.isLoading());

        // No token after ten pauses: the newest request reports it, an older
        // one's failed wait stays silent.
        const auto step = [&clock](int pauses) {
            // One advance of 50 ms is one pause. The events are processed twice so that the
            // resumed request can look for the token and begin its next pause before the clock
            // moves again; otherwise several advances could fall into a single pause.
            for (int i = 0; i < pauses; ++i) {
                clock.advance(50);
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            }
        };
        auto older = vm.rewrite(
            QStringLiteral("a"), TovellaAction::rewrite, QStringLiteral("m"), WritingTone::none, {}, {});
        // The older request has used five of its ten pauses when the newer one starts. After the
        // next five the older one gives up at 500 ms, while the newer one still has five left and
        // gives up at 750 ms.
        step(5);
        auto newer = vm.rewrite(
            QStringLiteral("b"), TovellaAction::rewrite, QStringLiteral("m"), WritingTone::none, {}, {});
        // Created after the newer request has started, so the count covers just the time in which
        // the older one fails.
        QSignalSpy errors(&vm, &TovellaViewModel::errorMessageChanged);
        step(5);
        awaitTask(std::move(older), 2000);
        QCOMPARE(errors.count(), 0);
        // The older request's failure must not end loading either, because the newer one is still
        // waiting.
        QVERIFY(vm.isLoading());
        step(5);
        awaitTask(std::move(newer), 2000);
        QCOMPARE(vm.errorMessage(), QStringLiteral("Please sign in to continue"));
        QVERIFY(!vm.isLoading());
        // Both requests gave up before sending anything, so the backend has recorded no rewrite.
        QCOMPARE(f.backend.requests("/api/rewrite").size(), size_t(0));

        // The token arrives during the third pause: the request goes on.
        auto late = vm.rewrite(
            QStringLiteral("c"), TovellaAction::rewrite, QStringLiteral("m"), WritingTone::none, {}, {});
        // Two pauses pass without a token. It is set before the third ends, and completing that
        // pause lets the request through, so one rewrite reaches the backend.
        step(2);
        // Set directly on the API service while nobody is signed in. The wait looks at this token
        // and not at the auth service's state.
        f.api.setIdToken(QStringLiteral("late-token"));
        step(1);
        awaitTask(std::move(late));
        QCOMPARE(vm.outputText(), QStringLiteral("done"));
        QCOMPARE(f.backend.requests("/api/rewrite").size(), size_t(1));
    }

    // Account and the user's document

    void loadUserInfoFollowsTheUserDocument()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        f.backend.script("POST", "/api/user/init", {ScriptedResponse::json(200, R"({"status":"existing"})")});
        f.backend.script("GET", "/api/user", {ScriptedResponse::json(200, R"({"settings":{}})")});
        f.db.setDocument(QStringLiteral("users"), QStringLiteral("u1"),
            {{QStringLiteral("teamName"), QStringLiteral("Quill")},
                {QStringLiteral("teamRole"), QStringLiteral("admin")}});

        // The user is signed in before loading starts, so the wait ends after 0 attempts. The
        // expected lines are announced first because they are printed while loadUserInfo() runs,
        // and the test fails if one of them does not come.
        QTest::ignoreMessage(
            QtDebugMsg, "DEBUG ViewModel: Auth wait complete after 0 attempts, isAuthenticated=true");
        QTest::ignoreMessage(QtDebugMsg, "DEBUG ViewModel: Authenticated, email=jane@example.com");
        QTest::ignoreMessage(QtDebugMsg, "User init result: existing");
        awaitTask(f.viewModel.loadUserInfo());
        QCOMPARE(f.viewModel.userEmail(), QStringLiteral("jane@example.com"));
        // The document comes through the polling listener, which can deliver it after
        // loadUserInfo() has returned, so the name is waited for. The role comes from the same
        // document and can be compared at once.
        QTRY_COMPARE(f.viewModel.teamName(), QStringLiteral("Quill"));
        QCOMPARE(f.viewModel.teamRole(), QStringLiteral("admin"));

        // A team name that is not text counts as none; a removed field clears.
        f.db.setDocument(QStringLiteral("users"), QStringLiteral("u1"), {{QStringLiteral("teamName"), 7}});
        QTRY_VERIFY(!f.viewModel.teamName());
        QVERIFY(!f.viewModel.teamRole());
        // Puts a known name back, so that the deletion below has something to leave standing. With
        // the field already empty, leaving it and clearing it would look the same.
        f.db.setDocument(QStringLiteral("users"), QStringLiteral("u1"),
            {{QStringLiteral("teamName"), QStringLiteral("Nib")}});
        QTRY_COMPARE(f.viewModel.teamName(), QStringLiteral("Nib"));
        // A deleted document leaves the fields; a refused read is only logged.
        f.db.deleteDocument(QStringLiteral("users"), QStringLiteral("u1"));
        QTRY_VERIFY(f.db.readRequests(QStringLiteral("users"), QStringLiteral("u1")).size() > 6);
        QCOMPARE(f.viewModel.teamName(), QStringLiteral("Nib"));

        // Signing out stops following the document, clears the output and the token.
        f.viewModel.setOutputText(QStringLiteral("left over"));
        // The fake's sign-out now takes a moment, so the token and the output have to be cleared
        // by a task that really waited for it.
        f.client.signOutDelayMs = 20;
        awaitTask(f.viewModel.signOut());
        QVERIFY(!f.auth.isAuthenticated());
        QVERIFY(!f.api.idToken());
        QCOMPARE(f.viewModel.outputText(), QString());
        // Signing out clears the output and the token, but the team name stays as it was.
        QCOMPARE(f.viewModel.teamName(), QStringLiteral("Nib"));
        const size_t reads = f.db.readRequests(QStringLiteral("users"), QStringLiteral("u1")).size();
        QTest::qWait(150);
        // One more read is allowed, since a poll may have been under way when the count was taken.
        // At a poll every 20 ms a listener that was still running would make about seven reads in
        // the 150 ms.
        QVERIFY(f.db.readRequests(QStringLiteral("users"), QStringLiteral("u1")).size() <= reads + 1);
    }

    // The init call is answered normally, so it is the failed request for the user that keeps the
    // listener from starting. The check covers both sides: the view model says it is not
    // listening, and the document store has seen no read.
    void aFailedUserRecordStartsNoListener()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        f.backend.script("POST", "/api/user/init", {ScriptedResponse::json(200, R"({"status":"created"})")});
        f.backend.script("GET", "/api/user", {ScriptedResponse::json(500, R"({"error":"boom"})")});
        awaitTask(f.viewModel.loadUserInfo());
        QVERIFY(!f.viewModel.isListening());
        QCOMPARE(f.db.reads(QStringLiteral("users"), QStringLiteral("u1")), 0);
    }

    void noTokenMeansNoBackendCall()
    {
        PopoverFixture f;
        ManualClock clock;
        TovellaViewModel vm(&f.api, &f.auth, &f.models, {}, &clock);
        QTest::ignoreMessage(
            QtDebugMsg, "DEBUG ViewModel: Auth wait complete after 10 attempts, isAuthenticated=false");
        // Started before the clock moves, so that the ten steps below are the ten pauses of the
        // wait. They come to 500 ms of manual time, and the expected line therefore speaks of 10
        // attempts.
        auto task = vm.loadUserInfo();
        for (int i = 0; i < 10; ++i) {
            clock.advance(50);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        awaitTask(std::move(task));
        // Requests to other paths do not matter here; none may have gone to the user path.
        QVERIFY(f.backend.requests().empty() || f.backend.requests("/api/user").empty());
        QVERIFY(!vm.userEmail());
    }

    void aFailedSignOutKeepsTheTokenAndTheListener()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        f.backend.script("POST", "/api/user/init", {ScriptedResponse::json(200, R"({"status":"existing"})")});
        f.backend.script("GET", "/api/user", {ScriptedResponse::json(200, R"({})")});
        f.db.setDocument(QStringLiteral("users"), QStringLiteral("u1"),
            {{QStringLiteral("teamName"), QStringLiteral("Quill")}});
        awaitTask(f.viewModel.loadUserInfo());
        QTRY_COMPARE(f.viewModel.teamName(), QStringLiteral("Quill"));
        f.client.signOutThrows = true;
        // Copied before the attempt, so that the token afterwards can be compared with the same
        // one and not just checked for being there.
        const auto token = f.api.idToken();
        awaitTask(f.viewModel.signOut());
        QVERIFY(f.auth.isAuthenticated());
        QCOMPARE(f.api.idToken(), token);
        QCOMPARE(f.auth.errorMessage(), QStringLiteral("Failed to sign out"));
        // Changing the document after the failed sign-out proves that it is still followed: a
        // listener that had been stopped would leave the name at Quill.
        f.db.setDocument(QStringLiteral("users"), QStringLiteral("u1"),
            {{QStringLiteral("teamName"), QStringLiteral("Still")}});
        QTRY_COMPARE(f.viewModel.teamName(), QStringLiteral("Still"));
    }

    // Remembered choices

    void initialChoices_data()
    {
        // The stored map is written to the defaults file before the choices are built. The last
        // four columns are the raw values expected from them.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<bool>("withPreset");
        QTest::addColumn<bool>("override");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("language");
        const QVariantMap stored {{QStringLiteral("selectedAction"), QStringLiteral("concise")},
            {QStringLiteral("selectedModel"), QStringLiteral("stored-model")},
            {QStringLiteral("selectedTone"), QStringLiteral("witty")},
            {QStringLiteral("selectedLanguage"), QStringLiteral("japanese")}};
        QTest::newRow("nothing stored") << QVariantMap() << false << false << "rewrite"
                                        << "claude-haiku-4-5-20251001"
                                        << "none"
                                        << "english";
        QTest::newRow("stored choices") << stored << false << false << "concise"
                                        << "stored-model"
                                        << "witty"
                                        << "japanese";
        // Raw values are case-sensitive, so Rewrite with a capital is as unknown as klingon. Each
        // bad value falls back by itself to its own default, and the model, which is not stored in
        // this row, takes the built-in one.
        QTest::newRow("invalid stored values fall back")
            << QVariantMap {{QStringLiteral("selectedAction"), QStringLiteral("Rewrite")},
                   {QStringLiteral("selectedTone"), QStringLiteral("sarcastic")},
                   {QStringLiteral("selectedLanguage"), QStringLiteral("klingon")}}
            << false << false << "rewrite"
            << "claude-haiku-4-5-20251001"
            << "none"
            << "english";
        // The preset carries an action and a tone, and these win over the stored concise and
        // witty. It says nothing about model or language, so both still come from the store.
        QTest::newRow("preset first, stored model and language") << stored << true << false << "translate"
                                                                 << "stored-model"
                                                                 << "formal"
                                                                 << "japanese";
        // The same preset exists, but the override makes the stored action and tone count again.
        QTest::newRow("presets overridden") << stored << true << true << "concise"
                                            << "stored-model"
                                            << "witty"
                                            << "japanese";
    }

    // Fills the store, adds a preset for the mail application if the row wants one, and asks for
    // the choices with that same application as the one in front. The names must match, because
    // the preset is looked up by its bundle identifier.
    void initialChoices()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(bool, withPreset);
        QFETCH(bool, override);
        PopoverFixture f;
        for (auto it = stored.begin(); it != stored.end(); ++it)
            f.defaults.setString(it.key(), it.value().toString());
        if (withPreset) {
            AppPreset preset;
            preset.id = QUuid::createUuid();
            preset.bundleIdentifier = QStringLiteral("org.example.Mail");
            preset.appName = QStringLiteral("Mail");
            preset.action = QStringLiteral("translate");
            preset.tone = QStringLiteral("formal");
            f.presets.setPresets({preset});
        }
        f.presets.setOverridePresets(override);
        const PopoverChoices c
            = PopoverChoices::initial(f.defaults, f.presets, QStringLiteral("org.example.Mail"));
        QFETCH(QString, action);
        QFETCH(QString, model);
        QFETCH(QString, tone);
        QFETCH(QString, language);
        QCOMPARE(rawValue(c.action), action);
        QCOMPARE(c.model, model);
        QCOMPARE(rawValue(c.tone), tone);
        QCOMPARE(rawValue(c.language), language);
        // Seeding remembers nothing.
        DefaultsStore reread(f.defaults.path());
        // A second store on the same path reads what is really on disk. With nothing stored, the
        // default rewrite must not have been written; in the preset row the file must still say
        // concise and not the preset's translate.
        QCOMPARE(reread.stringValue(QStringLiteral("selectedAction")),
            stored.contains(QStringLiteral("selectedAction"))
                ? std::optional<QString>(stored.value(QStringLiteral("selectedAction")).toString())
                : std::nullopt);
    }

    void requestForChoices_data()
    {
        // The expected tone is none when the request carries no tone, and the expected language is
        // empty when it carries no language.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("byok");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("fallbacks");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("language");
        // A fast action without the user's own keys ignores the chosen model. It uses the fixed
        // one and brings two fallbacks.
        QTest::newRow("grammar, no own keys") << "grammar" << false << "gpt-5-nano-2025-08-07" << 2 << "none"
                                              << "";
        // With the user's own keys the same action keeps the chosen model and gets no fallbacks.
        QTest::newRow("grammar, own keys") << "grammar" << true << "chosen" << 0 << "none"
                                           << "";
        QTest::newRow("concise keeps the tone")
            << "concise" << false << "gpt-5-nano-2025-08-07" << 2 << "friendly"
            << "";
        QTest::newRow("translate: language, no tone") << "translate" << false << "chosen" << 0 << "none"
                                                      << "french";
        QTest::newRow("prompt: neither") << "prompt" << false << "chosen" << 0 << "none"
                                         << "";
        QTest::newRow("expand keeps the tone") << "expand" << false << "chosen" << 0 << "friendly"
                                               << "";
    }

    // The tone, the language and the model are the same for every row. What differs in the request
    // therefore follows from the action and from whether the user has own keys: friendly survives
    // for concise and expand, french for translate.
    void requestForChoices()
    {
        QFETCH(QString, action);
        QFETCH(bool, byok);
        PopoverChoices c;
        // The optional is dereferenced without a check, so a new row has to name an action that
        // exists.
        c.action = *fromRawValue<TovellaAction>(action);
        c.model = QStringLiteral("chosen");
        c.tone = WritingTone::friendly;
        c.language = TargetLanguage::french;
        const PopoverRequest r = PopoverRequest::forChoices(c, byok);
        QTEST(r.model, "model");
        QTEST(int(r.fallbacks.size()), "fallbacks");
        // The number of fallbacks was compared above; this adds their order, which is the order in
        // which the models are tried.
        if (r.fallbacks.size() == 2)
            QCOMPARE(r.fallbacks,
                (QStringList {
                    QStringLiteral("gemini-2.0-flash"), QStringLiteral("claude-haiku-4-5-20251001")}));
        QTEST(rawValue(r.tone), "tone");
        QTEST(r.language ? rawValue(*r.language) : QString(), "language");
    }

    // Main view

    void mainViewRememberesChoicesAndRepairsTheModel()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        // A model that the catalogue below does not list. Starting up must replace it with the
        // catalogue's default and store the replacement, which is then read back from the file.
        f.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("retired-model"));
        // One model without a tier, one premium and one with a tier the menu does not know. The
        // first ends up among the fast models and the last in neither section, though its name can
        // still be looked up.
        scriptCatalogue(f,
            QStringLiteral("[%1,%2,%3]")
                .arg(catalogueEntry(QStringLiteral("m-default"), QStringLiteral("Default One")),
                    catalogueEntry(QStringLiteral("m-pro"), QStringLiteral("Pro & Co"),
                        QStringLiteral(R"(,"tier":"premium")")),
                    catalogueEntry(QStringLiteral("m-odd"), QStringLiteral("Odd One"),
                        QStringLiteral(R"(,"tier":"beta")"), true)));
        ContentView view(QString(), false, false, std::nullopt, f.services());
        awaitTask(view.startUp());
        QCOMPARE(view.choices().model, QStringLiteral("m-default"));
        DefaultsStore reread(f.defaults.path());
        QCOMPARE(reread.stringValue(QStringLiteral("selectedModel")), QStringLiteral("m-default"));

        // Sections by tier; a model with another tier is in neither. The
        // chosen model carries the check mark, and a name's ampersand is shown, never
        // taken for a shortcut.
        const auto entries = [&] {
            // Turns the menu into text for comparing: a section title stands in brackets, an entry
            // with an icon gets a star. The menu is fetched anew on each call, so the list also
            // shows changes made after a choice. An ampersand is doubled in menu text, so Pro & Co
            // reads Pro && Co.
            QStringList out;
            for (QAction *a : view.modelMenu()->actions())
                out << (a->isSeparator()
                        ? QStringLiteral("[") + a->text() + QStringLiteral("]")
                        : (!a->icon().isNull() ? QStringLiteral("*") : QString()) + a->text());
            return out;
        };
        QCOMPARE(entries(),
            (QStringList {QStringLiteral("[⚡ Fast Models]"), QStringLiteral("*Default One"),
                QStringLiteral("[🧠 Advanced Models]"), QStringLiteral("Pro && Co")}));
        // The last entry is the premium model. Choosing it must move the check mark and change the
        // button, whose text doubles the ampersand in the same way.
        view.modelMenu()->actions().last()->trigger();
        QCOMPARE(view.choices().model, QStringLiteral("m-pro"));
        QCOMPARE(entries().last(), QStringLiteral("*Pro && Co"));
        QCOMPARE(view.findChild<QPushButton *>(QStringLiteral("modelMenu"))->text(),
            QStringLiteral("✨ Pro && Co"));

        // A model that the menu leaves out still shows its name when it is chosen, because the
        // label is looked up in the catalogue. An identifier the catalogue lacks gives the neutral
        // label.
        view.setSelectedModelId(QStringLiteral("m-odd"));
        QCOMPARE(view.modelLabel(), QStringLiteral("Odd One"));
        view.setSelectedModelId(QStringLiteral("gone"));
        QCOMPARE(view.modelLabel(), QStringLiteral("Select Model"));

        // Each change is stored at once; the fast actions show the fixed model.
        view.setSelectedAction(TovellaAction::grammar);
        // Grammar runs on the fixed model here, so the label names that one. The user's own choice
        // is not overwritten by it, as the last check of this test shows.
        QVERIFY(view.showsFixedModel());
        QVERIFY(!view.showsToneRow());
        QCOMPARE(view.modelLabel(), QStringLiteral("GPT-5 nano"));
        view.setSelectedAction(TovellaAction::translate);
        QVERIFY(view.showsLanguageRow() && !view.showsToneRow());
        view.setSelectedLanguage(TargetLanguage::japanese);
        view.setSelectedTone(WritingTone::witty);
        // Read from disk by a second store. The tone was stored although its row is hidden for
        // translate, so it is there when an action that uses it is chosen again.
        DefaultsStore after(f.defaults.path());
        QCOMPARE(after.stringValue(QStringLiteral("selectedAction")), QStringLiteral("translate"));
        QCOMPARE(after.stringValue(QStringLiteral("selectedLanguage")), QStringLiteral("japanese"));
        QCOMPARE(after.stringValue(QStringLiteral("selectedTone")), QStringLiteral("witty"));
        // Setting a model stores the identifier as given. The replacement by the default belongs
        // to starting up, not to each change.
        QCOMPARE(after.stringValue(QStringLiteral("selectedModel")), QStringLiteral("gone"));
    }

    void deprecationMessageShowsLiterally_data()
    {
        QTest::addColumn<std::optional<QString>>("message");
        QTest::addColumn<QString>("shown");
        // If the tip took this for rich text, the tags would vanish and just x and the ampersand
        // would be left. The shown text has to equal the message character for character.
        const QString markup = QStringLiteral("<b>x</b> & <img src=\"file:///etc/x.png\">");
        QTest::newRow("markup") << std::optional(markup) << markup;
        // The message itself contains an entity. It must not be decoded, or the user would see a
        // plain ampersand instead of what was sent.
        QTest::newRow("an entity stays an entity")
            << std::optional(QStringLiteral("a &amp; b")) << QStringLiteral("a &amp; b");
        // The double space and the line break must survive too, since rich text would fold both
        // into single spaces.
        QTest::newRow("plain words, two lines") << std::optional(QStringLiteral("Use  Pro One\ninstead"))
                                                << QStringLiteral("Use  Pro One\ninstead");
        QTest::newRow("no message") << std::optional<QString>() << QStringLiteral("This model is deprecated");
    }

    void deprecationMessageShowsLiterally()
    {
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, shown);
        PopoverFixture f;
        QVERIFY(f.signIn());
        QString extra = QStringLiteral(R"(,"tier":"fast")");
        // The message needs JSON quoting and escaping. It is written as an array with one element,
        // and the two brackets are cut off again: from ["a &amp; b"] the quoted string remains,
        // ready to stand as a value.
        if (message)
            extra += QStringLiteral(R"(,"deprecationMessage":)")
                + QString::fromUtf8(QJsonDocument(QJsonArray {*message}).toJson(QJsonDocument::Compact))
                      .chopped(1)
                      .mid(1);
        scriptCatalogue(f,
            QStringLiteral("[%1]").arg(
                catalogueEntry(QStringLiteral("m-old"), QStringLiteral("Old One"), extra, true)));
        // The model is deprecated but still in the catalogue, so starting up keeps it and shows
        // the badge. Compare the retired model above, which the catalogue no longer lists and
        // which is replaced.
        f.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("m-old"));
        ContentView view(QString(), false, false, std::nullopt, f.services());
        awaitTask(view.startUp());
        QCOMPARE(view.choices().model, QStringLiteral("m-old"));
        // The view is not shown in this test, so isVisible() would be false in any case.
        // isHidden() tells whether the badge itself has been hidden.
        QVERIFY(!view.deprecationBadge()->isHidden());

        // Rendered the way a tool tip renders its text.
        const QString tip = view.deprecationBadge()->toolTip();
        QTextDocument rendered;
        // A tool tip decides by this same function whether its text is markup. Following it lets
        // the check hold whether the view escapes the message or passes it on plain; what counts
        // is the text the user reads.
        if (Qt::mightBeRichText(tip))
            rendered.setHtml(tip);
        else
            rendered.setPlainText(tip);
        QCOMPARE(rendered.toPlainText(), shown);
    }

    void mainViewHeaderPresetsAndVoiceLabels()
    {
        PopoverFixture f;
        ContentView view(QString(), false, false, std::nullopt, f.services());
        QCOMPARE(view.headerAccountText(), QString());
        QVERIFY(!view.showsPresetRow());
        AppPreset preset;
        preset.id = QUuid::createUuid();
        preset.bundleIdentifier = QStringLiteral("org.example.Notes");
        // The view exists before the preset does, so the row has to appear through a change notice
        // and not just through what was read at construction.
        f.presets.setPresets({preset});
        QVERIFY(view.showsPresetRow());

        // Other without a code shows the menu's own wording with dots. A code from the list shows
        // that language's name, and one outside the list, such as tlh, shows plain Other.
        f.settings.setVoiceInputLanguage(VoiceInputLanguage::other);
        QCOMPARE(view.voiceInputLabel(), QStringLiteral("Other..."));
        f.settings.setCustomLanguageCode(QStringLiteral("hu"));
        QCOMPARE(view.voiceInputLabel(), QStringLiteral("Hungarian"));
        f.settings.setCustomLanguageCode(QStringLiteral("tlh"));
        QCOMPARE(view.voiceInputLabel(), QStringLiteral("Other"));

        // Choosing "Other..." opens the language browser, also when already chosen.
        QAction *other = view.voiceInputMenu()->actions().last();
        other->trigger();
        QVERIFY(view.languageBrowser());
        QPushButton *maltese = nullptr;
        // The search leaves the Maltese row in front. value(0) gives null for an empty list, so a
        // search without a result fails at the check below and does not read past the end.
        view.languageBrowser()->setSearchText(QStringLiteral("malt"));
        maltese = view.languageBrowser()->rows().value(0);
        QVERIFY(maltese);
        maltese->click();
        QCOMPARE(f.settings.customLanguageCode(), QStringLiteral("mt"));
        // Choosing a language closes the browser, possibly a little after the click, so this is
        // waited for. The label then follows the new code mt.
        QTRY_VERIFY(!view.languageBrowser());
        QCOMPARE(view.voiceInputLabel(), QStringLiteral("Maltese"));
    }

    void autoRewritePastesBack_data()
    {
        // The keys column lists the expected keystrokes in order, with ^ for Control. Appending
        // first presses Right, which drops the selection and puts the cursor behind it, so that
        // the paste does not replace the original. With both modes on, replacing wins.
        QTest::addColumn<bool>("autoReplace");
        QTest::addColumn<bool>("autoAppend");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("replace") << true << false << QStringList {QStringLiteral("^V")};
        QTest::newRow("append") << false << true
                                << QStringList {QStringLiteral("Right"), QStringLiteral("^V")};
        QTest::newRow("both: replace") << true << true << QStringList {QStringLiteral("^V")};
    }

    void autoRewritePastesBack()
    {
        QFETCH(bool, autoReplace);
        QFETCH(bool, autoAppend);
        QFETCH(QStringList, keys);
        PopoverFixture f;
        QVERIFY(f.signIn());
        f.backend.script("POST", "/api/rewrite", {answer({"Better ", "text"})});
        // Declared after the fixture and parent of the view, so the view is destroyed with it
        // while the services still exist.
        QWidget popover;
        auto *view = new ContentView(QStringLiteral("worse text"), autoReplace, autoAppend,
            QStringLiteral("org.example.Mail"), f.services(), &popover);
        // The owner closes its window when asked, as the shell does the popover.
        connect(view, &ContentView::closeRequested, &popover, &QWidget::close);
        popover.show();
        // The rewrite was not started by a call; showing the view is what sets it off.
        QTRY_VERIFY(view->hasStartedAutoRewrite());
        QTRY_COMPARE(f.pasteboard.string(), QStringLiteral("Better text"));
        QVERIFY(!popover.isVisible());
        QVERIFY(f.keys.keystrokes.isEmpty());
        // Nothing may be typed before 400 ms have passed on the manual clock: at 399 the list is
        // still empty. The next millisecond reaches the limit, and a further 30 leave room for
        // keys that follow the first.
        f.clock.advance(399);
        QVERIFY(f.keys.keystrokes.isEmpty());
        f.clock.advance(1);
        f.clock.advance(30);
        QStringList posted;
        // Writes each stroke in the notation of the data rows. A key other than V is written as
        // Right.
        for (const auto &k : f.keys.keystrokes)
            posted << ((k.chord.modifiers & KeySynthesizer::control) ? QStringLiteral("^") : QString())
                    + (k.chord.key == KeySynthesizer::Key::V ? QStringLiteral("V") : QStringLiteral("Right"));
        QCOMPARE(posted, keys);

        // Shown again: no second rewrite.
        popover.show();
        // Real time for a second rewrite to start, if the view wrongly began one. The backend must
        // still have seen a single request.
        QTest::qWait(50);
        QCOMPARE(f.backend.requests("/api/rewrite").size(), size_t(1));
    }

    void aFailedAutoRewritePastesNothing()
    {
        PopoverFixture f;
        QVERIFY(f.signIn());
        f.backend.script("POST", "/api/rewrite", {ScriptedResponse::json(400, R"({"error":"Too long"})")});
        ContentView view(QStringLiteral("text"), true, false, std::nullopt, f.services());
        view.show();
        QTRY_VERIFY(f.viewModel.errorMessage().has_value());
        QTRY_VERIFY(!f.viewModel.isLoading());
        // Well past the 400 ms after which a paste would be typed, so a keystroke that was merely
        // late would show up here.
        f.clock.advance(1000);
        QVERIFY(!f.pasteboard.string());
        QVERIFY(f.keys.keystrokes.isEmpty());
        // After an error the view stays open, so that the message can be read. Only a usable
        // result closes it.
        QVERIFY(view.isVisible());

        // Without an automatic mode the text only waits.
        ContentView idle(QStringLiteral("text"), false, false, std::nullopt, f.services());
        idle.show();
        QVERIFY(!idle.hasStartedAutoRewrite());
    }

    // Transcription-language browser

    void languageFilter_data()
    {
        // The codes are expected in the order of the result. A search looks at native names as
        // well as English ones, so deu finds Deutsch and magyar finds Hungarian, and ESP shows
        // that case does not matter.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("sl") << "sl" << QStringList {"sk", "sl"};
        QTest::newRow("deu (native name)") << "deu" << QStringList {"de"};
        QTest::newRow("ESP") << "ESP" << QStringList {"es"};
        QTest::newRow("magyar") << "magyar" << QStringList {"hu"};
        QTest::newRow("ru") << "ru" << QStringList {"ru"};
        QTest::newRow("x") << "x" << QStringList {};
        // A lone space is searched for as typed, and it matches nothing.
        QTest::newRow("a space is not trimmed") << " " << QStringList {};
    }

    // Checks the filter function by itself first, then the view with the same search text, so that
    // a failure tells which of the two is wrong.
    void languageFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        QStringList found;
        for (const LanguageInfo &l : filteredLanguages(search))
            found << l.code;
        QCOMPARE(found, codes);

        // The selection lives in the test. The view reads it through the first function and
        // changes it through the second, so it has no copy that could go stale.
        std::optional<QString> selected = QStringLiteral("sl");
        LanguageBrowserView view(
            [&] { return selected; }, [&](const std::optional<QString> &c) { selected = c; });
        view.setSearchText(search);
        QCOMPARE(view.showsEmptyState(), codes.isEmpty());
        // The view is not shown, so the button is asked whether it would be visible if the view
        // were.
        QCOMPARE(view.clearButton()->isVisibleTo(&view), !search.isEmpty());
        // Each row must be marked exactly when its code is the selected one. Searching for sl
        // leaves two rows, sk unmarked and sl marked; a search without results has no rows to
        // check.
        for (QPushButton *row : view.rows())
            QCOMPARE(
                row->property("selected").toBool(), row->property("code").toString() == QStringLiteral("sl"));
    }

    void languageGroups()
    {
        QStringList titles;
        QList<int> sizes;
        for (const LanguageGroup &g : groupedLanguages()) {
            titles << g.title;
            sizes << int(g.languages.size());
        }
        QCOMPARE(titles,
            (QStringList {
                "Western European", "Nordic", "Eastern European", "Baltic", "South Slavic", "Other"}));
        // The sizes add up to 25, the number of rows the view shows below without a search. A
        // language added to a group changes both numbers.
        QCOMPARE(sizes, (QList<int> {7, 3, 8, 3, 2, 2}));
        std::optional<QString> selected;
        int dismissed = 0;
        LanguageBrowserView view(
            [&] { return selected; }, [&](const std::optional<QString> &c) { selected = c; });
        connect(&view, &LanguageBrowserView::dismissed, [&] { ++dismissed; });
        QCOMPARE(view.rows().size(), 25);
        QCOMPARE(view.sectionTitles(), titles);
        for (QPushButton *row : view.rows())
            QVERIFY(!row->property("selected").toBool());
        // The second row is French. One click is enough: it stores the code through the setter and
        // dismisses the browser once, with no separate confirmation.
        view.rows().at(1)->click();
        QCOMPARE(selected, QStringLiteral("fr"));
        QCOMPARE(dismissed, 1);
    }

    // The popover reaches the settings window only through the opener the
    // shell hands it.
    void settingsButtonRunsTheOpener()
    {
        PopoverFixture f;
        int opened = 0;
        ContentView::Services services = f.services();
        // Set on the copy before the view is built from it; the fixture's own services() leaves
        // the opener empty.
        services.openSettings = [&] { ++opened; };
        ContentView view(QString(), false, false, std::nullopt, services);
        auto *button = view.findChild<SettingsButton *>();
        QVERIFY(button);
        button->click();
        QCOMPARE(opened, 1);
    }

    // A normal start shows nothing on stderr: the popover's traces are off
    // unless the logging rules turn them on.
    void tracesAreOffByDefault()
    {
        // The message handler is a plain function pointer, so the lambda cannot capture the list.
        // A static pointer can be reached without a capture.
        static QStringList *sink = nullptr;
        QStringList logged;
        sink = &logged;
        // Drops the rule from initTestCase(), so that the categories fall back to their defaults,
        // as in a normal start.
        QLoggingCategory::setFilterRules(QString());
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                // Messages from Qt or the platform may also come through here. Only the
                // application's own categories are collected.
                if (QByteArray(context.category).startsWith("tovella"))
                    sink->append(message);
            });
        {
            // The inner block ends the view and the fixture while the handler is still in place,
            // so lines printed during their destruction are counted as well.
            PopoverFixture f;
            LanguageManager languages(&f.defaults);
            RootView view(QStringLiteral("some text"), false, false, std::nullopt, AccountScreens::shared(),
                &languages, &f.auth, f.services());
            QVERIFY(f.signIn());
            f.backend.script("POST", "/api/rewrite", {answer({"Hello"}, 0)});
            awaitTask(f.viewModel.rewrite(QStringLiteral("hi"), TovellaAction::rewrite,
                QStringLiteral("m-default"), WritingTone::none, TargetLanguage::english, {}));
            QCOMPARE(f.viewModel.lastAfterText(), QStringLiteral("Hello"));
        }
        // The handler and the rules are put back before the comparison, because a failed
        // comparison leaves the function at once. Later tests expect the debug lines and need the
        // rule.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("tovella.popover*.debug=true"));
        QCOMPARE(logged, QStringList());
    }

    // Root view

    void rootViewTruthTable_data()
    {
        // The screen is kept as a number, which a test column can hold without the enum being
        // registered.
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<int>("screen");
        using S = RootView::Screen;
        // All eight combinations are listed. Without a signed-in user the other two flags do not
        // matter and the login screen is shown. With one, a running check comes before the
        // verified flag, so even a verified user sees the loading screen until the check is done.
        const struct
        {
            bool authenticated, checking, verified;
            S screen;
        } rows[] = {
            {false, false, false, S::login},
            {false, false, true, S::login},
            {false, true, false, S::login},
            {false, true, true, S::login},
            {true, false, false, S::verification},
            {true, false, true, S::main},
            {true, true, false, S::loading},
            {true, true, true, S::loading},
        };
        for (const auto &r : rows)
            QTest::addRow("auth=%d checking=%d verified=%d", r.authenticated, r.checking, r.verified)
                << r.authenticated << r.checking << r.verified << int(r.screen);
    }

    void rootViewTruthTable()
    {
        QFETCH(bool, authenticated);
        QFETCH(bool, checking);
        QFETCH(bool, verified);
        QTEST(int(RootView::screenFor(authenticated, checking, verified)), "screen");
    }

    void rootViewFollowsSignInAndLanguage()
    {
        PopoverFixture f;
        LanguageManager languages(&f.defaults);
        // The text has 80 characters, but the announced line has 50 of them: the trace cuts the
        // user's text short. Both lines are announced before the view is built, because they are
        // printed during construction.
        const QString eighty(80, QLatin1Char('x'));
        QTest::ignoreMessage(QtDebugMsg,
            qPrintable(QStringLiteral("DEBUG RootView: init called with initialText='%1', "
                                      "autoReplace=false, autoAppend=false")
                           .arg(QString(50, QLatin1Char('x')))));
        QTest::ignoreMessage(
            QtDebugMsg, "DEBUG RootView: body evaluated, isAuthenticated=false, isEmailVerified=false");
        RootView view(
            eighty, false, false, std::nullopt, AccountScreens::shared(), &languages, &f.auth, f.services());
        QCOMPARE(view.size(), QSize(480, 500));
        QCOMPARE(view.screen(), RootView::Screen::login);
        QVERIFY(qobject_cast<LoginView *>(view.currentScreen()));
        view.show();
        saveShot(&view, QStringLiteral("popover-login"));

        // Replaces the fixture's verified answer before anyone signs in, since signing in is what
        // leads to the question. Otherwise the view would go straight to the main screen.
        f.backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
        QVERIFY(f.signIn());
        QTRY_COMPARE(view.screen(), RootView::Screen::verification);
        QVERIFY(qobject_cast<VerificationView *>(view.currentScreen()));
        saveShot(&view, QStringLiteral("popover-verification"));

        languages.setSelectedLanguage(AppLanguage::german);
        QCOMPARE(view.locale().language(), QLocale::German);
        // The type was checked above, so a static cast is enough. The same pointer is used after
        // each change of language: the screen has to change its texts in place and must not be
        // replaced, or the user would lose what was typed.
        auto *verify = static_cast<VerificationView *>(view.currentScreen());
        QTRY_COMPARE(verify->sendButton()->text(), QStringLiteral("Bestätigungscode senden"));
        saveShot(&view, QStringLiteral("popover-verification-de"));
        languages.setSelectedLanguage(AppLanguage::english);
        QTRY_COMPARE(verify->sendButton()->text(), QStringLiteral("Send Verification Code"));

        // The stored flag and the backend's answer are both turned to verified before the check
        // runs, so that they agree whichever is consulted first.
        f.defaults.setBool(QString::fromLatin1(AuthService::emailVerifiedKey), true);
        f.backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":true})")});
        awaitTask(f.auth.checkEmailVerificationStatus());
        QTRY_COMPARE(view.screen(), RootView::Screen::main);
        auto *main = qobject_cast<ContentView *>(view.currentScreen());
        QVERIFY(main);
        // Handing a result back asks the popover, through the root, to close.
        QSignalSpy closing(&view, &RootView::closeRequested);
        // Called directly, without a rewrite before it. The request to close must travel from the
        // main view through the root exactly once.
        main->applyResult(ContentView::Keystrokes::replace);
        QCOMPARE(closing.size(), 1);
        f.viewModel.setErrorMessage(QStringLiteral("Server error: 502"));
        saveShot(&view, QStringLiteral("popover-main"));
        main->showLanguageBrowser();
        saveShot(&view, QStringLiteral("popover-language-browser"));

        // Signing out goes through the view model, and the root follows the auth service's state.
        // The main view may be gone after this, so the new screen is fetched again; it must start
        // on the choices and not on the email form.
        awaitTask(f.viewModel.signOut());
        QTRY_COMPARE(view.screen(), RootView::Screen::login);
        auto *login = qobject_cast<LoginView *>(view.currentScreen());
        QVERIFY(login && !login->showEmailAuth());
    }
};

QTEST_MAIN(TestPopover)
#include "tst_popover.moc"

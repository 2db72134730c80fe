// The two ways of joining a team, the pasted-token sheet and the window an
// invitation link opens, against a loopback backend whose answers can be
// slow: stale lookups, refusals, late answers to closed views, and how each
// state looks in English and German.

#include "TeamScreenFixture.h"
#include "teams/JoinTeamView.h"
#include "teams/TeamInviteView.h"
#include "teams/TeamJoining.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

// Lets the state travel in a QVariant, which addColumn and QFETCH in the windowStates table depend
// on.
Q_DECLARE_METATYPE(TeamInviteView::State)

namespace {

// Exactly as long as the shortest token worth looking up. Tests cut it to 19 characters to stay
// below the limit, so changing its length would change what they prove.
const QString token20 = QStringLiteral("abcdefghij0123456789");
// The markup in the team name shows whether labels treat outside text as plain text, and the
// capitals in the address show whether it is displayed as sent.
const std::string acme
    = R"({"teamName":"Acme <b>Labs</b>","inviterEmail":"owner@acme.io","invitedEmail":"Ann@Acme.io"})";

// The arguments are pasted into the JSON without escaping, so they must not contain quotes or
// backslashes.
std::string inviteInfo(const std::string &team, const std::string &invited = "ann@acme.io")
{
    return R"({"teamName":")" + team + R"(","inviterEmail":"owner@acme.io","invitedEmail":")" + invited
        + "\"}";
}

// With false this is still a complete, decodable record. It stands for a server that answers 200
// and yet did not add the user.
std::string joined(bool success)
{
    return std::string(R"({"success":)") + (success ? "true" : "false")
        + R"(,"teamId":"t1","teamName":"Acme","role":"member"})";
}

AuthUserPtr userWithEmail(const QString &email)
{
    auto user = std::make_shared<AuthUser>();
    user->uid = QStringLiteral("u1");
    user->email = email;
    return user;
}

} // namespace

class TestTeamJoining : public QObject, TeamScreenFixture
{
    Q_OBJECT

    std::vector<RecordedRequest> sent(const std::string &path) const { return m_server->requests(path); }

private Q_SLOTS:
    // The languages are set up once for the whole class, whereas init() and cleanup() run around
    // every test and every data row. Each row therefore starts its own backend, which is why the
    // tests can compare request counts with exact numbers.
    void initTestCase() { setUpLanguages(); }

    void init() { startBackend(); }

    void cleanup() { stopBackend(); }

    void tokenNormalisation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<bool>("lookedUp");
        const QString nineteen = token20.left(19);
        QTest::newRow("19 characters") << nineteen << nineteen << false;
        QTest::newRow("20 characters") << token20 << token20 << true;
        // Spaces, tabs and the no-break space are stripped from both ends before counting, so this
        // text drops back to 19 characters and is not looked up.
        QTest::newRow("19 inside spaces and tabs") << " \t" + nineteen + "\t \u00a0" << nineteen << false;
        // A space between other characters is kept and counted: 10 letters, the space and 9 more
        // make 20.
        QTest::newRow("inner space counts") << nineteen.left(10) + " " + nineteen.mid(10)
                                            << nineteen.left(10) + " " + nineteen.mid(10) << true;
        // A line break is not among the stripped characters. It stays in the token and counts as
        // the twentieth character.
        QTest::newRow("trailing line break stays") << nineteen + "\n" << nineteen + "\n" << true;
        // Nineteen letters and one family of four people: 20 characters, many more code units.
        QTest::newRow("graphemes, not code units") << nineteen
                + QString::fromUtf8(
                    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")
                                                   << nineteen
                + QString::fromUtf8(
                    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")
                                                   << true;
        // The e and its combining accent are two code units but one character, so 18 + 2 gives 20
        // units and only 19 characters. Counting with QString::size() would wrongly start a
        // lookup.
        QTest::newRow("decomposed accent is one character")
            << token20.left(18) + QString::fromUtf8("e\xCC\x81")
            << token20.left(18) + QString::fromUtf8("e\xCC\x81") << false;
    }

    void tokenNormalisation()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QFETCH(bool, lookedUp);
        QCOMPARE(TeamJoining::normalizedToken(text), normalized);
        // The length test is given the normalized token, as it does no trimming that this table
        // could show; the order of the two calls matters for padded input.
        QCOMPARE(TeamJoining::worthLookingUp(TeamJoining::normalizedToken(text)), lookedUp);
    }

    void emailMismatch_data()
    {
        QTest::addColumn<QString>("signedIn"); // "-" for nobody signed in
        QTest::addColumn<QString>("invited");
        QTest::addColumn<bool>("mismatch");
        QTest::newRow("same") << "ann@acme.io"
                              << "ann@acme.io" << false;
        QTest::newRow("letter case") << "Ann@ACME.io"
                                     << "ann@acme.io" << false;
        QTest::newRow("spaces and tabs") << " ann@acme.io\t"
                                         << "\tann@acme.io " << false;
        // The same é is written once as a single code point and once as e plus a combining accent.
        // The addresses match only if both are brought to one Unicode form before they are
        // compared.
        QTest::newRow("NFC and NFD") << QString::fromUtf8("jos\xC3\xA9@acme.io")
                                     << QString::fromUtf8("jose\xCC\x81@acme.io") << false;
        QTest::newRow("NFD upper case")
            << QString::fromUtf8("JOSE\xCC\x81@acme.io") << QString::fromUtf8("jos\xC3\xA9@acme.io") << false;
        // As with tokens, a line break at the end is significant, so the two addresses count as
        // different.
        QTest::newRow("line break is not trimmed") << "ann@acme.io\n"
                                                   << "ann@acme.io" << true;
        QTest::newRow("other address") << "bob@acme.io"
                                       << "ann@acme.io" << true;
        QTest::newRow("nobody signed in") << "-"
                                          << "ann@acme.io" << false;
        // An account without an address cannot be compared, so it gives no mismatch, just like
        // having no account at all.
        QTest::newRow("account without address") << ""
                                                 << "ann@acme.io" << false;
    }

    void emailMismatch()
    {
        QFETCH(QString, signedIn);
        QFETCH(QString, invited);
        QFETCH(bool, mismatch);
        // The dash becomes a null user, which keeps it apart from the empty string, a signed-in
        // user whose address is empty.
        const AuthUserPtr user = signedIn == u"-" ? nullptr : userWithEmail(signedIn);
        InviteInfo invite;
        invite.invitedEmail = invited;
        QCOMPARE(TeamJoining::emailMismatch(invite, user), mismatch);
        // Without an invitation there is nothing to compare with, so the answer is false whoever
        // is signed in, including nobody.
        QVERIFY(!TeamJoining::emailMismatch(std::nullopt, user));
    }

    // The sheet.

    void sheetLooksUpFromTwentyCharacters()
    {
        m_server->script("GET", "/team/invite/info", {ScriptedResponse::json(200, inviteInfo("Acme"))});
        JoinTeamView sheet({}, {}, m_languages.get(), m_teams.get());
        auto *field = child<QLineEdit>(&sheet, "tokenField");
        field->setText(token20.left(19));
        // Nothing can be waited for when no request is expected, so the test gives a wrongly sent
        // one 50 ms to reach the server.
        QTest::qWait(50);
        QVERIFY(sent("/team/invite/info").empty());

        // The padding must be gone before the request is built: the target checked below holds the
        // bare 20 characters.
        field->setText(QStringLiteral("  ") + token20 + QStringLiteral("\t"));
        QTRY_VERIFY(sheet.teamInfo());
        QCOMPARE(sheet.teamInfo()->teamName, QStringLiteral("Acme"));
        QCOMPARE(child<QLabel>(&sheet, "teamLine")->text(), QStringLiteral("Team: Acme"));
        QCOMPARE(child<QLabel>(&sheet, "inviterLine")->text(), QStringLiteral("Invited by: owner@acme.io"));
        const auto lookups = sent("/team/invite/info");
        QCOMPARE(lookups.size(), size_t(1));
        QCOMPARE(lookups.front().target, "/team/invite/info?token=" + token20.toStdString());
        // The lookup is sent without credentials, unlike the join, which carries a bearer token.
        QVERIFY(!lookups.front().hasHeader("Authorization"));

        // The next edit hides the invitation at once.
        field->setText(token20.left(5));
        // Checked without returning to the event loop, so the field's change handler itself has to
        // drop the invitation rather than a later lookup.
        QVERIFY(!sheet.teamInfo());
    }

    void sheetDropsStaleLookups()
    {
        // The first lookup answers last.
        m_server->script("GET", "/team/invite/info",
            {slow(ScriptedResponse::json(200, inviteInfo("Old")), 600),
                ScriptedResponse::json(200, inviteInfo("New"))});
        JoinTeamView sheet({}, {}, m_languages.get(), m_teams.get());
        auto *field = child<QLineEdit>(&sheet, "tokenField");
        field->setText(token20);
        // The second edit waits until the first request has reached the server. The scripted
        // answers are handed out in order, so this ties the slow "Old" to the first token and
        // "New" to the second.
        QTRY_COMPARE(sent("/team/invite/info").size(), size_t(1));
        field->setText(token20 + QStringLiteral("X"));
        QTRY_VERIFY(sheet.teamInfo());
        QCOMPARE(sheet.teamInfo()->teamName, QStringLiteral("New"));
        // Two completed answers mean that the late "Old" has left the server as well. The short
        // wait after it lets the client process that answer before the name is checked again.
        QTRY_COMPARE(m_server->completedAnswers(), 2);
        QTest::qWait(50);
        QCOMPARE(sheet.teamInfo()->teamName, QStringLiteral("New"));
    }

    void sheetLookupFailuresAreSilent()
    {
        m_server->script("GET", "/team/invite/info", {ScriptedResponse::json(410, "")});
        JoinTeamView sheet({}, {}, m_languages.get(), m_teams.get());
        child<QLineEdit>(&sheet, "tokenField")->setText(token20);
        // The answer has to be out before the checks, since both values are also empty while the
        // lookup is still running. The sheet shows no error because the user may still be typing.
        QTRY_COMPARE(m_server->completedAnswers(), 1);
        QTest::qWait(50);
        QVERIFY(!sheet.teamInfo());
        QVERIFY(!sheet.errorMessage());
    }

    void sheetJoins_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("joins");
        QTest::addColumn<QString>("message");
        QTest::newRow("joined") << 200 << QString::fromStdString(joined(true)) << true << "";
        QTest::newRow("answered, not joined") << 200 << QString::fromStdString(joined(false)) << false
                                              << "Failed to join team. Please try again.";
        QTest::newRow("refused with a text")
            << 403 << R"({"error":"Invite expired"})" << false << "Invite expired";
        QTest::newRow("refused without") << 400 << "" << false << "Server error: 400";
        // The %1 marks a message whose ending is the decoder's own text. For this row sheetJoins()
        // compares just the part before it.
        QTest::newRow("answer that does not decode")
            << 200 << R"({"success":true})" << false << "Failed to join team: %1";
    }

    void sheetJoins()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, joins);
        QFETCH(QString, message);

        m_server->script("POST", "/team/join", {ScriptedResponse::json(status, body.toStdString())});
        int joinedCalls = 0;
        int cancelCalls = 0;
        JoinTeamView sheet([&] { ++joinedCalls; }, [&] { ++cancelCalls; }, m_languages.get(), m_teams.get());
        auto *field = child<QLineEdit>(&sheet, "tokenField");
        auto *join = child<QAbstractButton>(&sheet, "joinButton");
        QVERIFY(!join->isEnabled());
        // At 11 characters the trimmed token is too short for a lookup, yet joining is possible.
        // The Join button depends on the field having text, not on a found invitation.
        field->setText(QStringLiteral(" short token\t"));
        QVERIFY(join->isEnabled());
        join->click();
        // Loading starts inside click(), before the event loop runs again, and disables the
        // button. A second click therefore cannot send a second join.
        QVERIFY(sheet.isLoading());
        QVERIFY(!join->isEnabled());
        QTRY_VERIFY(!sheet.isLoading());

        const auto joins_ = sent("/team/join");
        QCOMPARE(joins_.size(), size_t(1));
        // The outer space and tab are removed from the token that is sent, while the inner space
        // is kept.
        QCOMPARE(joins_.front().body, std::string(R"({"token":"short token"})"));
        QCOMPARE(joinedCalls, joins ? 1 : 0);
        // Neither a success nor a failure runs the cancel callback; a successful join reports
        // through the other callback alone.
        QCOMPARE(cancelCalls, 0);
        if (joins) {
            QVERIFY(!sheet.errorMessage());
            return;
        }
        QVERIFY(sheet.errorMessage());
        if (message.contains(u"%1"))
            QVERIFY2(sheet.errorMessage()->startsWith(QStringLiteral("Failed to join team: ")),
                qPrintable(*sheet.errorMessage()));
        else
            QCOMPARE(*sheet.errorMessage(), message);
        // Trimming applies to the request and not to the field, so after a failure the user finds
        // the text as it was typed.
        QCOMPARE(field->text(), QStringLiteral(" short token\t"));
        // Typing clears the failure at once.
        field->setText(QStringLiteral(" short token"));
        QVERIFY(!sheet.errorMessage());
    }

    void sheetSendsNothingForBlankOrReturn()
    {
        // A successful join is scripted so that a request sent by mistake would also show up in
        // joinedCalls.
        m_server->script("POST", "/team/join", {ScriptedResponse::json(200, joined(true))});
        int joinedCalls = 0;
        JoinTeamView sheet([&] { ++joinedCalls; }, {}, m_languages.get(), m_teams.get());
        sheet.show();
        auto *field = child<QLineEdit>(&sheet, "tokenField");
        auto *join = child<QAbstractButton>(&sheet, "joinButton");
        field->setText(QStringLiteral(" \t "));
        // The button looks at the raw text, and three blanks count as text. The click then finds
        // an empty token after trimming and returns without loading or sending.
        QVERIFY(join->isEnabled());
        join->click();
        QVERIFY(!sheet.isLoading());

        field->setText(QStringLiteral("tok"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::qWait(100);
        // Asked without a path, so this covers lookups as well as joins. Return in the field must
        // not act as a click on Join.
        QVERIFY(m_server->requests().empty());
        QCOMPARE(joinedCalls, 0);
    }

    void joinOutlivesCancel()
    {
        m_server->script("POST", "/team/join", {slow(ScriptedResponse::json(200, joined(true)), 300)});
        int joinedCalls = 0;
        // Allocated on the heap because the cancel button deletes it through deleteLater, as a
        // host closing the sheet might; a local would be destroyed twice.
        auto *sheet = new JoinTeamView([&] { ++joinedCalls; }, {}, m_languages.get(), m_teams.get());
        QPointer<JoinTeamView> guard(sheet);
        connect(child<QAbstractButton>(sheet, "cancelButton"), &QAbstractButton::clicked, sheet,
            &QObject::deleteLater);
        child<QLineEdit>(sheet, "tokenField")->setText(QStringLiteral("tok"));
        child<QAbstractButton>(sheet, "joinButton")->click();
        // Cancel stays usable while the join is under way, unlike the Join button.
        QVERIFY(child<QAbstractButton>(sheet, "cancelButton")->isEnabled());
        child<QAbstractButton>(sheet, "cancelButton")->click();
        // The deletion happens in the event loop that this wait runs, normally well before the
        // answer's 300 ms are over. The joined callback still fires afterwards, so whatever it
        // captures must outlive the sheet.
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(joinedCalls, 1);
    }

    // The invitation window.

    void windowStates_data()
    {
        QTest::addColumn<int>("lookupStatus");
        QTest::addColumn<QString>("lookupBody");
        // A join status of 0 marks a row that ends with the lookup: windowStates() then scripts no
        // join and clicks nothing.
        QTest::addColumn<int>("joinStatus");
        QTest::addColumn<QString>("joinBody");
        QTest::addColumn<TeamInviteView::State>("final");
        QTest::addColumn<QString>("text");

        const QString info = QString::fromStdString(inviteInfo("Acme"));
        QTest::newRow("lookup refused") << 404 << R"({"error":"Invite not found"})" << 0 << ""
                                        << TeamInviteView::State::failed << "Invite not found";
        // A refusal without a text and a 200 that cannot be decoded lead to two different
        // messages; this one belongs to the refusal.
        QTest::newRow("lookup gone, empty")
            << 410 << "" << 0 << "" << TeamInviteView::State::failed << "Invalid or expired invite";
        QTest::newRow("lookup does not decode")
            << 200 << "{}" << 0 << "" << TeamInviteView::State::failed << "Invalid or expired invite link";
        QTest::newRow("joined") << 200 << info << 200 << QString::fromStdString(joined(true))
                                << TeamInviteView::State::joined << "You've joined Acme";
        // An unsuccessful answer and one that does not decode share the same text in the window.
        // The sheet differs here: it appends the decoder's reason in the second case.
        QTest::newRow("answered, not joined")
            << 200 << info << 200 << QString::fromStdString(joined(false)) << TeamInviteView::State::failed
            << "Failed to join team. Please try again.";
        QTest::newRow("join refused") << 200 << info << 409 << R"({"error":"Team is full"})"
                                      << TeamInviteView::State::failed << "Team is full";
        QTest::newRow("join does not decode") << 200 << info << 200 << "[]" << TeamInviteView::State::failed
                                              << "Failed to join team. Please try again.";
    }

    void windowStates()
    {
        QFETCH(int, lookupStatus);
        QFETCH(QString, lookupBody);
        QFETCH(int, joinStatus);
        QFETCH(QString, joinBody);
        QFETCH(TeamInviteView::State, final);
        QFETCH(QString, text);

        m_server->script("GET", "/team/invite/info",
            {slow(ScriptedResponse::json(lookupStatus, lookupBody.toStdString()), 100)});
        if (joinStatus)
            m_server->script("POST", "/team/join",
                {slow(ScriptedResponse::json(joinStatus, joinBody.toStdString()), 100)});
        int dismissed = 0;
        // The blanks, the + and the & in the token would each be changed by trimming or by a
        // missing escape. The signed-in address differs from the invited one in case and by a
        // trailing space, which must not count as a mismatch.
        TeamInviteView view(
            QStringLiteral(" a+b&c "), [&] { ++dismissed; }, m_languages.get(), m_teams.get(),
            [] { return userWithEmail(QStringLiteral("ANN@acme.io ")); });
        view.show();
        QCOMPARE(view.state(), TeamInviteView::State::loading);
        if (joinStatus) {
            QTRY_COMPARE(view.state(), TeamInviteView::State::invitation);
            QVERIFY(!view.emailMismatch());
            QVERIFY(!child<QWidget>(&view, "mismatchWarning")->isVisibleTo(&view));
            child<QAbstractButton>(&view, "joinButton")->click();
            // Joining is a flag beside the state: the view remains on the invitation page until
            // the answer arrives, with its button disabled.
            QVERIFY(view.isJoining());
            QVERIFY(!child<QAbstractButton>(&view, "joinButton")->isEnabled());
            QCOMPARE(view.state(), TeamInviteView::State::invitation);
        }
        QTRY_COMPARE(view.state(), final);
        // The flag has to be cleared on failure as well as on success.
        QVERIFY(!view.isJoining());
        // The page the state names is the one on screen, with its text.
        auto *shown
            = child<QLabel>(&view, final == TeamInviteView::State::failed ? "failureText" : "joinedText");
        // isVisible() is true only if all parents are shown too, so this proves that the label's
        // page is the current one.
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->text(), text);

        // The token travels exactly as the link carried it.
        QCOMPARE(
            sent("/team/invite/info").front().target, std::string("/team/invite/info?token=%20a%2Bb%26c%20"));
        if (joinStatus)
            QCOMPARE(sent("/team/join").front().body, std::string(R"({"token":" a+b&c "})"));
        // Reaching a final state does not close the window by itself. Dismissing is left to the
        // user's click.
        QCOMPARE(dismissed, 0);
    }

    void windowWarnsOfAnotherAccount()
    {
        m_server->script("GET", "/team/invite/info", {ScriptedResponse::json(200, acme)});
        TeamInviteView view(QStringLiteral("t"), {}, m_languages.get(), m_teams.get(),
            [] { return userWithEmail(QStringLiteral("Bob@Acme.io")); });
        view.show();
        QTRY_COMPARE(view.state(), TeamInviteView::State::invitation);
        QVERIFY(view.emailMismatch());
        QVERIFY(child<QWidget>(&view, "mismatchWarning")->isVisibleTo(&view));
        // The mismatch blocks joining in the window itself, so no join request can come from this
        // button.
        QVERIFY(!child<QAbstractButton>(&view, "joinButton")->isEnabled());
        // The signed-in address as stored; outside text stays text.
        auto *teamName = child<QLabel>(&view, "teamName");
        QCOMPARE(teamName->text(), QStringLiteral("Acme <b>Labs</b>"));
        QCOMPARE(teamName->textFormat(), Qt::PlainText);
        bool found = false;
        // The sentence is searched for among all labels by its full text, which also checks that
        // both addresses were filled in, in the right places.
        for (QLabel *label : view.findChildren<QLabel *>()) {
            if (label->text() == u"You're signed in as Bob@Acme.io. Sign in with Ann@Acme.io to join.")
                found = true;
        }
        QVERIFY(found);
    }

    void lateAnswersTouchNoClosedWindow()
    {
        m_server->script("GET", "/team/invite/info", {slow(ScriptedResponse::json(200, acme), 300)});
        int asked = 0;
        auto *view = new TeamInviteView(QStringLiteral("t"), {}, m_languages.get(), m_teams.get(), [&] {
            ++asked;
            return userWithEmail(QStringLiteral("ann@acme.io"));
        });
        view->show();
        // The request must have reached the server before the view is deleted, so that an answer
        // is really on its way to a window that is gone.
        QTRY_COMPARE(sent("/team/invite/info").size(), size_t(1));
        delete view;
        // Taken after the deletion, because the view may have asked for the user while it was
        // alive. Only calls from here on would come from the late answer.
        const int askedBefore = asked;
        // Once the client has the answer, the closed window shows nothing:
        // it never asks who is signed in to compare the invitation with.
        QTRY_VERIFY(answered("/team/invite/info"));
        QCOMPARE(asked, askedBefore);
    }

    void everyControlDismisses()
    {
        m_server->script("GET", "/team/invite/info", {ScriptedResponse::json(200, acme)});
        int dismissed = 0;
        TeamInviteView view(
            QStringLiteral("t"), [&] { ++dismissed; }, m_languages.get(), m_teams.get(),
            [] { return AuthUserPtr(); });
        view.show();
        // Close works while the lookup is still running. It merely runs the callback, and since
        // this one just counts, the same view goes on to show the invitation and can be declined.
        child<QAbstractButton>(&view, "closeButton")->click();
        QCOMPARE(dismissed, 1);
        QTRY_COMPARE(view.state(), TeamInviteView::State::invitation);
        child<QAbstractButton>(&view, "declineButton")->click();
        QCOMPARE(dismissed, 2);
        QVERIFY(sent("/team/join").empty());
    }

    // How each screen looks, in English and in German.

    void screenshots_data() { addLanguageRows({AppLanguage::english, AppLanguage::german}); }

    void screenshots()
    {
        // The language is switched before any view is created, and the returned suffix keeps the
        // English and German pictures under separate names.
        const QString suffix = switchToRowLanguage();

        m_server->script("GET", "/team/invite/info",
            {ScriptedResponse::json(200, inviteInfo("Acme Labs")),
                slow(ScriptedResponse::json(200, acme), 5000)});
        m_server->script(
            "POST", "/team/join", {ScriptedResponse::json(400, R"({"error":"Invite already used"})")});

        JoinTeamView sheet({}, {}, m_languages.get(), m_teams.get());
        sheet.show();
        shot(&sheet, "join-team-empty-" + suffix);
        child<QLineEdit>(&sheet, "tokenField")->setText(token20);
        QTRY_VERIFY(sheet.teamInfo());
        child<QAbstractButton>(&sheet, "joinButton")->click();
        QTRY_VERIFY(sheet.errorMessage());
        shot(&sheet, "join-team-failed-" + suffix);

        m_server->script("GET", "/team/invite/info", {ScriptedResponse::json(200, acme)});
        // The 400 ms delay leaves time to picture the joining page before the joined page replaces
        // it.
        m_server->script("POST", "/team/join", {slow(ScriptedResponse::json(200, joined(true)), 400)});
        TeamInviteView invitation(QStringLiteral("t"), {}, m_languages.get(), m_teams.get(),
            [] { return userWithEmail(QStringLiteral("bob@acme.io")); });
        invitation.show();
        shot(&invitation, "team-invite-loading-" + suffix);
        QTRY_COMPARE(invitation.state(), TeamInviteView::State::invitation);
        shot(&invitation, "team-invite-mismatch-" + suffix);

        TeamInviteView matching(QStringLiteral("t"), {}, m_languages.get(), m_teams.get(),
            [] { return userWithEmail(QStringLiteral("ann@acme.io")); });
        matching.show();
        QTRY_COMPARE(matching.state(), TeamInviteView::State::invitation);
        shot(&matching, "team-invite-invitation-" + suffix);
        child<QAbstractButton>(&matching, "joinButton")->click();
        shot(&matching, "team-invite-joining-" + suffix);
        // The picture must wait for the state, or it would show the joining page a second time.
        QTRY_COMPARE(matching.state(), TeamInviteView::State::joined);
        shot(&matching, "team-invite-joined-" + suffix);

        m_server->script("GET", "/team/invite/info", {ScriptedResponse::json(410, "")});
        TeamInviteView failed(
            QStringLiteral("t"), {}, m_languages.get(), m_teams.get(), [] { return AuthUserPtr(); });
        failed.show();
        QTRY_COMPARE(failed.state(), TeamInviteView::State::failed);
        shot(&failed, "team-invite-failed-" + suffix);
    }
};

// The views are widgets and need a full QApplication, which this macro creates.
QTEST_MAIN(TestTeamJoining)
#include "tst_teamjoining.moc"

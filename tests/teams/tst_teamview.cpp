// The team management screen against a loopback backend whose answers can be
// slow: the load order, each failure's state, renaming, removing members,
// changing roles, inviting and revoking, late answers to a closed screen, the
// rules on their own, and how every state looks in English and German.

#include "FakePasteboard.h"
#include "TeamScreenFixture.h"
#include "model/RawEnum.h"
#include "model/UnicodeText.h"
#include "teams/TeamView.h"
#include "teams/TeamViewState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace tovella;
using namespace tovella::test;

// The test tables store each cell by its meta type, so both enums used as columns are declared
// here. The macro has to stand at global scope, before the first addColumn or QFETCH that names
// the type.
Q_DECLARE_METATYPE(TeamViewState::MemberMenu)
Q_DECLARE_METATYPE(TeamViewState::Content)

namespace {

using Content = TeamViewState::Content;

// Builds the body of a GET on /team. The defaults leave one seat free (3 used + 1 pending of 5),
// so inviting is possible unless a test says otherwise. The name goes into the JSON unescaped, so
// a quote or backslash in it would break the body. Its markup shows up any label that renders rich
// text.
std::string team(const std::string &role, int seats = 5, int used = 3, int pending = 1,
    const std::string &name = "Acme <b>Labs</b>")
{
    return R"({"id":"t1","name":")" + name + R"(","seats":)" + std::to_string(seats) + R"(,"usedSeats":)"
        + std::to_string(used) + R"(,"pendingInvites":)" + std::to_string(pending) + R"(,"role":")" + role
        + "\"}";
}

// The gaps are deliberate inputs: olga has no display name, and max has no monthlyRequests at all,
// which differs from ada's 0. Tests reach members by position (0 = u1, 1 = u2, 2 = u3), so a
// change of order here breaks them.
const std::string members
    = R"({"members":[{"userId":"u1","email":"olga@acme.io","displayName":"","role":"owner","monthlyRequests":12},{"userId":"u2","email":"ada@acme.io","displayName":"Ada Admin","role":"admin","monthlyRequests":0},{"userId":"u3","email":"max@acme.io","displayName":"Max <i>Member</i>","role":"member"}]})";

// Three invitations arrive but two are pending. i1 has a link and a readable expiry, i2 is
// accepted and gets no row, i3 has no link and an expiry that is not a date. Hence 3 in the state,
// 2 rows, 2 revoke buttons and 1 copy button in the tests.
const std::string invites
    = R"({"invites":[{"id":"i1","email":"new@acme.io","status":"pending","inviteLink":"https://acme.io/join?t=1&x=2","expiresAt":"2030-01-04T12:00:00.250Z"},{"id":"i2","email":"old@acme.io","status":"accepted"},{"id":"i3","email":"late@acme.io","status":"pending","expiresAt":"soon"}]})";

ScriptedResponse ok(const std::string &body = "{}")
{
    return ScriptedResponse::json(200, body);
}

// An answer that breaks off before its announced length: a transport failure.
ScriptedResponse cutShort()
{
    // The status still reads 200, so a test that uses this answer shows that the failure is taken
    // from the broken transfer and not from an error status.
    ScriptedResponse answer = ScriptedResponse::json(200, "{}");
    answer.pieces = {{"{"}};
    answer.drop = ScriptedResponse::Drop::ShortLength;
    return answer;
}

// Texts come in the order of the child tree, so the expected lists follow the rows from top to
// bottom. isVisibleTo asks whether a label would show if the view did, which leaves out labels
// hidden on purpose without depending on the window being on screen.
QStringList labelTexts(QWidget *view, const QString &name)
{
    QStringList texts;
    for (QLabel *label : view->findChildren<QLabel *>(name)) {
        if (label->isVisibleTo(view))
            texts << label->text();
    }
    return texts;
}

// The member row of a user and its menu's actions.
QWidget *memberRow(QWidget *view, const QString &userId)
{
    // Rows share one object name and are told apart by their dynamic userId property. A user
    // without a row gives nullptr.
    for (QWidget *row : view->findChildren<QWidget *>(QStringLiteral("memberRow"))) {
        if (row->property("userId").toString() == userId)
            return row;
    }
    return nullptr;
}

// Returns nullptr when the row, its menu button or the action is absent, so a test can state that
// a choice is not offered with a plain negation. A button that is found must already carry its
// menu, since the search goes straight into it.
QAction *menuAction(QWidget *view, const QString &userId, const QString &name)
{
    QWidget *row = memberRow(view, userId);
    if (!row)
        return nullptr;
    auto *button = row->findChild<QToolButton *>(QStringLiteral("memberMenu"));
    return button ? button->menu()->findChild<QAction *>(name) : nullptr;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with init and cleanup around each
// test and each data row; a slot ending in _data fills the table for the test of the same name.
// The fixture supplies the server, the languages and the team service. QObject has to stay the
// first base, because moc requires it.
class TestTeamView : public QObject, TeamScreenFixture
{
    Q_OBJECT

    FakePasteboard m_pasteboard;
    // Counts the view's calls to its dismiss callback. The callback does nothing else here, so a
    // view stays alive after its close button is clicked.
    int m_dismissed = 0;

    std::vector<RecordedRequest> sent(const std::string &path) const { return m_server->requests(path); }
    // Renaming is a PUT to the same path as loading, so the PUTs are taken off. After a load, a
    // rename and the reload, /team has 3 requests of which 1 is a PUT, which makes 2 loads.
    size_t loads() const { return sent("/team").size() - putsTo("/team"); }
    size_t putsTo(const std::string &path) const
    {
        size_t count = 0;
        for (const RecordedRequest &r : sent(path))
            count += r.method == "PUT";
        return count;
    }

    // The service, languages and pasteboard go in as plain pointers and stay with the test object.
    // The caller holds the view in a local, so it is destroyed at the end of the slot, before
    // cleanup stops the backend.
    std::unique_ptr<TeamView> makeView()
    {
        auto view = std::make_unique<TeamView>(
            [this] { ++m_dismissed; }, m_languages.get(), &m_pasteboard, m_teams.get());
        view->show();
        return view;
    }

    // Scripts a complete load; an empty teamBody stands for the default team with the given role.
    // Tests count on two things here: scripting the same path again replaces the answer, and one
    // scripted answer serves repeated loads. A single path is therefore overridden after this
    // call, not before it.
    void scriptTeam(const std::string &role, const std::string &teamBody = {})
    {
        m_server->script("GET", "/team", {ok(teamBody.empty() ? team(role) : teamBody)});
        m_server->script("GET", "/team/members", {ok(members)});
        // Scripted for plain members too, although their screen must not ask for it. A stray
        // request would then be answered and show up in the count.
        m_server->script("GET", "/team/invites", {ok(invites)});
    }

private Q_SLOTS:
    void initTestCase() { setUpLanguages(); }

    // Runs before each data row as well as each test, so request counts start from zero and no
    // script carries over from the row before.
    void init()
    {
        startBackend();
        m_dismissed = 0;
    }

    void cleanup() { stopBackend(); }

    // The rules on their own.

    void menuMatrix_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("row");
        QTest::addColumn<TeamViewState::MemberMenu>("menu");
        using M = TeamViewState::MemberMenu;
        QTest::newRow("owner / own row") << "owner"
                                         << "owner" << M::none;
        QTest::newRow("owner / admin") << "owner"
                                       << "admin" << M::owner;
        QTest::newRow("owner / member") << "owner"
                                        << "member" << M::owner;
        // An unknown role is treated differently by the two viewers. The owner's menu is withheld
        // only from a row whose role is exactly "owner", so a guest gets it. The administrator's
        // menu is given only to a row that is exactly "member", so a guest gets none.
        QTest::newRow("owner / unknown role") << "owner"
                                              << "guest" << M::owner;
        // Roles are compared with their case. "Owner" with a capital is just another unknown role,
        // and the owner may manage that row.
        QTest::newRow("owner / Owner is not owner") << "owner"
                                                    << "Owner" << M::owner;
        QTest::newRow("admin / owner") << "admin"
                                       << "owner" << M::none;
        QTest::newRow("admin / admin") << "admin"
                                       << "admin" << M::none;
        QTest::newRow("admin / member") << "admin"
                                        << "member" << M::admin;
        QTest::newRow("admin / unknown role") << "admin"
                                              << "guest" << M::none;
        QTest::newRow("member / member") << "member"
                                         << "member" << M::none;
        QTest::newRow("Admin is not admin") << "Admin"
                                            << "member" << M::none;
    }

    void menuMatrix()
    {
        QFETCH(QString, viewer);
        QFETCH(QString, row);
        QFETCH(TeamViewState::MemberMenu, menu);
        QCOMPARE(TeamViewState::menuFor(viewer, row), menu);
    }

    void seatRule_data()
    {
        QTest::addColumn<int>("seats");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("allowed");
        // Pending invitations hold seats. Inviting needs used + pending to be below seats: 3 + 2 =
        // 5 is not below 5, while 3 + 1 = 4 in the next row is. With no seats at all, 0 is not
        // below 0.
        QTest::newRow("full with pending") << 5 << 3 << 2 << false;
        QTest::newRow("one seat left") << 5 << 3 << 1 << true;
        QTest::newRow("over") << 5 << 6 << 0 << false;
        QTest::newRow("no seats") << 0 << 0 << 0 << false;
    }

    void seatRule()
    {
        QFETCH(int, seats);
        QFETCH(int, used);
        QFETCH(int, pending);
        QFETCH(bool, allowed);
        TeamInfo info;
        info.seats = seats;
        info.usedSeats = used;
        info.pendingInvites = pending;
        QCOMPARE(TeamViewState::inviteAllowed(info), allowed);
    }

    void pendingFilterAndCapitals()
    {
        QList<TeamInvite> list;
        // Each id is the position in this list, because it is taken from the size before the
        // append. Only entries 0 and 5 are exactly "pending"; the capital and the trailing blank
        // must not match. The result keeps both equal entries, in their order.
        for (const char *status : {"pending", "accepted", "Pending", "pending ", "expired", "pending"}) {
            TeamInvite invite;
            invite.id = QString::number(list.size());
            invite.status = QLatin1String(status);
            list << invite;
        }
        const QList<TeamInvite> pending = TeamViewState::pendingOf(list);
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending.at(0).id, QStringLiteral("0"));
        QCOMPARE(pending.at(1).id, QStringLiteral("5"));

        // Role badges (and the panel's language names) capitalise word by word.
        QCOMPARE(unicode::capitalizedWords(u"owner"), QStringLiteral("Owner"));
        // The rest of each word is lowered, not merely left alone.
        QCOMPARE(unicode::capitalizedWords(u"ADMIN"), QStringLiteral("Admin"));
        // The gap between words comes through unchanged, so two blanks stay two blanks. The next
        // case shows the same for a tab, which also starts a new word.
        QCOMPARE(unicode::capitalizedWords(u"billing  manager"), QStringLiteral("Billing  Manager"));
        QCOMPARE(
            unicode::capitalizedWords(u"brazilian\tportuguese"), QStringLiteral("Brazilian\tPortuguese"));
        // A hyphen does not start a new word, so the second half stays small.
        QCOMPARE(unicode::capitalizedWords(u"co-owner"), QStringLiteral("Co-owner"));
        QCOMPARE(unicode::capitalizedWords(u"élu"), QStringLiteral("Élu"));
        // A letter outside the basic plane: U+10428 upper-cased is U+10400.
        QCOMPARE(unicode::capitalizedWords(QString::fromUcs4(U"\U00010428\U00010428")),
            QString::fromUcs4(U"\U00010400\U00010428"));
    }

    void expiryText_data()
    {
        QTest::addColumn<QString>("expiresAt");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Now is 2030-01-01T12:00:00Z.
        QTest::newRow("fractions, days") << "2030-01-04T12:00:00.250Z"
                                         << "en_US"
                                         << "in 3 days";
        // Five and a half hours ahead reads as 5: the remainder is cut off, not rounded up. The
        // minutes row below does the same with 7 minutes and 10 seconds.
        QTest::newRow("no fractions, hours") << "2030-01-01T17:30:00Z"
                                             << "en_US"
                                             << "in 5 hr.";
        // 18:30 at +01:00 is 17:30 UTC, the same moment as in the row above, so the text must be
        // the same too.
        QTest::newRow("offset counts") << "2030-01-01T18:30:00+01:00"
                                       << "en_US"
                                       << "in 5 hr.";
        QTest::newRow("weeks") << "2030-01-15T12:00:00Z"
                               << "en_US"
                               << "in 2 wk.";
        // From 1 January to 2 March 2030 is 31 + 28 + 1 = 60 days, which is also two calendar
        // months and one day.
        QTest::newRow("months") << "2030-03-02T12:00:00Z"
                                << "en_US"
                                << "in 2 mo.";
        // 11:00 on the day before is 25 hours back, so the unit is already days and the spare hour
        // is dropped.
        QTest::newRow("past") << "2029-12-31T11:00:00Z"
                              << "en_US"
                              << "1 day ago";
        QTest::newRow("minutes") << "2030-01-01T12:07:10Z"
                                 << "en_US"
                                 << "in 7 min.";
        QTest::newRow("German") << "2030-01-04T12:00:00Z"
                                << "de_DE"
                                << "in 3 Tagen";
        // Without a zone the text does not name one moment, so it comes back as it was instead of
        // being read in some assumed zone. The remaining rows follow the same rule: what does not
        // parse strictly is shown unchanged.
        QTest::newRow("no zone") << "2030-01-04T12:00:00"
                                 << "en_US"
                                 << "2030-01-04T12:00:00";
        QTest::newRow("date only") << "2030-01-04"
                                   << "en_US"
                                   << "2030-01-04";
        QTest::newRow("offset without colon") << "2030-01-04T12:00:00+0100"
                                              << "en_US"
                                              << "2030-01-04T12:00:00+0100";
        // A day that does not exist is not rolled over into March; the input is returned.
        QTest::newRow("no such day") << "2030-02-30T12:00:00Z"
                                     << "en_US"
                                     << "2030-02-30T12:00:00Z";
        QTest::newRow("words") << "soon"
                               << "en_US"
                               << "soon";
    }

    void expiryText()
    {
        QFETCH(QString, expiresAt);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The clock is an argument of the rule, so a fixed UTC time makes the results independent
        // of the day and the zone the test runs in.
        const QDateTime now(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC);
        // Locale data may put a no-break space (U+00A0) between number and unit. It is turned into
        // a plain one so that the table can be written with ordinary blanks.
        QCOMPARE(
            TeamViewState::expiryText(expiresAt, now, QLocale(locale)).replace(QChar(0x00a0), u' '), text);
    }

    // Loading.

    void loadsTeamMembersThenInvitesInTurn()
    {
        // The delays open a window for each step. At 150 ms the team's 1000 ms are still running,
        // so a request for members sent in parallel would be counted. The 400 ms on the
        // invitations leave time to see the team on screen while their list is still empty.
        m_server->script("GET", "/team", {slow(ok(team("owner")), 1000)});
        m_server->script("GET", "/team/members", {slow(ok(members), 100)});
        m_server->script("GET", "/team/invites", {slow(ok(invites), 400)});
        auto view = makeView();
        TeamViewState *state = view->state();
        QCOMPARE(state->content(), Content::loading);
        QTest::qWait(150);
        // One request at a time: the members wait for the team.
        QCOMPARE(m_server->requests().size(), size_t(1));
        QTRY_COMPARE(state->content(), Content::team);
        // The screen switches to the team as soon as the members are in; it does not wait for the
        // invitations. Tests that need a finished load therefore wait for the invites, not for the
        // content.
        QVERIFY(state->invites().isEmpty());
        // The state keeps all three invitations, the accepted one included. The filter to pending
        // ones applies to the rows, which number two further down.
        QTRY_COMPARE(state->invites().size(), 3);
        const auto all = m_server->requests();
        QCOMPARE(all.size(), size_t(3));
        QCOMPARE(all[0].path, "/team");
        QCOMPARE(all[1].path, "/team/members");
        QCOMPARE(all[2].path, "/team/invites");

        QCOMPARE(labelTexts(view.get(), QStringLiteral("teamName")),
            QStringList {QStringLiteral("Acme <b>Labs</b>")});
        QCOMPARE(labelTexts(view.get(), QStringLiteral("seatLine")),
            QStringList {QStringLiteral("3 of 5 seats used")});
        QCOMPARE(labelTexts(view.get(), QStringLiteral("roleLine")), QStringList {QStringLiteral("Owner")});
        QCOMPARE(
            labelTexts(view.get(), QStringLiteral("pendingLine")), QStringList {QStringLiteral("1 pending")});
        // The owner alone gets this button; the test of the other roles checks that it is missing
        // there.
        QVERIFY(view->findChild<QToolButton *>(QStringLiteral("editNameButton")));
        // A QLabel guesses the format by default and would render the team's <b> as bold. Every
        // label that has text must therefore be set to plain text, or names from the backend could
        // shape the screen.
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // The owner's name falls back to the address; the member's markup stays text.
        QCOMPARE(labelTexts(view.get(), QStringLiteral("memberName")),
            (QStringList {"olga@acme.io", "Ada Admin", "Max <i>Member</i>"}));
        // Three members but two badges: a plain member's row shows none.
        QCOMPARE(labelTexts(view.get(), QStringLiteral("roleBadge")), (QStringList {"Owner", "Admin"}));
        // A count of 0 is shown, while max, whose answer carries no count, gets no text at all.
        QCOMPARE(labelTexts(view.get(), QStringLiteral("requestCount")),
            (QStringList {"(12 requests this month)", "(0 requests this month)"}));
        // Only pending invitations, an unparsable expiry as it came.
        QCOMPARE(view->findChildren<QWidget *>(QStringLiteral("inviteRow")).size(), 2);
        QCOMPARE(labelTexts(view.get(), QStringLiteral("expiryLine")).last(), QStringLiteral("Expires soon"));
        // i3 came without a link, so it has nothing to copy but can still be revoked.
        QCOMPARE(view->findChildren<QToolButton *>(QStringLiteral("copyLinkButton")).size(), 1);
        QCOMPARE(view->findChildren<QToolButton *>(QStringLiteral("revokeButton")).size(), 2);
    }

    void rolesShapeTheScreen_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("manager");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("member") << "member" << false;
        QTest::newRow("unknown role is a member") << "viewer" << false;
        QTest::newRow("Owner is not owner") << "Owner" << false;
    }

    void rolesShapeTheScreen()
    {
        QFETCH(QString, role);
        QFETCH(bool, manager);
        scriptTeam(role.toStdString());
        auto view = makeView();
        QTRY_COMPARE(view->state()->content(), Content::team);
        // The content turns to team before any request for invitations has been answered. The
        // pause gives an administrator's request time to arrive, and a member's wrong one time to
        // be noticed.
        QTest::qWait(100);
        QCOMPARE(sent("/team/invites").size(), size_t(manager ? 1 : 0));
        QCOMPARE(bool(view->findChild<QWidget *>(QStringLiteral("membersSection"))), manager);
        QCOMPARE(bool(view->findChild<QWidget *>(QStringLiteral("memberTeamView"))), !manager);
        QVERIFY(!view->findChild<QToolButton *>(QStringLiteral("editNameButton")));
        if (manager) {
            QCOMPARE(
                labelTexts(view.get(), QStringLiteral("roleLine")), QStringList {QStringLiteral("Admin")});
            // The administrator sees no count on the owner's row, and a menu only on the member's.
            QCOMPARE(labelTexts(view.get(), QStringLiteral("requestCount")),
                QStringList {"(0 requests this month)"});
            QVERIFY(!menuAction(view.get(), "u1", "remove"));
            QVERIFY(!menuAction(view.get(), "u2", "remove"));
            QVERIFY(menuAction(view.get(), "u3", "remove"));
            // An administrator may remove a member but is not offered the change of role, so the
            // action is absent from the menu and not just disabled.
            QVERIFY(!menuAction(view.get(), "u3", "admin"));
        } else {
            // The owner's empty display name reads "Team Owner".
            QCOMPARE(labelTexts(view.get(), QStringLiteral("ownerName")),
                QStringList {QStringLiteral("Team Owner")});
        }
    }

    void ownerMenuChecksTheCurrentRole()
    {
        scriptTeam("owner");
        auto view = makeView();
        QTRY_COMPARE(view->state()->content(), Content::team);
        // The viewer's own row is the owner's, and no button is built for it.
        QVERIFY(!memberRow(view.get(), "u1")->findChild<QToolButton *>(QStringLiteral("memberMenu")));
        QAction *makeAdmin = menuAction(view.get(), "u2", "admin");
        QAction *makeMember = menuAction(view.get(), "u2", "member");
        // The action for the role a member already has is checked and disabled, so choosing it
        // cannot send a change that changes nothing. The other role's action is the reverse.
        QVERIFY(makeAdmin->isChecked() && !makeAdmin->isEnabled());
        QVERIFY(!makeMember->isChecked() && makeMember->isEnabled());
        QVERIFY(menuAction(view.get(), "u3", "admin")->isEnabled());
        QVERIFY(!menuAction(view.get(), "u3", "member")->isEnabled());
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("failing"); // which request fails
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<TeamViewState::Content>("content");
        // The text expected with a failure. "*" accepts whatever wording comes; for the state
        // without a team the cell is empty, as no message may be set there.
        QTest::addColumn<QString>("message");
        // On the team request a 404 with an empty body already means that there is no team. On the
        // members and invitations requests below, it is the error text "Not a team member" that
        // leads to the same state, with 403 as well as with 404.
        QTest::newRow("team 404") << "/team" << 404 << "" << Content::noTeam << "";
        QTest::newRow("team 500") << "/team" << 500 << R"({"error":"Boom"})" << Content::failed << "Boom";
        QTest::newRow("members not a member")
            << "/team/members" << 403 << R"({"error":"Not a team member"})" << Content::noTeam << "";
        QTest::newRow("members 500") << "/team/members" << 500 << "" << Content::failed
                                     << "Server error: 500";
        // The error field is a number here, not a text, so the message falls back to the status,
        // as it does for the empty body above.
        QTest::newRow("invites 502") << "/team/invites" << 502 << R"({"error":1})" << Content::failed
                                     << "Server error: 502";
        QTest::newRow("invites not a member")
            << "/team/invites" << 404 << R"({"error":"Not a team member"})" << Content::noTeam << "";
        // The status is 200, but userId is a number where a text is needed. A body that cannot be
        // decoded fails the load like an error status does.
        QTest::newRow("members undecodable")
            << "/team/members" << 200 << R"({"members":[{"userId":1}]})" << Content::failed << "*";
        // Five of five seats used and a negative count of invitations: no count, no team to show.
        QTest::newRow("team, negative pending invites")
            << "/team" << 200 << QString::fromStdString(team("owner", 5, 5, -3)) << Content::failed << "*";
    }

    void loadFailures()
    {
        QFETCH(QString, failing);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(TeamViewState::Content, content);
        QFETCH(QString, message);
        scriptTeam("owner");
        // Replaces one of the three answers just scripted, so the requests before the failing one
        // still succeed and the load gets as far as the row intends.
        m_server->script("GET", failing.toStdString(), {ScriptedResponse::json(status, body.toStdString())});
        auto view = makeView();
        QTRY_COMPARE(view->state()->content(), content);
        // Looks a second time after a pause, because a load that went on after its failure could
        // still replace the state.
        QTest::qWait(50);
        QCOMPARE(view->state()->content(), content);
        if (content == Content::failed) {
            if (message != u"*")
                QCOMPARE(*view->state()->errorMessage(), message);
            // The button may be missing or merely hidden, depending on what had been built before
            // the failure; both are fine as long as nobody can press it.
            const auto *invite = view->findChild<QWidget *>(QStringLiteral("inviteButton"));
            QVERIFY(!invite || !invite->isVisible());
            QVERIFY(child<QPushButton>(view.get(), "retryButton")->isVisible());
            // Retry reloads all of it.
            scriptTeam("owner");
            child<QPushButton>(view.get(), "retryButton")->click();
            // Checked without waiting: the click itself must leave the failed state, before any
            // answer can have arrived.
            QCOMPARE(view->state()->content(), Content::loading);
            QTRY_COMPARE(view->state()->content(), Content::team);
            QTRY_COMPARE(view->state()->invites().size(), 3);
        } else {
            QVERIFY(!view->state()->errorMessage());
            QVERIFY(child<QLabel>(view.get(), "errorText")->isHidden()
                || !child<QLabel>(view.get(), "errorText")->isVisible());
        }
    }

    void failedMembersKeepTheEarlierTeam()
    {
        scriptTeam("owner");
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        // The new team answer arrives in full and only the members after it fail. The state must
        // still show the old name, which means that the team is held back until its members are
        // there and the two change together.
        m_server->script("GET", "/team", {ok(team("owner", 9, 9, 0, "Renamed"))});
        m_server->script("GET", "/team/members", {ScriptedResponse::json(500, "")});
        view->state()->loadTeamData();
        QTRY_COMPARE(view->state()->content(), Content::failed);
        QCOMPARE(view->state()->teamInfo()->name, QStringLiteral("Acme <b>Labs</b>"));
        QCOMPARE(view->state()->members().size(), 3);
    }

    void closedScreenIgnoresLateAnswers()
    {
        m_server->script("GET", "/team", {slow(ok(team("owner")), 200)});
        m_server->script("GET", "/team/members", {ok(members)});
        auto view = makeView();
        // The pointer clears itself when the state is destroyed, which shows below that the state
        // does not outlive its view.
        QPointer<TeamViewState> state = view->state();
        // Both buttons end in the same callback, which here only counts, so the view is still
        // there for the second click.
        child<QToolButton>(view.get(), "closeButton")->click();
        child<QPushButton>(view.get(), "doneButton")->click();
        QCOMPARE(m_dismissed, 2);
        view.reset();
        QVERIFY(!state);
        // The team arrives after the screen has gone: the load stops there
        // and asks for no members.
        QTRY_VERIFY(answered("/team"));
        // One check covers a request that is still running, the other one that was already
        // recorded; together they show that the load did not go on.
        QCOMPARE(requestsInFlight("/team/members"), 0);
        QVERIFY(sent("/team/members").empty());
        QCOMPARE(m_dismissed, 2);
    }

    void presentsAFreshScreenEachTime()
    {
        scriptTeam("owner");
        QWidget window;
        window.show();
        QPointer<QDialog> first = TeamView::present(&window, m_languages.get(), &m_pasteboard, m_teams.get());
        TeamView *view = first->findChild<TeamView *>();
        QTRY_COMPARE(view->state()->content(), Content::team);
        // Leaves a half-typed name behind, so that the second screen would show it if anything
        // were carried over.
        view->state()->startEditingName();
        view->state()->setEditedName(QStringLiteral("typed"));
        child<QPushButton>(view, "doneButton")->click();
        // The dialog destroys itself once closed, though not necessarily within the click, hence
        // the wait.
        QTRY_VERIFY(!first);
        QDialog *second = TeamView::present(&window, m_languages.get(), &m_pasteboard, m_teams.get());
        TeamView *again = second->findChild<TeamView *>();
        QCOMPARE(again->state()->content(), Content::loading);
        QVERIFY(!again->state()->isEditingName());
        QVERIFY(again->state()->editedName().isEmpty());
        QCOMPARE(second->size(), TeamView::viewSize);
        second->close();
    }

    // Renaming.

    void renameSendsTheTextAndReloads()
    {
        scriptTeam("owner");
        // The delay keeps the save running long enough for isSavingName to be seen after Return.
        m_server->script("PUT", "/team", {slow(ok(), 200)});
        auto view = makeView();
        // The last step of the first load is awaited so that the requests counted below belong to
        // the rename and its reload.
        QTRY_COMPARE(view->state()->invites().size(), 3);
        child<QToolButton>(view.get(), "editNameButton")->click();
        auto *field = child<QLineEdit>(view.get(), "teamNameField");
        QCOMPARE(field->text(), QStringLiteral("Acme <b>Labs</b>"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // An empty name cannot be saved by the button, nor by Return, which reaches the state by
        // another way and is tried next.
        QVERIFY(!child<QToolButton>(view.get(), "saveNameButton")->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(putsTo("/team"), size_t(0));
        // Two blanks count as text. Nothing is trimmed, and the body checked at the end carries
        // exactly these blanks.
        QTest::keyClicks(field, QStringLiteral("  "));
        QVERIFY(child<QToolButton>(view.get(), "saveNameButton")->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(view->state()->isSavingName());
        QTRY_COMPARE(loads(), size_t(2));
        QTRY_COMPARE(view->state()->content(), Content::team);
        QVERIFY(!view->state()->isEditingName());
        // Requests on this path are recorded in order: first load, rename, reload. Index 1 is the
        // rename.
        QCOMPARE(sent("/team")[1].method, "PUT");
        QCOMPARE(sent("/team")[1].body, R"({"name":"  "})");
    }

    void failedRenameReopensTheEditorAfterRetry()
    {
        scriptTeam("owner");
        m_server->script("PUT", "/team", {ScriptedResponse::json(400, R"({"error":"Name taken"})")});
        auto view = makeView();
        QTRY_COMPARE(view->state()->content(), Content::team);
        view->state()->startEditingName();
        auto *field = child<QLineEdit>(view.get(), "teamNameField");
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Beta"));
        child<QToolButton>(view.get(), "saveNameButton")->click();
        QTRY_COMPARE(view->state()->content(), Content::failed);
        QCOMPARE(*view->state()->errorMessage(), QStringLiteral("Name taken"));
        child<QPushButton>(view.get(), "retryButton")->click();
        QTRY_COMPARE(view->state()->content(), Content::team);
        // The typed name outlives both the failure and the reload, so the user need not enter it
        // again. The field is looked up afresh because the screen has been through other states
        // and the earlier pointer may no longer be valid.
        QCOMPARE(child<QLineEdit>(view.get(), "teamNameField")->text(), QStringLiteral("Beta"));
    }

    // Members.

    void removalPatchesTheListWithTheConfirmedMember()
    {
        scriptTeam("owner");
        // The delay leaves room to ask about a second member while this removal is still running.
        m_server->script("DELETE", "/team/member/u3", {slow(ok(), 200)});
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        menuAction(view.get(), "u3", "remove")->trigger();
        QMessageBox *alert = view->removeAlert();
        QVERIFY(alert && alert->isVisible());
        QCOMPARE(alert->text(), QStringLiteral("Remove Member?"));
        QCOMPARE(
            alert->informativeText(), QStringLiteral("Max <i>Member</i> will be removed from the team."));
        // The question's main text and the line with the member's name are separate labels. Both
        // are checked, since the name comes from the backend and may hold markup.
        QCOMPARE(alert->textFormat(), Qt::PlainText);
        QCOMPARE(child<QLabel>(alert, "qt_msgbox_informativelabel")->textFormat(), Qt::PlainText);
        child<QPushButton>(alert, "confirmRemove")->click();
        // Another removal asked for while this one runs does not change whom it is about.
        menuAction(view.get(), "u2", "remove")->trigger();
        QTRY_COMPARE(view->state()->members().size(), 2);
        QCOMPARE(view->state()->members().at(1).userId, QStringLiteral("u2"));
        QCOMPARE(sent("/team/member/u3").size(), size_t(1));
        QVERIFY(sent("/team/member/u2").empty());
        // The header keeps its seat figures until the next load.
        QCOMPARE(view->state()->teamInfo()->usedSeats, 3);
        // Still one load: the list was shortened in place, without asking the backend again.
        QCOMPARE(loads(), size_t(1));

        // The first removal's end leaves the second question standing, and
        // confirming it removes that member.
        QMessageBox *second = view->removeAlert();
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->informativeText(), QStringLiteral("Ada Admin will be removed from the team."));
        m_server->script("DELETE", "/team/member/u2", {ok()});
        child<QPushButton>(second, "confirmRemove")->click();
        QTRY_COMPARE(view->state()->members().size(), 1);
        QCOMPARE(sent("/team/member/u2").size(), size_t(1));
        QCOMPARE(sent("/team/member/u2").front().method, "DELETE");
        QVERIFY(!view->state()->memberToRemove());

        // Cancel leaves everything as it was.
        view->state()->requestRemoveMember(view->state()->members().at(0));
        // The one member left is the owner, whose row has no menu, so the question is raised
        // through the state. The state itself does not apply the menu's rule.
        QTRY_VERIFY(view->removeAlert());
        child<QPushButton>(view->removeAlert(), "cancelRemove")->click();
        QVERIFY(!view->state()->memberToRemove());
        QCOMPARE(view->state()->members().size(), 1);
        QVERIFY(!view->state()->errorMessage());
        QCOMPARE(sent("/team/member/u1").size(), size_t(0));
    }

    void removalFailures_data()
    {
        QTest::addColumn<bool>("apiError");
        QTest::newRow("backend refuses") << true;
        QTest::newRow("transport fails") << false;
    }

    void removalFailures()
    {
        QFETCH(bool, apiError);
        scriptTeam("owner");
        // The two failures take different ways through the client: a complete answer with an error
        // status, and a transfer that breaks off.
        m_server->script("DELETE", "/team/member/u3",
            {apiError ? ScriptedResponse::json(403, R"({"error":"Not allowed"})") : cutShort()});
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        view->state()->requestRemoveMember(view->state()->members().at(2));
        child<QPushButton>(view->removeAlert(), "confirmRemove")->click();
        QTRY_COMPARE(view->state()->content(), Content::failed);
        // The wording of a transport failure is not fixed by this test, so it need only be
        // non-empty.
        if (apiError)
            QCOMPARE(*view->state()->errorMessage(), QStringLiteral("Not allowed"));
        QVERIFY(!view->state()->errorMessage()->isEmpty());
        // The question is over even though the removal failed, and the list keeps its three
        // members because the row goes only on success.
        QVERIFY(!view->state()->memberToRemove());
        QCOMPARE(view->state()->members().size(), 3);
    }

    void roleChangeReloadsOnlyWhileTheMemberIsListed()
    {
        scriptTeam("owner");
        m_server->script(
            "PUT", "/team/member/u3/role", {ok(R"({"success":true,"role":"admin","message":""})")});
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        // The reload's invitations differ from the first ones, so the end of the reload can be seen.
        m_server->script("GET", "/team/invites", {ok(R"({"invites":[]})")});
        menuAction(view.get(), "u3", "admin")->trigger();
        QTRY_COMPARE(view->state()->invites().size(), 0);
        QCOMPARE(loads(), size_t(2));
        QCOMPARE(sent("/team/member/u3/role")[0].body, R"({"role":"admin"})");

        // No longer listed when the change's answer comes (removed meanwhile): no reload.
        m_server->script(
            "PUT", "/team/member/u2/role", {ok(R"({"success":true,"role":"member","message":""})")});
        m_server->script("DELETE", "/team/member/u2", {ok()});
        // Held as a copy, because the entry leaves the list before it is used again below.
        const TeamMember removed = view->state()->members().at(1);
        QCOMPARE(removed.userId, QStringLiteral("u2"));
        view->state()->requestRemoveMember(removed);
        view->state()->confirmRemoveMember();
        QTRY_COMPARE(view->state()->members().size(), 2);
        // The change is still sent for a member who is gone. What the list decides is whether its
        // answer leads to a reload.
        view->state()->changeRole(removed, QStringLiteral("member"));
        QTRY_VERIFY(answered("/team/member/u2/role"));
        QCOMPARE(view->state()->content(), Content::team);
        // With nothing running and the count still at 2, the answer has been taken in without
        // starting a load.
        QCOMPARE(requestsInFlight("/team"), 0);
        QCOMPARE(loads(), size_t(2));

        // A failure of any kind shows its text.
        m_server->script("PUT", "/team/member/u3/role", {cutShort()});
        // With u2 removed, position 1 is now u3.
        view->state()->changeRole(view->state()->members().at(1), QStringLiteral("admin"));
        QTRY_COMPARE(view->state()->content(), Content::failed);
        QVERIFY(!view->state()->errorMessage()->isEmpty());
    }

    // Invitations.

    void inviteButtonFollowsTheSeats()
    {
        // 3 used and 2 pending fill the 5 seats, the first case of seatRule, seen here through the
        // button.
        scriptTeam("owner", team("owner", 5, 3, 2));
        auto view = makeView();
        QTRY_COMPARE(view->state()->content(), Content::team);
        QVERIFY(!child<QPushButton>(view.get(), "inviteButton")->isEnabled());
    }

    void sendInviteThroughTheSheet()
    {
        scriptTeam("owner");
        // The answers are used up in this order, one for each send: answered with success false,
        // refused with an error text, and accepted. The status of the first is 200, so the client
        // has to read the success field as well.
        m_server->script("POST", "/team/invite",
            {ok(R"({"success":false,"inviteId":"","inviteLink":"","expiresAt":""})"),
                ScriptedResponse::json(409, R"({"error":"Already invited"})"),
                ok(R"({"success":true,"inviteId":"i9","inviteLink":"l","expiresAt":"e"})")});
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        child<QPushButton>(view.get(), "inviteButton")->click();
        QDialog *sheet = view->inviteSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->width(), TeamView::inviteSheetWidth);
        auto *field = child<QLineEdit>(sheet, "inviteEmailField");
        auto *send = child<QPushButton>(sheet, "sendInvite");
        QVERIFY(!send->isEnabled());
        // The blanks around the address stay. The field keeps them after a refusal and the body at
        // the end sends them.
        QTest::keyClicks(field, QStringLiteral(" bob@acme.io "));
        QVERIFY(send->isEnabled());

        // Refused although answered: the sheet stays with its own text.
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(view->state()->inviteError());
        // This answer brings no error text, so the sheet shows one of its own; the second refusal
        // shows the backend's text instead.
        QCOMPARE(*view->state()->inviteError(), QStringLiteral("The invitation was not sent."));
        QVERIFY(view->inviteSheet());
        QCOMPARE(field->text(), QStringLiteral(" bob@acme.io "));

        send->click();
        // The old message goes as soon as a new send starts, before its answer, so the wait below
        // cannot be met by the earlier error.
        QVERIFY(!view->state()->inviteError());
        // The wait polls while the error is still unset, so a default is used instead of
        // dereferencing an empty optional.
        QTRY_COMPARE(view->state()->inviteError().value_or(QString()), QStringLiteral("Already invited"));

        send->click();
        QTRY_VERIFY(!view->inviteSheet());
        QTRY_COMPARE(loads(), size_t(2));
        // Index 2 is the third attempt. The text was typed once, so the two refusals did not clear
        // it.
        QCOMPARE(sent("/team/invite")[2].body, R"({"email":" bob@acme.io "})");
        QVERIFY(view->state()->inviteEmail().isEmpty());
    }

    void sendOutlivingCancelReachesTheReopenedSheet()
    {
        scriptTeam("owner");
        m_server->script("POST", "/team/invite",
            {slow(ok(R"({"success":true,"inviteId":"i9","inviteLink":"l","expiresAt":"e"})"), 400)});
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        child<QPushButton>(view.get(), "inviteButton")->click();
        QDialog *sheet = view->inviteSheet();
        QTest::keyClicks(child<QLineEdit>(sheet, "inviteEmailField"), QStringLiteral("bob@acme.io"));
        child<QPushButton>(sheet, "sendInvite")->click();
        // Escape closes the sheet and clears the address but does not stop the send, whose answer
        // is still 400 ms away at the earliest.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!view->inviteSheet());
        QVERIFY(view->state()->inviteEmail().isEmpty());

        // Reopened while the send runs: busy, and the field is empty.
        child<QPushButton>(view.get(), "inviteButton")->click();
        QVERIFY(view->inviteSheet());
        QVERIFY(!child<QPushButton>(view->inviteSheet(), "sendInvite")->isEnabled());
        QVERIFY(child<QLineEdit>(view->inviteSheet(), "inviteEmailField")->text().isEmpty());
        // This text was never sent. It is there so that the check for an empty address below shows
        // that the success clears whatever the reopened sheet holds.
        QTest::keyClicks(child<QLineEdit>(view->inviteSheet(), "inviteEmailField"), QStringLiteral("x@y"));
        // Its success closes the reopened sheet, empties it and reloads.
        QTRY_VERIFY(!view->inviteSheet());
        QVERIFY(view->state()->inviteEmail().isEmpty());
        QTRY_COMPARE(loads(), size_t(2));
    }

    void revokeDropsTheRowOnlyOnSuccess()
    {
        scriptTeam("owner");
        // Both revocations run at once: i1 fails with a 500 and i3 succeeds a little later, so
        // neither result may be applied to the other's row.
        m_server->script("DELETE", "/team/invite/i1", {ScriptedResponse::json(500, "")});
        m_server->script("DELETE", "/team/invite/i3", {slow(ok(), 100)});
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        view->state()->revokeInvite(QStringLiteral("i1"));
        view->state()->revokeInvite(QStringLiteral("i3"));
        QTRY_COMPARE(view->state()->invites().size(), 2);
        // Gives the failed answer time to take effect too, in case it came after the successful
        // one.
        QTest::qWait(100);
        QCOMPARE(view->state()->invites().at(0).id, QStringLiteral("i1"));
        // Unlike a failed removal of a member, a failed revocation leaves the team on screen.
        QCOMPARE(view->state()->content(), Content::team);
        // Two invitations remain in the state, but i2 is accepted, so i1 has the one row.
        QCOMPARE(view->findChildren<QWidget *>(QStringLiteral("inviteRow")).size(), 1);
    }

    // From the keyboard: Tab reaches every member's menu and every invite's
    // buttons, each scrolled into sight as it takes the focus.
    void rowButtonsWorkFromTheKeyboard()
    {
        scriptTeam("owner");
        auto view = makeView();
        // Shorter than the sheet, so the members' rows scroll too.
        view->setFixedSize(400, 360);
        // Without an active window there is no focus widget, and key presses would have no target.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_COMPARE(view->state()->invites().size(), 3);
        auto *scroll = view->findChild<QScrollArea *>();
        // Translates the widget's rectangle into the viewport's coordinates and asks for all of it
        // to be inside; a button that is half scrolled away does not count.
        const auto inSight = [&](QWidget *w) {
            const QRect shown(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            return scroll->viewport()->rect().contains(shown);
        };
        QList<QWidget *> wanted;
        for (QWidget *row : view->findChildren<QWidget *>(QStringLiteral("memberRow")))
            if (auto *menu = row->findChild<QToolButton *>(QStringLiteral("memberMenu")))
                wanted << menu;
        for (QWidget *row : view->findChildren<QWidget *>(QStringLiteral("inviteRow")))
            for (QToolButton *button : row->findChildren<QToolButton *>())
                wanted << button;
        QCOMPARE(wanted.size(), 5); // two members' menus, the invites' copy and revoke buttons
        // At least one button must start out of sight, otherwise the test would pass without any
        // scrolling.
        QVERIFY(std::any_of(wanted.cbegin(), wanted.cend(), [&](QWidget *w) { return !inSight(w); }));
        // Forwards from the close button, and backwards from Done below the list.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QList<QWidget *> reached;
            QWidget *start = QApplication::focusWidget();
            QVERIFY(start);
            // Goes once round the focus chain and ends when it is back at the start. The limit on
            // widgets reached stops a loop that keeps circling inside the list without coming back
            // to the start.
            do {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget *focus = QApplication::focusWidget();
                // Buttons outside the scrolling part, such as Done, also take the focus on the way
                // but have no scrolling to check.
                if (scroll->widget()->isAncestorOf(focus)) {
                    QVERIFY2(inSight(focus), qPrintable(focus->objectName()));
                    reached << focus;
                }
            } while (QApplication::focusWidget() != start && reached.size() < 40);
            for (QWidget *button : wanted)
                QVERIFY2(reached.contains(button), qPrintable(button->objectName()));
            // Sets up the backward pass: the focus goes to Done and the list back to its top, so
            // that the lower rows have to be scrolled into sight again.
            view->findChild<QPushButton *>(QStringLiteral("doneButton"))->setFocus(Qt::OtherFocusReason);
            scroll->verticalScrollBar()->setValue(0);
        }
    }

    void copiesTheLinkAsDelivered()
    {
        scriptTeam("owner");
        auto view = makeView();
        QTRY_COMPARE(view->state()->invites().size(), 3);
        // Only i1 has a copy button, so the first one found is its. The & in the link must arrive
        // as it is, neither escaped nor encoded.
        child<QToolButton>(view.get(), "copyLinkButton")->click();
        QCOMPARE(m_pasteboard.string().value_or(QString()), QStringLiteral("https://acme.io/join?t=1&x=2"));
    }

    // How each state looks, in English and in German.

    void screenshots_data() { addLanguageRows({AppLanguage::english, AppLanguage::german}); }

    // Runs once for each language row. The language is switched before any view is made, and the
    // suffix keeps the pictures of the two languages apart.
    void screenshots()
    {
        const QString suffix = switchToRowLanguage();

        // The delay keeps the first screen in its loading state until the picture is taken.
        m_server->script("GET", "/team", {slow(ok(team("owner")), 300)});
        m_server->script("GET", "/team/members", {ok(members)});
        m_server->script("GET", "/team/invites", {ok(invites)});
        auto owner = makeView();
        shot(owner.get(), "team-loading-" + suffix);
        QTRY_COMPARE(owner->state()->invites().size(), 3);
        shot(owner.get(), "team-owner-" + suffix);
        owner->state()->startEditingName();
        shot(owner.get(), "team-rename-" + suffix);
        // Each step is undone before the next, so that the pictures do not show remains of the one
        // before.
        owner->state()->cancelEditingName();
        owner->state()->requestRemoveMember(owner->state()->members().at(2));
        shot(owner->removeAlert(), "team-remove-alert-" + suffix);
        child<QPushButton>(owner->removeAlert(), "cancelRemove")->click();
        owner->state()->openInviteSheet();
        owner->state()->setInviteEmail(QStringLiteral("bob@acme.io"));
        // A refusal is scripted so that the sheet is pictured with its error line.
        m_server->script(
            "POST", "/team/invite", {ScriptedResponse::json(409, R"({"error":"Already invited"})")});
        owner->state()->sendInvite();
        QTRY_VERIFY(owner->state()->inviteError());
        shot(owner->inviteSheet(), "team-invite-sheet-" + suffix);
        owner->state()->cancelInviteSheet();

        // All 5 seats are used and none pending; 5 is not below 5, so the administrator's picture
        // shows a screen on which inviting is not possible.
        scriptTeam("admin", team("admin", 5, 5, 0));
        m_server->script("GET", "/team/invites", {ok(R"({"invites":[]})")});
        auto admin = makeView();
        QTRY_COMPARE(admin->state()->content(), Content::team);
        // The team shows before the invitations are in, and an empty list gives no change to wait
        // for, hence a fixed pause.
        QTest::qWait(50);
        shot(admin.get(), "team-admin-" + suffix);

        scriptTeam("member");
        auto member = makeView();
        QTRY_COMPARE(member->state()->content(), Content::team);
        shot(member.get(), "team-member-" + suffix);

        // Only the team's answer is replaced. The load ends there, so the scripts for members and
        // invitations can stay as they are.
        m_server->script("GET", "/team", {ScriptedResponse::json(404, "")});
        auto none = makeView();
        QTRY_COMPARE(none->state()->content(), Content::noTeam);
        shot(none.get(), "team-none-" + suffix);

        m_server->script("GET", "/team", {ScriptedResponse::json(500, "")});
        auto failed = makeView();
        QTRY_COMPARE(failed->state()->content(), Content::failed);
        shot(failed.get(), "team-failed-" + suffix);
    }
};

// Supplies main with the application object that widgets need, and runs the slots. The moc output
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestTeamView)
#include "tst_teamview.moc"

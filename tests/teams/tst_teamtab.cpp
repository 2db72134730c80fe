// The settings window's Team tab on a loopback backend: from loading to each
// kind of user, the Team Management and join rows, and the "Active" badge
// after the provider-key sheet closes.

#include "TeamScreenFixture.h"
#include "teams/BYOKSettingsView.h"
#include "teams/TeamTabView.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

// The role is pasted in without escaping, so callers can send odd spellings such as "Owner" or
// "owner " but no quotes or backslashes.
std::string team(const std::string &role)
{
    return R"({"id":"t","name":"Acme","seats":5,"usedSeats":2,"pendingInvites":0,"role":")" + role + "\"}";
}

// Only "enabled" varies. The provider entry has a key in both cases, so a badge that looked at
// "hasKey" would show up wrongly when the keys are off.
std::string keys(bool enabled)
{
    return std::string(R"({"enabled":)") + (enabled ? "true" : "false")
        + R"(,"providers":{"openai":{"hasKey":true,"validated":false}},"enabledModels":[]})";
}

// The rows shown, top to bottom.
QStringList rows(TeamTabView *tab)
{
    // isVisible() is true only if the parents are shown too, so the tab must be on screen before
    // this is called. The order of the list is fixed here: loading, the three rows, then the
    // badge.
    QStringList shown;
    if (child<QWidget>(tab, "loadingText")->isVisible())
        shown << "loading";
    for (const char *name : {"teamManagementRow", "joinTeamRow", "byokRow"}) {
        if (child<QWidget>(tab, name)->isVisible())
            shown << QString::fromLatin1(name);
    }
    if (child<QWidget>(tab, "activeBadge")->isVisible())
        shown << "Active";
    return shown;
}

} // namespace

// QObject has to be the first base, as moc requires. The fixture supplies the languages, the team
// service and the scripted server, and all slots share this one object, so state has to be reset
// between tests.
class TestTeamTab : public QObject, TeamScreenFixture
{
    Q_OBJECT

    int m_teamViewsOpened = 0;

    // Makes a visible tab that has not asked the server anything yet; tests call checkTeamStatus()
    // themselves. The caller owns it, and as a local it is gone before cleanup() stops the
    // backend.
    std::unique_ptr<TeamTabView> tab()
    {
        // The callback stands in for opening the team screen: it opens nothing and counts the
        // calls.
        auto view = std::make_unique<TeamTabView>(
            m_languages.get(), [this](QWidget *) { ++m_teamViewsOpened; }, m_teams.get());
        view->resize(560, 400);
        view->show();
        return view;
    }

private Q_SLOTS:
    // The languages are set up once for all tests; the backend is new for each row.
    void initTestCase() { setUpLanguages(); }

    // Runs before every row. The counter is a member and would otherwise carry over from the
    // previous row.
    void init()
    {
        startBackend();
        m_teamViewsOpened = 0;
    }

    void cleanup() { stopBackend(); }

    // "keyRequests" says whether the keys endpoint may be asked at all: once for an owner, not at
    // all for anyone else. Rows for non-owners script a keys answer too, so that a stray request
    // would get a normal reply and be caught by the count.
    void check_data()
    {
        QTest::addColumn<ScriptedResponse>("teamAnswer");
        QTest::addColumn<ScriptedResponse>("keysAnswer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("keyRequests");
        const QStringList noTeam {"teamManagementRow", "joinTeamRow"};
        const QStringList member {"teamManagementRow"};
        const QStringList owner {"teamManagementRow", "byokRow"};
        const ScriptedResponse keysOff = ScriptedResponse::json(200, keys(false));
        QTest::newRow("not a member")
            << ScriptedResponse::json(404, R"({"error":"x"})") << keysOff << noTeam << 0;
        // An expired sign-in and an answer that can't be decoded look the same as having no team:
        // loading ends and the join row is offered.
        QTest::newRow("expired sign-in") << ScriptedResponse::json(401, "") << keysOff << noTeam << 0;
        QTest::newRow("undecodable") << ScriptedResponse::json(200, "{}") << keysOff << noTeam << 0;
        QTest::newRow("member") << ScriptedResponse::json(200, team("member")) << keysOff << member << 0;
        QTest::newRow("admin") << ScriptedResponse::json(200, team("admin")) << keysOff << member << 0;
        // The role is matched exactly. "Owner" and "owner " count as plain members, so neither the
        // keys row nor a keys request may appear.
        QTest::newRow("Owner in capitals")
            << ScriptedResponse::json(200, team("Owner")) << keysOff << member << 0;
        QTest::newRow("owner with a space")
            << ScriptedResponse::json(200, team("owner ")) << keysOff << member << 0;
        QTest::newRow("owner, keys off")
            << ScriptedResponse::json(200, team("owner")) << keysOff << owner << 1;
        QTest::newRow("owner, keys active")
            << ScriptedResponse::json(200, team("owner")) << ScriptedResponse::json(200, keys(true))
            << owner + QStringList {"Active"} << 1;
        // If the keys can't be loaded, the owner keeps the row but gets no badge.
        QTest::newRow("owner, keys fail")
            << ScriptedResponse::json(200, team("owner")) << ScriptedResponse::json(500, "") << owner << 1;
    }

    void check()
    {
        QFETCH(ScriptedResponse, teamAnswer);
        QFETCH(ScriptedResponse, keysAnswer);
        QFETCH(QStringList, shown);
        QFETCH(int, keyRequests);
        // The answer is slowed so that the loading state lasts long enough to be seen below.
        m_server->script("GET", "/team", {slow(teamAnswer, 150)});
        m_server->script("GET", "/team/byok/keys", {keysAnswer});
        auto view = tab();
        QCOMPARE(rows(view.get()), QStringList {"loading"});
        view->checkTeamStatus();
        // The flag must be set as soon as the call returns, before any answer arrives.
        QVERIFY(view->isLoadingTeamStatus());
        QTRY_VERIFY(!view->isLoadingTeamStatus());
        // For an owner the keys are asked for separately from the team, so the request and the
        // badge may come after loading has ended. Both comparisons therefore wait.
        QTRY_COMPARE(int(m_server->requests("/team/byok/keys").size()), keyRequests);
        QTRY_COMPARE(rows(view.get()), shown);
    }

    void badgeKeepsLastAnswerAndFollowsTheKeySheet()
    {
        m_server->script("GET", "/team", {ScriptedResponse::json(200, team("owner"))});
        // Four answers, used in order: on for the first check, a failure for the second, off for
        // the key sheet, and on for the reload after it closes.
        m_server->script("GET", "/team/byok/keys",
            {ScriptedResponse::json(200, keys(true)), ScriptedResponse::json(500, ""),
                ScriptedResponse::json(200, keys(false)), ScriptedResponse::json(200, keys(true))});
        auto view = tab();
        view->checkTeamStatus();
        QTRY_VERIFY(rows(view.get()).contains("Active"));
        // A failed load keeps the badge.
        view->checkTeamStatus();
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(2));
        // The request is counted when it reaches the server, before the tab has handled the
        // answer. That nothing changes can't be waited for as a condition, so the test gives the
        // answer time to arrive.
        QTest::qWait(50);
        QVERIFY(rows(view.get()).contains("Active"));

        // The key sheet loads keys (off); closing it loads them again (on).
        child<QAbstractButton>(view.get(), "byokRow")->click();
        // The sheet is there as soon as the click returns, so opening it does not block in a
        // nested event loop.
        QVERIFY(view->byokSheet());
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(3));
        QTest::qWait(50);
        QVERIFY(rows(view.get()).contains("Active")); // the tab reads nothing while the sheet is open
        child<QAbstractButton>(view->byokSheet(), "closeButton")->click();
        // byokSheet() returns null again once the sheet has closed. The fourth request below then
        // comes from the tab, not from the sheet.
        QTRY_VERIFY(!view->byokSheet());
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(4));
        QTRY_VERIFY(rows(view.get()).contains("Active"));
        QVERIFY(view->byokStatus()->enabled);
    }

    void badgeAppearsAfterTheKeySheetCloses()
    {
        m_server->script("GET", "/team", {ScriptedResponse::json(200, team("owner"))});
        // Off for the tab, off for the sheet, on for the reload. The badge can only come from the
        // third answer, which proves that the tab reads the keys again after closing.
        m_server->script("GET", "/team/byok/keys",
            {ScriptedResponse::json(200, keys(false)), ScriptedResponse::json(200, keys(false)),
                ScriptedResponse::json(200, keys(true))});
        auto view = tab();
        view->checkTeamStatus();
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(1));
        // byokStatus() is null until a keys answer has been taken in. Without this wait the
        // missing badge would prove nothing, as it is also missing before the answer.
        QTRY_VERIFY(view->byokStatus());
        QVERIFY(!rows(view.get()).contains("Active"));
        view->byokClicked();
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(2));
        // Leaves by another way than the close button of the previous test; both must lead to the
        // reload.
        view->byokSheet()->reject(); // Escape
        QTRY_VERIFY(rows(view.get()).contains("Active"));
    }

    // An empty role makes the first check answer 404. "laterStatus" answers the check that a click
    // on the Team Management row starts, and "opened" counts the team screens that follow: one
    // after a 200, none after a 404.
    void teamManagement_data()
    {
        QTest::addColumn<std::string>("role");
        QTest::addColumn<int>("laterStatus");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("opened");
        QTest::newRow("no team, still none")
            << std::string() << 404 << QStringList {"teamManagementRow", "joinTeamRow"} << 0;
        QTest::newRow("joined elsewhere") << std::string() << 200 << QStringList {"teamManagementRow"} << 1;
        // An owner who was removed keeps the keys section, and sees the join row.
        QTest::newRow("owner removed") << std::string("owner") << 404
                                       << QStringList {"teamManagementRow", "joinTeamRow", "byokRow"} << 0;
    }

    void teamManagement()
    {
        QFETCH(std::string, role);
        QFETCH(int, laterStatus);
        QFETCH(QStringList, shown);
        QFETCH(int, opened);
        // The first answer serves checkTeamStatus(), the second the click. The second is slowed so
        // that the row can be seen disabled. Its body is a member's team even under 404, so the
        // status alone must decide.
        m_server->script("GET", "/team",
            {role.empty() ? ScriptedResponse::json(404, "") : ScriptedResponse::json(200, team(role)),
                slow(ScriptedResponse::json(laterStatus, team("member")), 200)});
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, keys(false))});
        auto view = tab();
        view->checkTeamStatus();
        QTRY_VERIFY(!view->isLoadingTeamStatus());
        QTRY_COMPARE(int(m_server->requests("/team/byok/keys").size()), role.empty() ? 0 : 1);

        auto *row = child<QAbstractButton>(view.get(), "teamManagementRow");
        row->click();
        // The row is disabled within the click itself; otherwise the second click could start
        // another check.
        QVERIFY(!row->isEnabled());
        row->click(); // disabled: starts nothing
        QTRY_VERIFY(row->isEnabled());
        // One request for the first check and one for the click. These comparisons don't wait, so
        // rows and callback must be settled by the time the row is enabled again.
        QCOMPARE(m_server->requests("/team").size(), size_t(2));
        QCOMPARE(rows(view.get()), shown);
        QCOMPARE(m_teamViewsOpened, opened);
    }

    void joinOpensTheTeamScreen()
    {
        m_server->script("GET", "/team", {ScriptedResponse::json(404, "")});
        m_server->script("GET", "/team/invite/info",
            {ScriptedResponse::json(
                200, R"({"teamName":"Acme","inviterEmail":"o@a.io","invitedEmail":"b@a.io"})")});
        // Slowed so that the sheet does not close at once; the wait below covers the join from
        // click to answer.
        m_server->script("POST", "/team/join",
            {slow(ScriptedResponse::json(
                      200, R"({"success":true,"teamId":"t","teamName":"Acme","role":"member"})"),
                100)});
        auto view = tab();
        view->checkTeamStatus();
        QTRY_COMPARE(rows(view.get()), (QStringList {"teamManagementRow", "joinTeamRow"}));

        child<QAbstractButton>(view.get(), "joinTeamRow")->click();
        QVERIFY(view->joinSheet());
        child<QLineEdit>(view->joinSheet(), "tokenField")->setText("abcdefghij0123456789");
        child<QAbstractButton>(view->joinSheet(), "joinButton")->click();
        QTRY_VERIFY(!view->joinSheet());
        // Not a waiting check: the team screen must have been opened by the time the sheet is
        // gone. The tab's state comes from the join answer with its role "member", because the
        // only scripted team answer still says 404.
        QCOMPARE(m_teamViewsOpened, 1);
        QVERIFY(view->isPartOfTeam());
        QVERIFY(!view->isTeamOwner());
        QCOMPARE(rows(view.get()), QStringList {"teamManagementRow"});
        QCOMPARE(m_server->requests("/team").size(), size_t(1)); // no new check

        // Cancel changes nothing.
        view->joinTeamClicked();
        child<QAbstractButton>(view->joinSheet(), "cancelButton")->click();
        QTRY_VERIFY(!view->joinSheet());
        // Still one from the join: cancelling opens no team screen and does not undo the
        // membership.
        QCOMPARE(m_teamViewsOpened, 1);
        QVERIFY(view->isPartOfTeam());
    }

    // Each row draws its own symbol, and "Active" is drawn green.
    void rowsDrawTheirOwnSymbolsAndAGreenActive()
    {
        // The first answer brings up the join row for the icon check, the second makes the user an
        // owner so that the badge can be shown.
        m_server->script("GET", "/team",
            {ScriptedResponse::json(404, R"({"error":"Not a team member"})"),
                ScriptedResponse::json(200, team("owner"))});
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, keys(true))});
        auto view = tab();
        view->checkTeamStatus();
        QTRY_VERIFY(child<QWidget>(view.get(), "joinTeamRow")->isVisible());
        // Each row has a label with the same object name, so the search must start at the row and
        // not at the tab.
        const auto drawnIcon = [&](const char *row) {
            auto *icon = child<QWidget>(view.get(), row)->findChild<QLabel *>(QStringLiteral("rowIcon"));
            return icon->pixmap().toImage();
        };
        // From here on this name hides the function team(), so answers that need it are scripted
        // above.
        const QImage team = drawnIcon("teamManagementRow");
        const QImage join = drawnIcon("joinTeamRow");
        QVERIFY(!team.isNull() && !join.isNull());
        // Two different pictures, each of its own symbol.
        QVERIFY(team != join);
        // The expected symbols are drawn at the tab's own pixel ratio. At another ratio the images
        // would differ in size, and the comparison would fail on a high-density screen.
        const qreal ratio = view->devicePixelRatioF();
        QCOMPARE(team, glyphSymbol("person.3.fill", 16, ScreenStyle::accentColor(), ratio).toImage());
        QCOMPARE(join, glyphSymbol("person.badge.plus", 16, ScreenStyle::accentColor(), ratio).toImage());

        view->checkTeamStatus();
        QTRY_VERIFY(child<QWidget>(view.get(), "activeBadge")->isVisible());
        // The text as drawn inside its button: its strongest pixels are the badge's green.
        auto *active = child<QLabel>(view.get(), "activeText");
        // grab() renders the label with the style it has inside its parents, so this tests the
        // painted colour and not just a property.
        const QImage drawn = active->grab().toImage();
        const QColor green = GlassStyle::green();
        int greenPixels = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                // Smoothed edges blend the text with its background, so each channel may be off by
                // up to 39: for a green value of 200, 161 to 239 pass. All three channels must be
                // close at once.
                if (qAbs(c.red() - green.red()) < 40 && qAbs(c.green() - green.green()) < 40
                    && qAbs(c.blue() - green.blue()) < 40)
                    ++greenPixels;
            }
        }
        // Five pixels are enough to show that the text is green without depending on the font. The
        // count is printed on failure.
        QVERIFY2(greenPixels >= 5, qPrintable(QString::number(greenPixels)));
    }

    // One row per language, so each of the three pictures is taken in English and in German.
    void screenshots_data() { addLanguageRows({AppLanguage::english, AppLanguage::german}); }

    void screenshots()
    {
        // The language is switched before the tab is built, and the suffix keeps the pictures of
        // the two rows apart.
        const QString suffix = switchToRowLanguage();
        m_server->script(
            "GET", "/team", {ScriptedResponse::json(404, ""), ScriptedResponse::json(200, team("owner"))});
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, keys(true))});
        auto view = tab();
        // Taken before the first check, while the tab still shows its loading text.
        shot(view.get(), "team-tab-loading-" + suffix);
        view->checkTeamStatus();
        QTRY_VERIFY(!view->isLoadingTeamStatus());
        shot(view.get(), "team-tab-no-team-" + suffix);
        view->checkTeamStatus();
        // Waits for the keys answer and not just for loading to end, since the badge depends on
        // it.
        QTRY_VERIFY(view->byokStatus());
        shot(view.get(), "team-tab-owner-active-" + suffix);
    }
};

// Widgets need a full GUI application, unlike the service tests, which get by with an event loop
// alone.
QTEST_MAIN(TestTeamTab)
#include "tst_teamtab.moc"

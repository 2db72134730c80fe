// The team client against a real loopback backend: what goes on the wire
// (methods, targets as encoded, headers, bodies), the status rules, the one
// token refresh of getTeamInfo, and the failures that keep their own types.

#include "AwaitTask.h"
#include "TeamClientFixture.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tovella;
using namespace tovella::test;

namespace {

using Operation = std::function<QCoro::Task<>(TeamService &)>;

// Every operation, each run with a fixed argument; the answer is dropped.
const QMap<QString, Operation> &operations()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The lambdas capture nothing and take the service by reference, so the service must outlive
    // the task. QMap sorts its keys, so a loop over them starts with changeMemberRole, not
    // getTeamInfo.
    static const QMap<QString, Operation> ops {
        {"getTeamInfo", [](TeamService &s) -> QCoro::Task<> { co_await s.getTeamInfo(); }},
        {"getMembers", [](TeamService &s) -> QCoro::Task<> { co_await s.getMembers(); }},
        {"getInvites", [](TeamService &s) -> QCoro::Task<> { co_await s.getInvites(); }},
        {"inviteMember", [](TeamService &s) -> QCoro::Task<> { co_await s.inviteMember("n@x.io"); }},
        {"revokeInvite", [](TeamService &s) -> QCoro::Task<> { co_await s.revokeInvite("i1"); }},
        {"getInviteInfo", [](TeamService &s) -> QCoro::Task<> { co_await s.getInviteInfo("tok"); }},
        {"joinTeam", [](TeamService &s) -> QCoro::Task<> { co_await s.joinTeam("tok"); }},
        {"updateTeamName", [](TeamService &s) -> QCoro::Task<> { co_await s.updateTeamName("New"); }},
        {"removeMember", [](TeamService &s) -> QCoro::Task<> { co_await s.removeMember("u1"); }},
        {"changeMemberRole",
            [](TeamService &s) -> QCoro::Task<> { co_await s.changeMemberRole("u1", "admin"); }},
    };
    return ops;
}

// Starts the named operation and hands its task to failureOf(), which yields the exception it
// ended with. Tests pass that to outcome(), whose text is empty on success and otherwise names the
// error type, with the message added for an APIError.
std::exception_ptr run(TeamService &service, const QString &operation)
{
    // value() returns an empty function for an unknown name, and calling that throws
    // std::bad_function_call before failureOf() is entered. Operation names in the data rows must
    // therefore match the keys of operations() exactly.
    const Operation op = operations().value(operation);
    return failureOf(op(service));
}

// A team answer that decodes. The refresh tests also send it under 401 and 404, where it carries
// no "error" text, and cut it short to make a broken answer.
const std::string teamJson
    = R"({"id":"t","name":"Acme","seats":5,"usedSeats":2,"pendingInvites":0,"role":"owner"})";

} // namespace

// Qt Test calls each private slot as a test and takes its rows from the slot with the same name
// plus _data. Tests that need the backend build their own TeamClientFixture, so scripted answers,
// recorded requests and refresh counts start afresh for each row.
class TestTeamService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The team base sits beside the API base: a final "api" path part is replaced by "team", and a
    // base without one gets "/team" appended. A trailing slash must not change the result, and an
    // earlier "api" in the path must survive, as in /api/v1/api, which becomes /api/v1/team.
    void teamBaseBesideTheApi_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("team");
        QTest::newRow("api base") << "https://h.example/api"
                                  << "https://h.example/team";
        QTest::newRow("trailing slash") << "https://h.example/api/"
                                        << "https://h.example/team";
        QTest::newRow("only the final api") << "https://h.example/api/v1/api"
                                            << "https://h.example/api/v1/team";
        QTest::newRow("no api path") << "http://127.0.0.1:8080"
                                     << "http://127.0.0.1:8080/team";
    }

    // teamBaseURL() is static and works on the text alone, so this test needs neither a server nor
    // a service object.
    void teamBaseBesideTheApi()
    {
        QFETCH(QString, backend);
        QFETCH(QString, team);
        QCOMPARE(TeamService::teamBaseURL(backend), team);
    }

    // Each row names a key of operations() and the request its fixed argument must produce. Bodies
    // are wrapped in QByteArray because Qt Test stores a bare string literal as QString, which
    // would not match the column's type.
    void requestsOnTheWire_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("authorized");

        QTest::newRow("team") << "getTeamInfo"
                              << "GET"
                              << "/team" << QByteArray() << true;
        QTest::newRow("members") << "getMembers"
                                 << "GET"
                                 << "/team/members" << QByteArray() << true;
        QTest::newRow("invites") << "getInvites"
                                 << "GET"
                                 << "/team/invites" << QByteArray() << true;
        QTest::newRow("invite") << "inviteMember"
                                << "POST"
                                << "/team/invite" << QByteArray(R"({"email":"n@x.io"})") << true;
        QTest::newRow("revoke") << "revokeInvite"
                                << "DELETE"
                                << "/team/invite/i1" << QByteArray() << true;
        // The lookup is the one operation sent without a token, since a person holding an invite
        // may ask about it before signing in. Its argument travels in the query, not in the path
        // or a body.
        QTest::newRow("lookup") << "getInviteInfo"
                                << "GET"
                                << "/team/invite/info?token=tok" << QByteArray() << false;
        QTest::newRow("join") << "joinTeam"
                              << "POST"
                              << "/team/join" << QByteArray(R"({"token":"tok"})") << true;
        QTest::newRow("rename") << "updateTeamName"
                                << "PUT"
                                << "/team" << QByteArray(R"({"name":"New"})") << true;
        QTest::newRow("remove") << "removeMember"
                                << "DELETE"
                                << "/team/member/u1" << QByteArray() << true;
        QTest::newRow("role") << "changeMemberRole"
                              << "PUT"
                              << "/team/member/u1/role" << QByteArray(R"({"role":"admin"})") << true;
    }

    void requestsOnTheWire()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(bool, authorized);

        TeamClientFixture f;
        // The result is dropped on purpose: no answer is scripted here, and only the recorded
        // request matters.
        run(f.service, operation);
        const auto requests = f.server.requests();
        // QCOMPARE leaves the slot on a mismatch, so front() below is not reached with an empty
        // list. The count also shows that the operation sent no extra request.
        QCOMPARE(requests.size(), size_t(1));
        const RecordedRequest &r = requests.front();
        QCOMPARE(QString::fromStdString(r.method), method);
        QCOMPARE(QString::fromStdString(r.target), target);
        // Checked in both directions: a missing header fails the signed-in operations, and a
        // header that is present fails the lookup.
        QCOMPARE(r.hasHeader("Authorization"), authorized);
        if (authorized)
            QCOMPARE(r.header("Authorization"), std::string("Bearer tok-1"));
        // An operation without a body must not announce a content type either.
        if (body.isEmpty()) {
            QVERIFY(r.body.empty());
            QVERIFY(!r.hasHeader("Content-Type"));
        } else {
            QCOMPARE(r.header("Content-Type"), std::string("application/json"));
            // Both sides are parsed first, so key order and spacing don't matter. A body that is
            // not JSON parses to a null document and still fails, because each expected body is an
            // object.
            QCOMPARE(
                QJsonDocument::fromJson(QByteArray::fromStdString(r.body)), QJsonDocument::fromJson(body));
        }
    }

    // The last column is the text from outcome(): empty for success, "APIError: " plus the message
    // for a refused request, or the bare type name for other errors. Paths are scripted without a
    // query, so the lookup is listed as /team/invite/info although its target ends in ?token=tok.
    void statuses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");

        const QString members = QStringLiteral(R"({"members":[]})");
        QTest::newRow("200") << "getMembers"
                             << "GET"
                             << "/team/members" << 200 << members << "";
        // Only 200 counts as success. This body would decode as an invite, yet the 201 makes it an
        // error, and with no "error" text inside, the message falls back to the status number.
        QTest::newRow("201 success-shaped")
            << "inviteMember"
            << "POST"
            << "/team/invite" << 201 << R"({"success":true,"inviteId":"i","inviteLink":"l","expiresAt":"d"})"
            << "APIError: Server error: 201";
        QTest::newRow("201 role change")
            << "changeMemberRole"
            << "PUT"
            << "/team/member/u1/role" << 201 << R"({"success":true,"role":"admin"})"
            << "APIError: Server error: 201";
        // 204 is refused too, even for an operation that returns nothing and would not miss a
        // body.
        QTest::newRow("204 empty") << "revokeInvite"
                                   << "DELETE"
                                   << "/team/invite/i1" << 204 << ""
                                   << "APIError: Server error: 204";
        // Operations without a result don't look at the body of a 200, so HTML here and an array
        // in the next row both pass.
        QTest::newRow("200 not JSON, no result") << "removeMember"
                                                 << "DELETE"
                                                 << "/team/member/u1" << 200 << "<html>ok</html>"
                                                 << "";
        QTest::newRow("200 rename, any body") << "updateTeamName"
                                              << "PUT"
                                              << "/team" << 200 << "[1]"
                                              << "";
        // A 200 whose body lacks "members" fails in decoding and keeps that error's own type
        // instead of becoming an APIError.
        QTest::newRow("200 missing key") << "getMembers"
                                         << "GET"
                                         << "/team/members" << 200 << "{}"
                                         << "JsonDecodeError";
        // The "success" flag is decoded but not judged: false in a 200 answer still counts as a
        // completed call.
        QTest::newRow("200 join, success false")
            << "joinTeam"
            << "POST"
            << "/team/join" << 200 << R"({"success":false,"teamId":"t","teamName":"A","role":"member"})"
            << "";
        QTest::newRow("404 with error text") << "getMembers"
                                             << "GET"
                                             << "/team/members" << 404 << R"({"error":"No team"})"
                                             << "APIError: No team";
        QTest::newRow("404 without") << "getMembers"
                                     << "GET"
                                     << "/team/members" << 404 << ""
                                     << "APIError: Server error: 404";
        // getTeamInfo has a fixed message for 404, which wins over the server's "Gone". Other
        // operations show the server's text, as in the row "404 with error text".
        QTest::newRow("404 on the team") << "getTeamInfo"
                                         << "GET"
                                         << "/team" << 404 << R"({"error":"Gone"})"
                                         << "APIError: Not a team member";
        // Only getTeamInfo refreshes the token. The checks in statuses() for one request and no
        // refresh call are what prove it for this row.
        QTest::newRow("401 elsewhere, no refresh") << "getInvites"
                                                   << "GET"
                                                   << "/team/invites" << 401 << ""
                                                   << "APIError: Server error: 401";
        // The lookup has its own fallback message where the others would say "Server error: 410".
        // Text from the server still comes first, as the next row shows.
        QTest::newRow("410 lookup, empty") << "getInviteInfo"
                                           << "GET"
                                           << "/team/invite/info" << 410 << ""
                                           << "APIError: Invalid or expired invite";
        QTest::newRow("400 lookup with text") << "getInviteInfo"
                                              << "GET"
                                              << "/team/invite/info" << 400 << R"({"error":"Invite revoked"})"
                                              << "APIError: Invite revoked";
        // The error text is used only if the body decodes as an object of strings. The number
        // beside "boom" spoils that, so the message falls back to the status; the null in the next
        // row does the same, while the extra string "hint" in the last row does no harm.
        QTest::newRow("500 with a numeric member") << "getMembers"
                                                   << "GET"
                                                   << "/team/members" << 500 << R"({"error":"boom","code":5})"
                                                   << "APIError: Server error: 500";
        QTest::newRow("500 with a null member") << "joinTeam"
                                                << "POST"
                                                << "/team/join" << 500 << R"({"error":"boom","detail":null})"
                                                << "APIError: Server error: 500";
        QTest::newRow("500 with strings")
            << "joinTeam"
            << "POST"
            << "/team/join" << 500 << R"({"error":"Seats full","hint":"upgrade"})"
            << "APIError: Seats full";
    }

    void statuses()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);

        TeamClientFixture f;
        // The answer is bound to the method and path, so an operation that called another endpoint
        // would not receive it.
        f.server.script(
            method.toStdString(), path.toStdString(), {ScriptedResponse::json(status, body.toStdString())});
        QCOMPARE(outcome(run(f.service, operation)), expected);
        // No row may cause a second request or a refresh, which rules out hidden retries after the
        // 401 and 500 answers.
        QCOMPARE(f.server.requests().size(), size_t(1));
        QCOMPARE(f.refresher.calls, 0);
    }

    // "second" is the status of the answer to the resend, and "requests" counts everything that
    // reaches the server. The two messages for 401 differ: "Server error: 401" means the resend
    // was refused as well, "Please sign in to continue" that no new token was obtained.
    void teamRefreshesOnceAfter401_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("refreshFails");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("then 200") << 200 << false << "" << 2;
        QTest::newRow("401 twice") << 401 << false << "APIError: Server error: 401" << 2;
        QTest::newRow("then 404") << 404 << false << "APIError: Not a team member" << 2;
        // With no new token there is no resend, so the scripted 200 is left unused and the count
        // stays at 1.
        QTest::newRow("refresh fails") << 200 << true << "APIError: Please sign in to continue" << 1;
    }

    void teamRefreshesOnceAfter401()
    {
        QFETCH(int, second);
        QFETCH(bool, refreshFails);
        QFETCH(QString, expected);
        QFETCH(int, requests);

        TeamClientFixture f;
        f.refresher.failing = refreshFails;
        // The answers are given in order: 401 to the first request, then the row's status to the
        // resend. The body is a good team each time, so the status alone decides the outcome.
        f.server.script(
            "GET", "/team", {ScriptedResponse::json(401, ""), ScriptedResponse::json(second, teamJson)});
        QCOMPARE(outcome(run(f.service, QStringLiteral("getTeamInfo"))), expected);
        // Exactly one refresh in each row. A second 401 must not start another, or a backend that
        // keeps refusing would cause an endless loop.
        QCOMPARE(f.refresher.calls, 1);
        const auto sent = f.server.requests();
        QCOMPARE(int(sent.size()), requests);
        // The first request carries the token the fixture starts with. The resend must carry the
        // one from the refresh; sending the old token again would only earn another 401.
        QCOMPARE(sent.front().header("Authorization"), std::string("Bearer tok-1"));
        if (requests == 2)
            QCOMPARE(sent.back().header("Authorization"), std::string("Bearer fresh-1"));
    }

    void resendThatFailsIsNotAuthenticated()
    {
        // The resend's answer breaks off inside its body: a transport failure,
        // which the refresh turns into a request to sign in again.
        TeamClientFixture f;
        ScriptedResponse cut;
        // The first ten characters, {"id":"t", are sent before the connection ends, so the answer
        // has begun but cannot be complete.
        cut.pieces = {{teamJson.substr(0, 10), 0}};
        cut.drop = ScriptedResponse::Drop::ShortLength;
        f.server.script("GET", "/team", {ScriptedResponse::json(401, ""), cut});
        QCOMPARE(outcome(run(f.service, QStringLiteral("getTeamInfo"))),
            QStringLiteral("APIError: Please sign in to continue"));
        // A failed refresh gives the same message but stops after one request. The count of two
        // shows that the resend went out and that its broken answer caused the error.
        QCOMPARE(f.server.requests().size(), size_t(2));
    }

    void noTokenSendsNothing()
    {
        TeamClientFixture f;
        // Signing out must stop the token-bound operations before they reach the network, and a
        // missing token must not start a refresh.
        f.api.setIdToken(std::nullopt);
        for (const QString &operation : operations().keys()) {
            const QString result = outcome(run(f.service, operation));
            // The lookup needs no token. It has run by now, but no answer was scripted for it, so
            // its result is not compared; its request is checked after the loop.
            if (operation == u"getInviteInfo")
                continue;
            QCOMPARE(result, QStringLiteral("APIError: Please sign in to continue"));
        }
        // Only the lookup went out, and without an Authorization header.
        const auto sent = f.server.requests();
        // Ten operations ran and one request arrived, so the other nine failed before sending.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent.front().target, std::string("/team/invite/info?token=tok"));
        QVERIFY(!sent.front().hasHeader("Authorization"));
        // getTeamInfo refreshes after a 401 from the server, not when there was no token to send.
        QCOMPARE(f.refresher.calls, 0);
    }

    // Ids become one path segment and tokens one query value, so characters with a meaning in a
    // URL must arrive percent-encoded. Unencoded, "a/b" would name a deeper path and "a#b" would
    // be cut at the hash.
    void idsAndTokensAsSent_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("target"); // empty: nothing may be sent

        QTest::newRow("id with slash") << "removeMember"
                                       << "a/b"
                                       << "/team/member/a%2Fb";
        QTest::newRow("id with ampersand, hash") << "revokeInvite"
                                                 << "a&b#c"
                                                 << "/team/invite/a%26b%23c";
        // A space becomes %20 and a plus %2B. Many servers read a bare plus in a query as a space,
        // so the token rows expect the same encoding.
        QTest::newRow("id with plus, space") << "changeMemberRole"
                                             << "a+b c"
                                             << "/team/member/a%2Bb%20c/role";
        QTest::newRow("id with query mark") << "removeMember"
                                            << "x?y=1"
                                            << "/team/member/x%3Fy%3D1";
        // Dots are refused only when they make up the whole segment; inside an id they are
        // ordinary characters and stay as they are.
        QTest::newRow("id with dots inside") << "removeMember"
                                             << "a..b"
                                             << "/team/member/a..b";
        // Percent-encoding leaves dots alone, so /team/member/.. would resolve to /team/, and the
        // DELETE would hit another resource. Such ids are refused before sending, as is a single
        // dot.
        QTest::newRow("id ..") << "removeMember"
                               << ".."
                               << "";
        QTest::newRow("id .") << "revokeInvite"
                              << "."
                              << "";
        // An empty id would leave the path /team/member//role, which names no member, so it is
        // refused as well.
        QTest::newRow("empty id") << "changeMemberRole"
                                  << ""
                                  << "";
        // Left as it is, the ampersand would end the token at "a" and add a second query item,
        // admin=1.
        QTest::newRow("token with ampersand") << "getInviteInfo"
                                              << "a&admin=1"
                                              << "/team/invite/info?token=a%26admin%3D1";
        QTest::newRow("token with hash") << "getInviteInfo"
                                         << "a#b"
                                         << "/team/invite/info?token=a%23b";
        QTest::newRow("token with plus") << "getInviteInfo"
                                         << "a+b"
                                         << "/team/invite/info?token=a%2Bb";
        // The dots that are refused in an id are fine here, because a query value takes no part in
        // resolving the path.
        QTest::newRow("token with slash, dots") << "getInviteInfo"
                                                << "../x/y"
                                                << "/team/invite/info?token=..%2Fx%2Fy";
        // The accented letter is two bytes in UTF-8, C3 A9, and each is encoded on its own. The
        // leading space is sent too, not trimmed.
        QTest::newRow("token with space, accent")
            << "getInviteInfo" << QString::fromUtf8(" caf\xc3\xa9") << "/team/invite/info?token=%20caf%C3%A9";
    }

    void idsAndTokensAsSent()
    {
        QFETCH(QString, operation);
        QFETCH(QString, value);
        QFETCH(QString, target);

        TeamClientFixture f;
        QString result;
        // Called directly because the entries of operations() have fixed arguments. The last
        // branch takes any other name, so a row for a new operation needs a branch of its own
        // here.
        if (operation == u"removeMember")
            result = outcome(failureOf(f.service.removeMember(value)));
        else if (operation == u"revokeInvite")
            result = outcome(failureOf(f.service.revokeInvite(value)));
        else if (operation == u"changeMemberRole")
            result = outcome(failureOf(f.service.changeMemberRole(value, QStringLiteral("member"))));
        else
            result = outcome(failureOf(f.service.getInviteInfo(value)));

        const auto sent = f.server.requests();
        if (target.isEmpty()) {
            // The refusal must come before anything is sent, and with a message of its own, so
            // that it can't be mistaken for an answer from the server.
            QVERIFY(sent.empty());
            QCOMPARE(result, QStringLiteral("APIError: Invalid URL"));
            return;
        }
        QCOMPARE(sent.size(), size_t(1));
        // Compares the target as it was sent, still encoded. Comparing decoded text alone would
        // not tell "a%2Fb" from "a/b".
        QCOMPARE(QString::fromStdString(sent.front().target), target);
        if (operation == u"getInviteInfo") {
            // The server reads one query item holding the whole value.
            QCOMPARE(QString::fromStdString(sent.front().query), QStringLiteral("token=") + value);
        }
    }

    void transportFailuresKeepTheirTypes()
    {
        // Nobody listening: the transport's own error.
        quint16 closedPort = 0;
        {
            // Starting a server and letting it go at the end of the block yields a port that was
            // free a moment ago. The number is kept, and the connection below is refused as long
            // as no other process takes the port in between.
            TestBackendServer gone;
            closedPort = quint16(gone.port());
        }
        APIService api(QStringLiteral("http://127.0.0.1:%1/api").arg(closedPort));
        // Without a token getMembers would stop at "Please sign in to continue" and never try the
        // port.
        api.setIdToken(QStringLiteral("t"));
        // The service gets the team address directly and only a pointer to the API object, which
        // is declared first and so outlives both services.
        TeamService refused(QStringLiteral("http://127.0.0.1:%1/team").arg(closedPort), &api);
        QCOMPARE(outcome(failureOf(refused.getMembers())), QStringLiteral("TransportError"));

        // Qt reports a peer that does not speak HTTP as a closed connection.
        RawSocketServer raw(QByteArray("SSH-2.0-OpenSSH\r\n"));
        // Shares the API object but has its own address. The lookup is used here, so a signed-out
        // and a signed-in operation are both covered.
        TeamService garbled(raw.url(QStringLiteral("/team")), &api);
        QCOMPARE(
            outcome(failureOf(garbled.getInviteInfo(QStringLiteral("t")))), QStringLiteral("TransportError"));
    }
};

// The guiless main gives the event loop that networking needs without requiring a display. The
// .moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestTeamService)
#include "tst_teamservice.moc"

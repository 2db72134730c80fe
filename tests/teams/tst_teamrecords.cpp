// The team records decode strictly: required keys present and of their JSON
// type, optional ones absent when missing or null, unknown keys ignored.

#include "model/Errors.h"
#include "model/Models.h"
#include "teams/TeamRecords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tovella;

namespace {

// Decodes json as the named record; false when the decoder refuses it.
bool decodes(const QString &record, const QByteArray &json)
{
    try {
        // The name picks the type at run time because a data row can hold a string but not a
        // template argument. A misspelt name aborts the whole run through qFatal instead of
        // passing as a refused record.
        if (record == u"TeamInfo")
            decodeRecord<TeamInfo>(json);
        else if (record == u"TeamMember")
            decodeRecord<TeamMember>(json);
        else if (record == u"TeamInvite")
            decodeRecord<TeamInvite>(json);
        else if (record == u"InviteInfo")
            decodeRecord<InviteInfo>(json);
        else if (record == u"InviteResult")
            decodeRecord<InviteResult>(json);
        else if (record == u"JoinResult")
            decodeRecord<JoinResult>(json);
        else if (record == u"ChangeRoleResult")
            decodeRecord<ChangeRoleResult>(json);
        else if (record == u"MembersResponse")
            decodeRecord<MembersResponse>(json);
        else if (record == u"InvitesResponse")
            decodeRecord<InvitesResponse>(json);
        else
            qFatal("unknown record");
    } catch (const JsonDecodeError &) {
        // Only the decoder's own error counts as a refusal. Any other exception leaves the
        // function, so a row expecting false cannot pass by accident.
        return false;
    }
    return true;
}

// The closing brace is left off on purpose, here and in member, so that a row can add more keys
// before closing the object. Used alone the text is not valid JSON.
const char team[] = R"({"id":"t1","name":"Acme","seats":5,"usedSeats":2,"pendingInvites":1,"role":"owner")";
const char member[] = R"({"userId":"u1","email":"a@b.c","displayName":"","role":"member")";

QByteArray teamWith(const char *extra)
{
    // The extra text must be empty or begin with a comma: ,"createdAt":null gives a complete
    // object with one more key.
    return QByteArray(team) + extra + "}";
}

} // namespace

class TestTeamRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");

        // This row has no createdAt and the next has it as null; both are accepted, as the key is
        // optional.
        QTest::newRow("team") << "TeamInfo" << teamWith("") << true;
        QTest::newRow("team, createdAt null") << "TeamInfo" << teamWith(R"(,"createdAt":null)") << true;
        QTest::newRow("team, extra keys") << "TeamInfo" << teamWith(R"(,"plan":{"x":1},"n":[1])") << true;
        // Written out in full because the shared text already contains a role. The next row shows
        // that null is no substitute for a required value.
        QTest::newRow("team without role")
            << "TeamInfo" << QByteArray(R"({"id":"t","name":"n","seats":1,"usedSeats":0,"pendingInvites":0})")
            << false;
        QTest::newRow("team, role null")
            << "TeamInfo"
            << QByteArray(R"({"id":"t","name":"n","seats":1,"usedSeats":0,"pendingInvites":0,"role":null})")
            << false;
        QTest::newRow("team, seats as text")
            << "TeamInfo"
            << QByteArray(
                   R"({"id":"t","name":"n","seats":"5","usedSeats":0,"pendingInvites":0,"role":"owner"})")
            << false;
        // A fraction is refused rather than rounded or cut to 2.
        QTest::newRow("team, fractional seats")
            << "TeamInfo"
            << QByteArray(
                   R"({"id":"t","name":"n","seats":2.5,"usedSeats":0,"pendingInvites":0,"role":"owner"})")
            << false;
        // Zero is the lowest count accepted, so a team without seats still decodes; the rows after
        // this one go below it.
        QTest::newRow("team, no seats, nothing pending")
            << "TeamInfo"
            << QByteArray(
                   R"({"id":"t","name":"n","seats":0,"usedSeats":0,"pendingInvites":0,"role":"owner"})")
            << true;
        // One count at a time is set to -3 while the other two keep valid values, so each row
        // fails because of the count in its name. Inserting an existing key replaces its value.
        for (const char *count : {"seats", "usedSeats", "pendingInvites"}) {
            QJsonObject team {{"id", "t"}, {"name", "n"}, {"seats", 5}, {"usedSeats", 5},
                {"pendingInvites", 0}, {"role", "owner"}};
            team.insert(QLatin1String(count), -3);
            QTest::addRow("team, negative %s", count) << "TeamInfo" << QJsonDocument(team).toJson() << false;
        }
        QTest::newRow("team, createdAt a number") << "TeamInfo" << teamWith(R"(,"createdAt":1)") << false;
        QTest::newRow("not an object") << "TeamInfo" << QByteArray("[]") << false;
        QTest::newRow("not JSON") << "TeamInfo" << QByteArray("<html>") << false;

        // The append supplies the missing brace. The rows below put monthlyRequests before it, and
        // its optional value follows the counts: null and 0 pass, -1 and text do not.
        QTest::newRow("member") << "TeamMember" << QByteArray(member).append('}') << true;
        QTest::newRow("member, requests null")
            << "TeamMember" << QByteArray(member).append(R"(,"monthlyRequests":null})") << true;
        QTest::newRow("member, no requests yet")
            << "TeamMember" << QByteArray(member).append(R"(,"monthlyRequests":0})") << true;
        QTest::newRow("member, negative requests")
            << "TeamMember" << QByteArray(member).append(R"(,"monthlyRequests":-1})") << false;
        QTest::newRow("member, requests as text")
            << "TeamMember" << QByteArray(member).append(R"(,"monthlyRequests":"12"})") << false;
        QTest::newRow("members") << "MembersResponse" << QByteArray(R"({"members":[)") + member + "}]}"
                                 << true;
        // The first item is valid and the second is not. The whole response is refused, so callers
        // get a complete list or an error, not a shortened list.
        QTest::newRow("members, one bad member fails the list")
            << "MembersResponse"
            << QByteArray(R"({"members":[)") + member + "}," + member + R"(,"monthlyRequests":"x"}]})"
            << false;
        // A missing list is an error, whereas the empty invites list below is a valid answer.
        QTest::newRow("members, no list") << "MembersResponse" << QByteArray("{}") << false;
        QTest::newRow("members, item not an object")
            << "MembersResponse" << QByteArray(R"({"members":["u1"]})") << false;

        // The status is not checked against a fixed set of words, so code that uses it has to cope
        // with values it does not know. It must be present, as the next row shows.
        QTest::newRow("invite, any status")
            << "TeamInvite" << QByteArray(R"({"id":"i","email":"e","status":"accepted","expiresAt":null})")
            << true;
        QTest::newRow("invite without status")
            << "TeamInvite" << QByteArray(R"({"id":"i","email":"e"})") << false;
        QTest::newRow("invites, empty") << "InvitesResponse" << QByteArray(R"({"invites":[]})") << true;

        QTest::newRow("invite info") << "InviteInfo"
                                     << QByteArray(
                                            R"({"teamName":"A","inviterEmail":"x","invitedEmail":"y"})")
                                     << true;
        QTest::newRow("invite info, invitedEmail null")
            << "InviteInfo" << QByteArray(R"({"teamName":"A","inviterEmail":"x","invitedEmail":null})")
            << false;

        // A false success is valid data and does not throw, here and in the join and role results.
        // Callers have to look at the flag themselves after decoding.
        QTest::newRow("invite result, success false")
            << "InviteResult"
            << QByteArray(R"({"success":false,"inviteId":"i","inviteLink":"l","expiresAt":"d"})") << true;
        QTest::newRow("invite result, success as text")
            << "InviteResult"
            << QByteArray(R"({"success":"true","inviteId":"i","inviteLink":"l","expiresAt":"d"})") << false;
        QTest::newRow("join result, success false")
            << "JoinResult" << QByteArray(R"({"success":false,"teamId":"t","teamName":"A","role":"member"})")
            << true;
        QTest::newRow("join result without teamName")
            << "JoinResult" << QByteArray(R"({"success":true,"teamId":"t","role":"member"})") << false;
        QTest::newRow("role result, success false")
            << "ChangeRoleResult" << QByteArray(R"({"success":false,"role":"admin","message":"m"})") << true;
        QTest::newRow("role result without message")
            << "ChangeRoleResult" << QByteArray(R"({"success":true,"role":"admin"})") << false;
    }

    void decoding()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(decodes(record, json), ok);
    }

    void valuesAreKeptAsSent()
    {
        // The blanks around the name survive, and 6 used seats out of 5 are accepted: each count
        // is checked by itself, not against the other.
        const TeamInfo info = decodeRecord<TeamInfo>(
            R"({"id":"t","name":" Acme ","seats":5,"usedSeats":6,"pendingInvites":0,"role":"Owner"})");
        QCOMPARE(info.name, QStringLiteral(" Acme "));
        QCOMPARE(info.usedSeats, 6);
        QVERIFY(!info.createdAt);
        // Roles are compared exactly: another case is another role.
        QCOMPARE(info.role, QStringLiteral("Owner"));
        QVERIFY(info.role != QLatin1String(TeamRole::owner));

        const TeamInvite invite = decodeRecord<TeamInvite>(
            R"({"id":"i","email":"e","status":"pending","expiresAt":"2026-01-02T03:04:05.678Z"})");
        // The time stays a string, milliseconds and zone letter included, so decoding neither
        // parses nor reformats it.
        QCOMPARE(invite.expiresAt, QStringLiteral("2026-01-02T03:04:05.678Z"));
    }

    void encodesWithTheSameKeys()
    {
        const QByteArray json
            = R"({"userId":"u","email":"e","displayName":"D","role":"admin","monthlyRequests":7})";
        const TeamMember member = decodeRecord<TeamMember>(json);
        // Going out and back in must give an equal record. This would miss a key that is wrongly
        // named in both directions, but the first decode starts from literal JSON and would refuse
        // a misnamed required key.
        QCOMPARE(TeamMember::fromJson(member.toJson()), member);
        // An absent optional is left out of the output rather than written as null.
        QVERIFY(!member.toJson().contains(QStringLiteral("joinedAt")));

        // Here the optional is present, so the round trip covers writing it as well as leaving it
        // out.
        const TeamInfo info = decodeRecord<TeamInfo>(teamWith(R"(,"createdAt":"2026-01-01")"));
        QCOMPARE(TeamInfo::fromJson(info.toJson()), info);
    }
};

// Decoding needs no window system, so a QCoreApplication is enough and the test can run without a
// display.
QTEST_GUILESS_MAIN(TestTeamRecords)
#include "tst_teamrecords.moc"

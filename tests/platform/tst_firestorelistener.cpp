// The user-document listener over real HTTP: the document served, changed,
// deleted and refused by the loopback stand-in.
#include "platform/FirestoreDocumentListener.h"

#include "FirestoreStandIn.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace tovella;
using namespace tovella::test;

namespace {

const QString kUsers = QStringLiteral("users");

struct Recorder
{
    QList<DocumentEvent> events;
    // The callback holds a pointer to this recorder, so the recorder must stay in place while
    // events can still arrive. The tests declare it before the registration, which is therefore
    // destroyed first.
    DocumentListener::Callback callback()
    {
        return [this](const DocumentEvent &e) { events.append(e); };
    }
};

} // namespace

class TestFirestoreListener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A listener that went away wakes its sleeping poll from the event loop.
    void cleanup() { QCoreApplication::processEvents(); }

    // One registration goes through all the steps, so each index into rec.events counts on the
    // steps before it having delivered exactly one event each.
    void followsTheDocumentThroughChangesAndDeletion()
    {
        FirestoreStandIn db;
        db.setDocument(kUsers, QStringLiteral("u1"),
            {{QStringLiteral("teamName"), QStringLiteral("Ink & Co")}, {QStringLiteral("seats"), 4}});
        FirestoreDocumentListener listener(
            db.baseUrl(), db.projectId(), [] { return QStringLiteral("tok-1"); });
        // Short enough for many polls to fit into the five seconds a QTRY_ macro waits by default.
        listener.setPollIntervalMs(20);
        Recorder rec;
        auto registration = listener.listen(kUsers, QStringLiteral("u1"), rec.callback());
        QVERIFY(rec.events.isEmpty()); // never from within listen()

        QTRY_COMPARE(rec.events.size(), 1);
        QCOMPARE(rec.events[0].kind, DocumentEvent::Kind::fields);
        QCOMPARE(rec.events[0].data.value(QStringLiteral("teamName")), QVariant(QStringLiteral("Ink & Co")));
        QCOMPARE(rec.events[0].data.value(QStringLiteral("seats")), QVariant(qint64(4)));
        QCOMPARE(db.readRequests(kUsers, QStringLiteral("u1")).front().header("Authorization"),
            std::string("Bearer tok-1"));

        // Unchanged reads deliver nothing new.
        const int readsBefore = db.reads(kUsers, QStringLiteral("u1"));
        // Waits on the server's own count instead of a fixed time: with one read so far, the check
        // below runs once there have been three.
        QTRY_VERIFY(db.reads(kUsers, QStringLiteral("u1")) >= readsBefore + 2);
        QCOMPARE(rec.events.size(), 1);

        db.setDocument(kUsers, QStringLiteral("u1"), {{QStringLiteral("teamRole"), QStringLiteral("admin")}});
        QTRY_COMPARE(rec.events.size(), 2);
        // The whole map is compared: teamName and seats must be gone, as a change replaces the
        // earlier fields and is not merged into them.
        QCOMPARE(rec.events[1].data, (QVariantMap {{QStringLiteral("teamRole"), QStringLiteral("admin")}}));

        db.deleteDocument(kUsers, QStringLiteral("u1"));
        QTRY_COMPARE(rec.events.size(), 3);
        QCOMPARE(rec.events[2].kind, DocumentEvent::Kind::noDocument);

        // The deletion did not end the registration: the same one has to report this refusal too.
        db.refuse(kUsers, QStringLiteral("u1"), 500, QStringLiteral("INTERNAL"));
        QTRY_COMPARE(rec.events.size(), 4);
        QCOMPARE(rec.events[3].kind, DocumentEvent::Kind::error);
        QVERIFY(rec.events[3].error.contains(QStringLiteral("500")));

        // Removed: no more reads, no more events; removing again is harmless.
        registration->remove();
        registration->remove();
        // Three poll intervals, so that a read already under way at removal can reach the server
        // before the count is taken.
        QTest::qWait(60);
        const int readsAfterRemove = db.reads(kUsers, QStringLiteral("u1"));
        db.setDocument(kUsers, QStringLiteral("u1"), {{QStringLiteral("teamName"), QStringLiteral("Later")}});
        QTest::qWait(100);
        // One late read is allowed for. A poll still running at 20 ms could make about five in the
        // 100 ms waited, so it would be noticed.
        QVERIFY(db.reads(kUsers, QStringLiteral("u1")) <= readsAfterRemove + 1);
        QCOMPARE(rec.events.size(), 4);
    }

    // Integers come as decimal text, or as a JSON number; either is read only
    // when it is a whole number in 64 bits, else the field is left out.
    void integerFieldsAreRangeChecked_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("expected");
        // An invalid QVariant stands for a field left out, and it is also what value() returns for
        // a missing key.
        const QVariant absent;
        QTest::newRow("text") << QByteArray(R"("42")") << QVariant(qint64(42));
        QTest::newRow("highest as text")
            << QByteArray(R"("9223372036854775807")") << QVariant(std::numeric_limits<qint64>::max());
        QTest::newRow("lowest as text")
            << QByteArray(R"("-9223372036854775808")") << QVariant(std::numeric_limits<qint64>::min());
        // One above the highest qint64, 9223372036854775807.
        QTest::newRow("2^63 as text") << QByteArray(R"("9223372036854775808")") << absent;
        QTest::newRow("not a number") << QByteArray(R"("12abc")") << absent;
        QTest::newRow("number") << QByteArray("-7") << QVariant(qint64(-7));
        // A double cannot hold this number and would round it to 9007199254740992, so the row
        // fails if the value passes through one.
        QTest::newRow("2^53 + 1 as a number")
            << QByteArray("9007199254740993") << QVariant(qint64(9007199254740993));
        QTest::newRow("1e300") << QByteArray("1e300") << absent;
        QTest::newRow("-1e300") << QByteArray("-1e300") << absent;
        // As a double the highest qint64 rounds up to 2^63 itself, so a check for "not above the
        // highest" made in doubles would let this value through.
        QTest::newRow("2^63 as a number") << QByteArray("9223372036854775808") << absent;
        QTest::newRow("fraction") << QByteArray("2.5") << absent;
        QTest::newRow("true") << QByteArray("true") << absent;
    }

    void integerFieldsAreRangeChecked()
    {
        QFETCH(QByteArray, json);
        QFETCH(QVariant, expected);
        // The row's text is spliced in unchanged, so its own quotes decide between text and
        // number: "42" with quotes gives {"integerValue":"42"}, while -7 gives
        // {"integerValue":-7}.
        const QJsonObject fields = QJsonDocument::fromJson(R"({"seats":{"integerValue":)" + json
            + R"(},"list":{"arrayValue":{"values":[{"integerValue":)" + json + R"(}]}}})")
                                       .object();
        // Text that does not parse would give an empty object, and the rows expecting an absent
        // field would then pass this far without testing anything.
        QVERIFY(!fields.isEmpty());
        const QVariantMap data = FirestoreDocumentListener::decodeFields(fields);
        // Checked apart from the value, because value() cannot tell a missing key from one stored
        // with an invalid QVariant.
        QCOMPARE(data.contains(QStringLiteral("seats")), expected.isValid());
        QCOMPARE(data.value(QStringLiteral("seats")), expected);
        // In a list the place stays, empty.
        QCOMPARE(data.value(QStringLiteral("list")).toList(), QVariantList {expected});
    }

    void refreshesARefusedTokenOnce()
    {
        FirestoreStandIn db;
        // The refusal is tied to the document and not to a token, so the retry with the fresh
        // token fails as well.
        db.refuse(kUsers, QStringLiteral("u1"), 401, QStringLiteral("UNAUTHENTICATED"));
        int refreshes = 0;
        QString token = QStringLiteral("stale");
        // Both lambdas refer to the locals above, which therefore have to be declared before the
        // listener and outlive it.
        FirestoreDocumentListener listener(
            db.baseUrl(), db.projectId(), [&] { return token; },
            [&]() -> QCoro::Task<QString> {
                ++refreshes;
                token = QStringLiteral("fresh");
                co_return token;
            });
        // Longer than QTRY_COMPARE waits, so the second read counted below must be the retry and
        // cannot be the next poll.
        listener.setPollIntervalMs(10'000);
        Recorder rec;
        auto registration = listener.listen(kUsers, QStringLiteral("u1"), rec.callback());
        QTRY_COMPARE(rec.events.size(), 1);
        // Still refused with the fresh token: one refresh, then the error.
        QCOMPARE(refreshes, 1);
        QCOMPARE(rec.events[0].kind, DocumentEvent::Kind::error);
        const auto reads = db.readRequests(kUsers, QStringLiteral("u1"));
        // QCOMPARE leaves the test on a mismatch, so reads[1] exists when the next line uses it.
        QCOMPARE(reads.size(), size_t(2));
        QCOMPARE(reads[1].header("Authorization"), std::string("Bearer fresh"));
    }

    void withoutATokenNothingIsRead()
    {
        FirestoreStandIn db;
        // The document exists, so the error expected below comes from the missing token and not
        // from a missing document.
        db.setDocument(kUsers, QStringLiteral("u1"), {});
        FirestoreDocumentListener listener(
            db.baseUrl(), db.projectId(), [] { return std::optional<QString>(); });
        Recorder rec;
        auto registration = listener.listen(kUsers, QStringLiteral("u1"), rec.callback());
        QTRY_COMPARE(rec.events.size(), 1);
        QCOMPARE(rec.events[0].kind, DocumentEvent::Kind::error);
        QCOMPARE(db.reads(kUsers, QStringLiteral("u1")), 0);
    }

    void anIdentifierStaysOneSegment()
    {
        FirestoreDocumentListener listener(
            QStringLiteral("https://db.example"), QStringLiteral("p"), [] { return QStringLiteral("t"); });
        const QString url
            = listener.documentUrl(kUsers, QStringLiteral("../admins/x?y")).toString(QUrl::FullyEncoded);
        // Were the slashes left bare, "../admins/x" would climb out of users into another
        // collection, and "?y" would become a query. The dots may stay, since with %2F after them
        // they are no longer a segment of their own.
        QCOMPARE(url,
            QStringLiteral("https://db.example/v1/projects/p/databases/(default)/documents/users/"
                           "..%2Fadmins%2Fx%3Fy"));
    }
};

QTEST_GUILESS_MAIN(TestFirestoreListener)
#include "tst_firestorelistener.moc"

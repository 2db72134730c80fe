// What every agent request carries besides the history: the tool catalogue
// and the system prompt, pinned by golden files.

#include "agent/AgentService.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace tovella;

namespace {

QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(AGENT_GOLDEN_DIR "/") + name);
    // qFatal ends the whole run, so a missing file cannot pass for an empty expected text.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing golden file %s", qPrintable(name));
    return file.readAll();
}

// A prompt of its own, so that a difference shows where it starts.
void compareText(const QString &actual, const QString &expected)
{
    if (actual == expected)
        return;
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Shows up to 120 characters, starting 40 before the difference: at 100 the excerpt begins at
    // 60, at 10 it begins at 0.
    QFAIL(qPrintable(QStringLiteral("texts differ at %1:\n  actual:   %2\n  expected: %3")
                         .arg(at)
                         .arg(actual.mid(std::max<qsizetype>(0, at - 40), 120))
                         .arg(expected.mid(std::max<qsizetype>(0, at - 40), 120))));
}

// A fixed instant keeps the built prompts the same on every run. In Berlin it is 14:00, as summer
// time has not begun by that date.
const QDateTime kNow = QDateTime(QDate(2025, 3, 15), QTime(13, 0, 0, 250), QTimeZone::utc());

QString prompt(const std::optional<QString> &name, const QStringList &accounts,
    const std::optional<QString> &context, const std::optional<QString> &clipboard)
{
    return AgentService::buildSystemPrompt(kNow, QTimeZone::utc(), name, accounts, context, clipboard);
}

} // namespace

class AgentInstructionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueMatchesGolden()
    {
        const QJsonArray expected
            = QJsonDocument::fromJson(golden(QStringLiteral("tool_catalogue.json"))).array();
        // Text that is not valid JSON would give an empty array and a loop that compares nothing.
        // A new tool changes both the golden file and this number.
        QCOMPARE(expected.size(), 13);
        const QJsonArray &catalogue = AgentService::toolDefinitions();
        // Entry by entry first, so that a failure stops at one tool. A catalogue that is too short
        // also fails here, since at() past its end gives an undefined value and so an empty
        // object.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(catalogue.at(i).toObject(), expected.at(i).toObject());
        // Catches entries after the last expected one, which the loop does not reach.
        QCOMPARE(catalogue, expected);
    }

    void promptMatchesGoldens_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("everything");
        QTest::addColumn<QString>("file");
        QTest::newRow("Berlin, every block") << "Europe/Berlin" << true << "prompt_berlin.txt";
        QTest::newRow("UTC, nothing known") << "UTC" << false << "prompt_utc.txt";
    }

    void promptMatchesGoldens()
    {
        QFETCH(QString, zone);
        QFETCH(bool, everything);
        QFETCH(QString, file);
        const QString built = everything
            ? AgentService::buildSystemPrompt(kNow, QTimeZone(zone.toUtf8()), QStringLiteral("Ada Lovelace"),
                {QStringLiteral("ada@work.example.com"), QStringLiteral("ada@mail.example.org"),
                    QStringLiteral("a.l@example.net")},
                QStringLiteral("[Text Editor] Dear Charles, about the engine"),
                QStringLiteral("Notes for the meeting on Tuesday"))
            : AgentService::buildSystemPrompt(
                kNow, QTimeZone(zone.toUtf8()), std::nullopt, {}, std::nullopt, std::nullopt);
        compareText(built, QString::fromUtf8(golden(file)));
    }

    void emptyNameIsNoName()
    {
        // QString() arrives as an optional that holds an empty string, which is not the same
        // argument as nullopt.
        QCOMPARE(prompt(QString(), {}, std::nullopt, std::nullopt),
            prompt(std::nullopt, {}, std::nullopt, std::nullopt));
        // Two equal prompts could both be wrong, so this also pins that the next bullet follows
        // directly on the line before it.
        QVERIFY(prompt(QString(), {}, std::nullopt, std::nullopt).contains(u"actual name\n- Match"));
    }

    void clipboardBlock_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expectedBlock"); // empty: no clipboard block
        const QString header
            = QStringLiteral("\nCLIPBOARD CONTENT (the user's current clipboard \u2014 use as "
                             "context if relevant to their request):\n");
        // 150 characters copied from the note the user looks at.
        const QString copied = QStringLiteral("0123456789").repeated(15);
        QTest::newRow("short, no context") << QString() << "x" << header + "x";
        QTest::newRow("copied from the context")
            << "[Notes] before " + copied + " after" << copied << QString();
        // The clipboard is 104 characters long and its tail is not in the context, but a match of
        // its first 100 is enough to leave the block out.
        QTest::newRow("its first 100 characters in the context")
            << "[Notes] " + copied.left(100) << copied + "tail" << QString();
        // One character short of that match, so all 150 characters are shown.
        QTest::newRow("99 of them in the context")
            << "[Notes] " + copied.left(99) << copied << header + copied;
        QTest::newRow("case differs") << "[Notes] HELLO"
                                      << "hello" << header + "hello";
        // User-perceived characters: each family emoji is one, though many
        // UTF-16 units long.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        // One family is 8 UTF-16 units, so 40000 units go in and 16000 come out: 2000 whole emoji,
        // none cut in the middle.
        QTest::newRow("long, cut by characters")
            << QString() << family.repeated(5000) << header + family.repeated(2000);
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void clipboardBlock()
    {
        QFETCH(QString, context);
        QFETCH(QString, clipboard);
        QFETCH(QString, expectedBlock);
        // Rows hold plain strings, so an empty context and a null clipboard stand for nullopt
        // here.
        const QString built
            = prompt(std::nullopt, {}, context.isEmpty() ? std::nullopt : std::optional(context),
                clipboard.isNull() ? std::nullopt : std::optional(clipboard));
        const QString before = QStringLiteral("answer as the \"from\" field.\n");
        const qsizetype start = built.indexOf(before) + before.size();
        const qsizetype end = built.indexOf(QStringLiteral("\n\nRULES:"));
        const QString contextPart = context.isEmpty()
            ? QString()
            : QStringLiteral(
                  "\nCURRENT CONTEXT (what the user is looking at right now \u2014 use this to understand "
                  "their request):\n")
                + context;
        // The newline between the two parts stays even when both are absent; the slice is then
        // just that newline.
        QCOMPARE(built.mid(start, end - start), contextPart + u'\n' + expectedBlock);
    }

    void emptyContextLeavesItsLine()
    {
        const QString built = prompt(std::nullopt, {}, QString(), std::nullopt);
        QVERIFY(!built.contains(u"CURRENT CONTEXT (what"));
        // One newline ends the line, one is the separator and two lead up to RULES, the same as
        // with no context at all.
        QVERIFY(built.contains(u"\"from\" field.\n\n\n\nRULES:"));
    }
};

QTEST_GUILESS_MAIN(AgentInstructionsTest)
#include "AgentInstructionsTest.moc"

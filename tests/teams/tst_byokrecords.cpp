// The provider-key records read from and written to the backend's JSON.

#include "model/Errors.h"
#include "model/Models.h"
#include "teams/BYOKLimitText.h"
#include "teams/BYOKRecords.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace tovella;

namespace {

// Turns a decoding failure into an empty optional, so a row can state the outcome as a plain flag.
// Any other exception type still escapes and fails the test.
template<typename Record>
std::optional<Record> decode(const QByteArray &json)
{
    try {
        return decodeRecord<Record>(json);
    } catch (const JsonDecodeError &) {
        return std::nullopt;
    }
}

// QJsonObject keeps its keys sorted and the compact form has no whitespace, so the result can be
// compared byte for byte with a literal.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// The table tests pair a JSON text with whether it decodes, and for texts that do, check what is
// written back. They need neither a server nor a running event loop.
class TestBYOKRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void status_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Compared only for rows that decode; the 0 in the failing rows is a filler.
        QTest::addColumn<int>("providers");
        QTest::newRow("empty") << QByteArray(R"({"enabled":false,"providers":{},"enabledModels":[]})") << true
                               << 0;
        // Two entries are expected because the provider map is keyed by the backend's own names,
        // including one that BYOKProvider lacks. The stray "x" must not make decoding fail, nor
        // must a null validatedAt.
        QTest::newRow("unknown provider kept, unknown key ignored") << QByteArray(
            R"({"enabled":true,"x":1,"providers":{"mistral":{"hasKey":true,"validated":true},)"
            R"("openai":{"hasKey":true,"validated":false,"validatedAt":null}},"enabledModels":["m"]})")
                                                                    << true << 2;
        // The list is required: leaving it out is an error, not an empty list.
        QTest::newRow("no enabledModels") << QByteArray(R"({"enabled":true,"providers":{}})") << false << 0;
        QTest::newRow("providers null")
            << QByteArray(R"({"enabled":true,"providers":null,"enabledModels":[]})") << false << 0;
        QTest::newRow("enabled as text")
            << QByteArray(R"({"enabled":"yes","providers":{},"enabledModels":[]})") << false << 0;
        // One incomplete entry fails the whole status instead of being dropped from the map.
        QTest::newRow("entry without validated")
            << QByteArray(R"({"enabled":true,"providers":{"google":{"hasKey":true}},"enabledModels":[]})")
            << false << 0;
    }

    void status()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(int, providers);
        const std::optional<BYOKStatus> s = decode<BYOKStatus>(json);
        QCOMPARE(s.has_value(), decodes);
        if (s) {
            QCOMPARE(s->providers.size(), providers);
            // Writing the record and reading it again must give an equal one, which also covers
            // the provider that is not in the enum.
            QCOMPARE(decode<BYOKStatus>(compact(s->toJson())), s);
        }
    }

    void validatedAtAbsentIsNotWritten()
    {
        // A missing validatedAt and a null one both decode to an empty optional, and an empty
        // optional is written by leaving the key out, never as null.
        for (const QByteArray &json : {QByteArray(R"({"hasKey":true,"validated":true})"),
                 QByteArray(R"({"hasKey":true,"validated":true,"validatedAt":null})")}) {
            const auto s = decode<BYOKProviderStatus>(json);
            QVERIFY(s && !s->validatedAt);
            QVERIFY(!s->toJson().contains("validatedAt"));
        }
    }

    void validationResult()
    {
        // The error text is optional, but success is not: the last check has only an error and
        // must fail to decode.
        const auto refused = decode<BYOKValidationResult>(R"({"success":false})");
        QVERIFY(refused && !refused->success && !refused->error);
        const auto withText = decode<BYOKValidationResult>(R"({"success":false,"error":"Bad key"})");
        QCOMPARE(withText->error, QStringLiteral("Bad key"));
        QVERIFY(!decode<BYOKValidationResult>(R"({"error":"x"})"));
    }

    void limits_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // The expected text has no "limits" wrapper: the response is read as {"limits":{...}},
        // while BYOKLimits writes the inner object alone.
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("empty") << QByteArray(R"({"limits":{}})") << true << QByteArray("{}");
        QTest::newRow("one") << QByteArray(R"({"limits":{"ratePerMinute":20}})") << true
                             << QByteArray(R"({"ratePerMinute":20})");
        // Null means no limit and disappears on writing, whereas 0 is a limit that is set and has
        // to survive.
        QTest::newRow("null is absent")
            << QByteArray(R"({"limits":{"ratePerMinute":null,"contextMaxChars":0}})") << true
            << QByteArray(R"({"contextMaxChars":0})");
        // This is 2^63 - 1. A double cannot hold it and would round to 2^63, so a detour through
        // floating point would change the written digits.
        QTest::newRow("64-bit exact") << QByteArray(R"({"limits":{"maxWordsPerCheck":9223372036854775807}})")
                                      << true << QByteArray(R"({"maxWordsPerCheck":9223372036854775807})");
        // Decoding does not judge the range; a negative limit passes through unchanged.
        QTest::newRow("negative") << QByteArray(R"({"limits":{"maxActionsPerUserPerMonth":-3}})") << true
                                  << QByteArray(R"({"maxActionsPerUserPerMonth":-3})");
        // A fraction is refused, not rounded to 2 or 3.
        QTest::newRow("fraction") << QByteArray(R"({"limits":{"ratePerMinute":2.5}})") << false
                                  << QByteArray();
        QTest::newRow("text") << QByteArray(R"({"limits":{"ratePerMinute":"20"}})") << false << QByteArray();
        QTest::newRow("no limits") << QByteArray(R"({})") << false << QByteArray();
        QTest::newRow("limits null") << QByteArray(R"({"limits":null})") << false << QByteArray();
    }

    void limits()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, written);
        const auto r = decode<BYOKLimitsResponse>(json);
        QCOMPARE(r.has_value(), decodes);
        if (r)
            QCOMPARE(compact(r->limits.toJson()), written);
    }

    void models()
    {
        // The second model's provider, "x", is outside the enum and still decodes, since the model
        // keeps its provider as text. Leaving the provider out, as below, is an error.
        const auto r = decode<BYOKModelsResponse>(
            R"({"models":[{"id":"b","displayName":"B","provider":"openai"},{"id":"a","displayName":"A","provider":"x"}]})");
        QVERIFY(r);
        QCOMPARE(r->models.size(), 2);
        QCOMPARE(r->models[0].id, QStringLiteral("b")); // the backend's order
        QVERIFY(!decode<BYOKModelsResponse>(R"({"models":[{"id":"a","displayName":"A"}]})"));
        QVERIFY(!decode<BYOKModelsResponse>(R"({"models":null})"));

        // Equal on all three fields, hashed on the id alone.
        const BYOKProviderModel one {"m", "One", "openai"};
        const BYOKProviderModel renamed {"m", "Other", "openai"};
        QVERIFY(one != renamed);
        QCOMPARE(qHash(one), qHash(renamed));
        // Equal hashes only put both models in the same bucket; the set then asks for equality,
        // which differs on the name, so it keeps two.
        QCOMPARE(QSet<BYOKProviderModel>({one, renamed}).size(), 2);
    }

    void providers()
    {
        const QList<BYOKProvider> all = BYOKProviders::allCases();
        QCOMPARE(
            all, (QList<BYOKProvider> {BYOKProvider::anthropic, BYOKProvider::openai, BYOKProvider::google}));
        QStringList raw, names;
        for (BYOKProvider p : all) {
            raw << BYOKProviders::rawValue(p);
            names << BYOKProviders::displayName(p);
            // Each raw value must lead back to its own case, so a case added to one direction only
            // is caught here.
            QCOMPARE(BYOKProviders::fromRawValue(BYOKProviders::rawValue(p)), p);
            QVERIFY(BYOKProviders::keyPlaceholder(p).endsWith(QLatin1String("...")));
        }
        QCOMPARE(raw, QStringList({"anthropic", "openai", "google"}));
        QCOMPARE(names, QStringList({"Anthropic", "OpenAI", "Google Gemini"}));
        // Matching is exact: different capitals, a leading space, an unlisted name and empty text
        // all give no provider.
        for (const char *other : {"OpenAI", "GOOGLE", "Anthropic", " openai", "mistral", ""})
            QVERIFY2(!BYOKProviders::fromRawValue(QString::fromUtf8(other)), other);
    }

    // A limit field reads whole 64-bit numbers in the locale's own format.
    void limitText_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        // An empty optional marks text that must be refused.
        QTest::addColumn<std::optional<qint64>>("value");
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        using V = std::optional<qint64>;
        QTest::newRow("grouped") << en << "5,000" << V(5000);
        QTest::newRow("ungrouped") << en << "5000" << V(5000);
        // The comma is the right separator, but two digits follow it where a group needs three.
        QTest::newRow("misplaced group") << en << "5,00" << V();
        QTest::newRow("letters") << en << "abc" << V();
        QTest::newRow("negative") << en << "-3" << V(-3);
        QTest::newRow("zero") << en << "0" << V(0);
        QTest::newRow("fraction") << en << "2.5" << V();
        // The largest qint64, with its grouping; the ungrouped number two rows down is one higher
        // and must be refused, not wrapped or clamped.
        QTest::newRow("largest") << en << "9,223,372,036,854,775,807" << V(9223372036854775807LL);
        QTest::newRow("past 64 bits") << en << "9223372036854775808" << V();
        QTest::newRow("empty") << en << "" << V();
        // German groups with a dot and uses the comma as decimal sign, so "5.000" is five thousand
        // while "5,000" in the next row is not a whole number in that format.
        QTest::newRow("German grouping") << de << "5.000" << V(5000);
        QTest::newRow("English grouping in German") << de << "5,000" << V();
    }

    void limitText()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        QCOMPARE(BYOKLimitText::parse(text, locale), value);
        // Only the number has to survive formatting, not the typed text: "5000" and "5,000" are
        // both valid spellings of 5000.
        if (value)
            QCOMPARE(BYOKLimitText::parse(BYOKLimitText::format(*value, locale), locale), value);
    }
};

// No window is created, so the test runs on a core application and needs no display.
QTEST_GUILESS_MAIN(TestBYOKRecords)
#include "tst_byokrecords.moc"

// The shared vocabulary: raw values read exactly, and records decode strictly.

#include "model/Errors.h"
#include "model/Models.h"

#include <QJsonArray>
#include <QTest>

using namespace tovella;

// The two kinds of reading fail differently: an unknown raw value gives an empty optional, while a
// record that does not fit throws JsonDecodeError.
class TestModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rawValuesReadExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        // The three rows after this one each differ from "grammar" by a single character, so
        // trimming or ignoring case would make one of them read.
        QTest::newRow("exact") << "grammar" << true;
        QTest::newRow("capitalised") << "Grammar" << false;
        QTest::newRow("leading space") << " grammar" << false;
        QTest::newRow("trailing newline") << "grammar\n" << false;
        QTest::newRow("empty") << "" << false;
    }

    void rawValuesReadExactly()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QCOMPARE(fromRawValue<TovellaAction>(text).has_value(), reads);
        // The optional may be dereferenced only when it holds a value, so rows that must not read
        // stop here.
        if (reads)
            QCOMPARE(*fromRawValue<TovellaAction>(text), TovellaAction::grammar);
    }

    void casesInDeclarationOrder()
    {
        QStringList actions, tones, languages;
        for (auto a : allCases<TovellaAction>())
            actions << rawValue(a);
        for (auto t : allCases<WritingTone>())
            tones << rawValue(t);
        // Languages are compared by display name, unlike the actions and tones, which are compared
        // by raw value.
        for (auto l : allCases<TargetLanguage>())
            languages << displayName(l);
        QCOMPARE(actions,
            QStringList({"rewrite", "grammar", "concise", "expand", "summarize", "translate", "prompt"}));
        QCOMPARE(tones,
            QStringList({"none", "professional", "casual", "friendly", "formal", "confident", "empathetic",
                "persuasive", "witty", "technical"}));
        QCOMPARE(languages,
            QStringList({"English", "Chinese", "Hindi", "Spanish", "French", "Arabic", "Bengali",
                "Portuguese", "Russian", "Japanese"}));
        // The display name can differ from the raw value: this tone is "none" in raw form and
        // "Default" on display. The last check of this test confirms that the display name is not
        // accepted as a raw value.
        QCOMPARE(displayName(WritingTone::none), QStringLiteral("Default"));
        QCOMPARE(displayName(WritingTone::technical), QStringLiteral("Technical"));
        QVERIFY(!fromRawValue<WritingTone>(u"Default"));
    }

    void userInfoDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        // Tells a missing or null settings object from an empty one, which counts as present with
        // no fields set. In rows that must fail, this column and the next are not compared.
        QTest::addColumn<bool>("hasSettings");
        QTest::addColumn<QString>("timezone");
        QTest::newRow("empty object") << QByteArray("{}") << true << false << QString();
        QTest::newRow("null settings")
            << QByteArray(R"({"settings":null,"timezone":null})") << true << false << QString();
        QTest::newRow("empty settings") << QByteArray(R"({"settings":{}})") << true << true << QString();
        QTest::newRow("full, extra keys ignored") << QByteArray(
            R"({"settings":{"defaultModel":"m","hotkeyEnabled":true,"x":1},"timezone":"Europe/Paris","plan":"pro"})")
                                                  << true << true << "Europe/Paris";
        // No conversion takes place: the text "true" is not a boolean, and one wrong field rejects
        // the whole record instead of being dropped.
        QTest::newRow("boolean as a string")
            << QByteArray(R"({"settings":{"hotkeyEnabled":"true"}})") << false << false << QString();
        QTest::newRow("settings not an object")
            << QByteArray(R"({"settings":[]})") << false << false << QString();
        QTest::newRow("timezone as a number")
            << QByteArray(R"({"timezone":1})") << false << false << QString();
        // Text that cannot be parsed and valid JSON of the wrong shape must end in the same
        // exception type, so a caller needs one handler for both.
        QTest::newRow("not JSON") << QByteArray("<html>") << false << false << QString();
        QTest::newRow("not an object") << QByteArray("[]") << false << false << QString();
    }

    void userInfoDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(bool, hasSettings);
        QFETCH(QString, timezone);
        try {
            const UserInfo info = decodeRecord<UserInfo>(json);
            // Reached only if decoding did not throw, and the handler below demands the opposite,
            // so each row is checked whichever way it goes.
            QVERIFY(decodes);
            QCOMPARE(info.settings.has_value(), hasSettings);
            // An absent timezone becomes an empty string here, matching the rows that expect none.
            QCOMPARE(info.timezone.value_or(QString()), timezone);
            // True only for the full row, the one input that names a default model. It leaves out
            // defaultAction, which must stay unset.
            if (hasSettings && json.contains("defaultModel")) {
                QCOMPARE(info.settings->defaultModel, std::optional<QString>(QStringLiteral("m")));
                QCOMPARE(info.settings->hotkeyEnabled, std::optional<bool>(true));
                QVERIFY(!info.settings->defaultAction);
            }
        } catch (const JsonDecodeError &) {
            QVERIFY(!decodes);
        }
    }

    void initResponseNeedsStatus()
    {
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, decodeRecord<InitResponse>(R"({"timezone":"UTC"})"));
        // Null counts as missing, so it is rejected for a required field although optional fields
        // accept it.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, decodeRecord<InitResponse>(R"({"status":null})"));
        // The unknown key holds a nested object and must still be ignored, while the absent
        // timezone is simply left unset.
        const auto r = decodeRecord<InitResponse>(R"({"status":"created","extra":{"a":1}})");
        QCOMPARE(r.status, QStringLiteral("created"));
        QVERIFY(!r.timezone);
    }

    void catalogueDecodesStrictlyAndRoundTrips()
    {
        // The first model omits its optional fields and the second gives description as null, so
        // both ways of having no value are covered.
        const QByteArray json = R"({"models":[
            {"id":"a","displayName":"A","provider":"p","category":"fast","isDefault":true,"isDeprecated":false},
            {"id":"b","displayName":"B","provider":"q","category":"powerful","tier":"premium","isDefault":false,
             "isDeprecated":true,"deprecationMessage":"gone soon","description":null}],
            "defaultModelId":"a","byokEnabled":false})";
        const auto catalogue = decodeRecord<ModelsResponse>(json);
        QCOMPARE(catalogue.models.size(), 2);
        QVERIFY(!catalogue.models[0].tier);
        QCOMPARE(catalogue.models[1].tier, std::optional<QString>(QStringLiteral("premium")));
        QVERIFY(!catalogue.models[1].description);
        // An explicit false must stay distinct from a missing field, so the whole optional is
        // compared.
        QCOMPARE(catalogue.byokEnabled, std::optional<bool>(false));
        // Absent optional fields are left out, so the encoded form decodes to the same value.
        const QJsonObject encoded = catalogue.toJson();
        QVERIFY(!encoded.value("models").toArray().at(0).toObject().contains("tier"));
        QCOMPARE(ModelsResponse::fromJson(encoded), catalogue);

        // One incomplete model fails the whole catalogue; it is not skipped to keep the rest.
        QVERIFY_THROWS_EXCEPTION(
            JsonDecodeError, decodeRecord<ModelsResponse>(R"({"models":[{"id":"a","displayName":"A"}]})"));
        // The list of models is required even when a default id is given.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, decodeRecord<ModelsResponse>(R"({"defaultModelId":"a"})"));
        // Every other field of this model is well formed, so the number 1 in place of a boolean is
        // the sole reason for the failure.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError,
            decodeRecord<ModelsResponse>(
                R"({"models":[{"id":"a","displayName":"A","provider":"p","category":"c","isDefault":1,"isDeprecated":false}]})"));
    }
};

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"

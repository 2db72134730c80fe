// The provider-key sheet against a loopback backend that can answer late:
// the load and its partial failures, adding, rejecting and removing keys,
// a cancelled key sheet whose request is still running, the model and limit
// saves, and how each state looks.

#include "TeamScreenFixture.h"
#include "teams/BYOKSettingsView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

using Row = BYOKSettingsView::LimitRow;

namespace {

// A key status: each entry "provider:hasKey:validated".
std::string status(const QStringList &entries, bool enabled = false, const QStringList &models = {})
{
    QJsonObject providers;
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u':');
        providers.insert(
            parts[0], QJsonObject {{"hasKey", parts[1] == u"1"}, {"validated", parts[2] == u"1"}});
    }
    const QJsonObject o {{"enabled", enabled}, {"providers", providers},
        {"enabledModels", QJsonArray::fromStringList(models)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

const std::string modelList
    = R"({"models":[{"id":"gpt-4o","displayName":"GPT-4o","provider":"openai"},)"
      R"({"id":"claude","displayName":"Claude <b>Sonnet</b>","provider":"anthropic"},)"
      R"({"id":"mx","displayName":"Mixtral","provider":"mistral ai"},)"
      R"({"id":"gem","displayName":"Gemini Pro","provider":"google"}]})";

} // namespace

class TestBYOKSettings : public QObject, TeamScreenFixture
{
    Q_OBJECT

    std::unique_ptr<BYOKSettingsView> openView()
    {
        auto view = std::make_unique<BYOKSettingsView>(m_languages.get(), m_teams.get());
        view->show();
        return view;
    }

    // A view loaded with a validated OpenAI key, two enabled models and a rate limit.
    std::unique_ptr<BYOKSettingsView> loadedView()
    {
        m_server->script("GET", "/team/byok/keys",
            {ScriptedResponse::json(200, status({"openai:1:1"}, true, {"gpt-4o", "gone"}))});
        m_server->script("GET", "/team/byok/models", {ScriptedResponse::json(200, modelList)});
        m_server->script(
            "GET", "/team/byok/limits", {ScriptedResponse::json(200, R"({"limits":{"ratePerMinute":30}})")});
        auto view = openView();
        [&] { QTRY_VERIFY(!view->isLoading()); }();
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setUpLanguages();
    }

    void init() { startBackend(); }

    void cleanup() { stopBackend(); }

    void loadsKeysThenModelsThenLimits()
    {
        auto view = loadedView();
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), size_t(3));
        QCOMPARE(requests[0].path, std::string("/team/byok/keys"));
        QCOMPARE(requests[1].path, std::string("/team/byok/models"));
        QCOMPARE(requests[2].path, std::string("/team/byok/limits"));
        QVERIFY(!view->errorMessage());
        QVERIFY(view->hasValidatedKey());
        QCOMPARE(view->enabledModelIds(), QSet<QString>({"gpt-4o", "gone"}));
        QCOMPARE(view->availableModels().size(), 4);
        QVERIFY(!view->isUnlimited(Row::rate));
        QVERIFY(view->isUnlimited(Row::maxWords));
        QVERIFY(child<QWidget>(view.get(), "doneButton")->isVisible());
        QCOMPARE(child<QAbstractButton>(view.get(), "keyButton_openai")->text(), QStringLiteral("Remove"));
        QCOMPARE(child<QAbstractButton>(view.get(), "keyButton_google")->text(), QStringLiteral("Add Key"));
        QCOMPARE(child<QLineEdit>(view.get(), "limit1")->text(), QStringLiteral("30"));
        QVERIFY(!child<QWidget>(view.get(), "limit0")->isVisible());
    }

    void modelGroupsByProviderIdentifier()
    {
        auto view = loadedView();
        // Groups in identifier order, whatever their names.
        QStringList titles;
        for (QLabel *label : view->findChildren<QLabel *>()) {
            const QString text = label->text();
            if (QStringList({"Anthropic", "Google Gemini", "Mistral Ai", "OpenAI"}).contains(text)
                && label->parentWidget()->objectName().isEmpty() && label->isVisible())
                titles << text;
        }
        QCOMPARE(titles, QStringList({"Anthropic", "Google Gemini", "Mistral Ai", "OpenAI"}));
        QCOMPARE(BYOKSettingsView::providerDisplayName("mistral AI"), QStringLiteral("Mistral Ai"));
        // A model name is data, shown as text.
        QVERIFY(view->findChild<QWidget *>("model_claude")->findChildren<QLabel *>().last()->textFormat()
            == Qt::PlainText);
    }

    void loadFailures_data()
    {
        QTest::addColumn<std::string>("keys");
        QTest::addColumn<int>("modelsStatus");
        QTest::addColumn<int>("limitsStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        QTest::newRow("keys") << std::string() << 200 << 200 << "Server error: 500" << 1;
        QTest::newRow("models") << status({"google:1:1"}) << 403 << 200 << "Forbidden" << 2;
        QTest::newRow("limits") << status({"google:1:1"}) << 200 << 500 << "Server error: 500" << 3;
    }

    void loadFailures()
    {
        QFETCH(std::string, keys);
        QFETCH(int, modelsStatus);
        QFETCH(int, limitsStatus);
        QFETCH(QString, message);
        QFETCH(int, requests);
        m_server->script("GET", "/team/byok/keys",
            {keys.empty() ? ScriptedResponse::json(500, "") : slow(ScriptedResponse::json(200, keys), 100)});
        m_server->script("GET", "/team/byok/models",
            {ScriptedResponse::json(
                modelsStatus, modelsStatus == 200 ? modelList : R"({"error":"Forbidden"})")});
        m_server->script(
            "GET", "/team/byok/limits", {ScriptedResponse::json(limitsStatus, R"({"limits":{}})")});
        auto view = openView();
        QVERIFY(view->isLoading());
        QTRY_VERIFY(view->errorMessage());
        QCOMPARE(*view->errorMessage(), message);
        QCOMPARE(int(m_server->requests().size()), requests);
        // What loaded before the failure stays; the footer goes.
        QCOMPARE(view->byokStatus().has_value(), !keys.empty());
        QVERIFY(view->availableModels().isEmpty());
        QVERIFY(!child<QWidget>(view.get(), "doneButton")->isVisible());
        QVERIFY(child<QWidget>(view.get(), "errorView")->isVisible());

        // Retry loads everything again.
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, status({}))});
        child<QAbstractButton>(view.get(), "retryButton")->click();
        QVERIFY(view->isLoading());
        QTRY_VERIFY(!view->isLoading());
        QVERIFY(!view->errorMessage());
        QVERIFY(!view->hasValidatedKey());
    }

    void unvalidatedKeyShowsNoSections()
    {
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, status({"anthropic:1:0"}))});
        auto view = openView();
        QTRY_VERIFY(!view->isLoading());
        QCOMPARE(m_server->requests().size(), size_t(1));
        QCOMPARE(child<QAbstractButton>(view.get(), "keyButton_anthropic")->text(), QStringLiteral("Remove"));
        QVERIFY(!child<QWidget>(view.get(), "saveModels")->parentWidget()->isVisible());
    }

    void addKey_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::string>("answer");
        QTest::addColumn<QString>("error"); // empty: stored
        QTest::newRow("stored") << 200 << std::string(R"({"success":true})") << QString();
        QTest::newRow("rejected without reason")
            << 200 << std::string(R"({"success":false})") << "Validation failed";
        QTest::newRow("rejected with reason")
            << 200 << std::string(R"({"success":false,"error":"Key <i>revoked</i>"})")
            << "Key <i>revoked</i>";
        QTest::newRow("failed") << 400 << std::string(R"({"error":"Invalid provider"})")
                                << "Invalid provider";
        QTest::newRow("204") << 204 << std::string() << "Server error: 204";
    }

    void addKey()
    {
        QFETCH(int, status);
        QFETCH(std::string, answer);
        QFETCH(QString, error);
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, ::status({}))});
        m_server->script("PUT", "/team/byok/keys", {slow(ScriptedResponse::json(status, answer), 200)});
        auto view = openView();
        QTRY_VERIFY(!view->isLoading());

        child<QAbstractButton>(view.get(), "keyButton_google")->click();
        QVERIFY(view->keySheet());
        QLineEdit *field = view->keyField();
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QVERIFY(field->text().isEmpty());
        QAbstractButton *save = child<QAbstractButton>(view->keySheet(), "saveKey");
        QVERIFY(!save->isEnabled());
        QTest::keyClicks(field, " AIza-1 ");
        QVERIFY(save->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(view->isValidating());
        QVERIFY(!save->isEnabled());
        QTRY_VERIFY(!view->isValidating() || !view->keySheet());

        const auto sent = m_server->requests("/team/byok/keys");
        const auto put
            = std::find_if(sent.begin(), sent.end(), [](const auto &r) { return r.method == "PUT"; });
        QVERIFY(put != sent.end());
        QCOMPARE(put->jsonBody(), (QJsonObject {{"provider", "google"}, {"apiKey", " AIza-1 "}}));
        if (error.isEmpty()) {
            QVERIFY(!view->keySheet());
            QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(3)); // the reload
        } else {
            QVERIFY(view->keySheet());
            QCOMPARE(view->validationError(), error);
            QCOMPARE(child<QLabel>(view->keySheet(), "keyError")->textFormat(), Qt::PlainText);
            QCOMPARE(view->keyField()->text(), QStringLiteral(" AIza-1 "));
            QVERIFY(save->isEnabled());
        }
    }

    void keyFieldHidesAndEmpties()
    {
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, status({}))});
        auto view = openView();
        QTRY_VERIFY(!view->isLoading());
        view->openAddKey(BYOKProvider::openai);
        QLineEdit *field = view->keyField();
        QTest::keyClicks(field, "sk-secret");
        // Hidden: nothing leaves the field.
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QCOMPARE(field->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!field->dragEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        field->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QAbstractButton *eye = child<QAbstractButton>(view->keySheet(), "eyeButton");
        QCOMPARE(eye->property("symbol").toString(), QStringLiteral("eye"));
        eye->click();
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->property("symbol").toString(), QStringLiteral("eye.slash"));
        QCOMPARE(eye->toolTip(), QStringLiteral("Hide API key"));
        // Escape is Cancel: the field is emptied, undo cannot bring the key back.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!view->keySheet());
        QCOMPARE(field->text(), QString());
        field->undo();
        QCOMPARE(field->text(), QString());
        view->openAddKey(BYOKProvider::anthropic);
        QVERIFY(view->keyField()->text().isEmpty());
        QCOMPARE(view->keyField()->echoMode(), QLineEdit::Password);
        QVERIFY(!view->showApiKey());
    }

    void cancelledSheetsLateAnswer_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored") << true;
        QTest::newRow("rejected") << false;
    }

    void cancelledSheetsLateAnswer()
    {
        QFETCH(bool, stored);
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, status({}))});
        m_server->script("PUT", "/team/byok/keys",
            {slow(ScriptedResponse::json(
                      200, stored ? R"({"success":true})" : R"({"success":false,"error":"No"})"),
                400)});
        auto view = openView();
        QTRY_VERIFY(!view->isLoading());
        view->openAddKey(BYOKProvider::anthropic);
        view->keyField()->setText("sk-ant-1");
        view->validateAndSave();
        child<QAbstractButton>(view->keySheet(), "cancelKey")->click();
        QVERIFY(!view->keySheet());

        // Another provider's sheet, while the first request runs.
        view->openAddKey(BYOKProvider::openai);
        QDialog *second = view->keySheet();
        QVERIFY(!view->isValidating());
        QTest::keyClicks(view->keyField(), "sk-2");
        QTRY_VERIFY(m_server->completedAnswers() >= 2);
        QTest::qWait(50);
        QCOMPARE(view->keySheet(), second);
        QCOMPARE(view->keyField()->text(), QStringLiteral("sk-2"));
        QVERIFY(!view->validationError());
        QVERIFY(child<QAbstractButton>(second, "saveKey")->isEnabled());
        // Its success still reloads the status.
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(stored ? 3 : 2));
    }

    void removeKey_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("removed") << 200 << QString();
        QTest::newRow("204") << 204 << "Server error: 204";
    }

    void removeKey()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        m_server->script("GET", "/team/byok/keys", {ScriptedResponse::json(200, ::status({"google:1:0"}))});
        m_server->script("DELETE", "/team/byok/keys/google", {slow(ScriptedResponse::text(status, ""), 100)});
        auto view = openView();
        QTRY_VERIFY(!view->isLoading());

        child<QAbstractButton>(view.get(), "keyButton_google")->click();
        QVERIFY(view->removeConfirm());
        QCOMPARE(view->removeConfirm()->text(), QStringLiteral("Remove API Key?"));
        QCOMPARE(view->removeConfirm()->informativeText(),
            QStringLiteral(
                "This will remove your Google Gemini API key. Your team will no longer be able to use "
                "Google Gemini models."));
        child<QAbstractButton>(view->removeConfirm(), "cancelRemove")->click();
        QVERIFY(!view->providerToRemove());
        QVERIFY(m_server->requests("/team/byok/keys/google").empty());

        view->requestRemove(BYOKProvider::google);
        child<QAbstractButton>(view->removeConfirm(), "confirmRemove")->click();
        QCOMPARE(view->providerToRemove(), BYOKProvider::google);
        QTRY_VERIFY(!view->providerToRemove());
        QCOMPARE(m_server->requests("/team/byok/keys/google").front().method, std::string("DELETE"));
        if (message.isEmpty()) {
            QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(2));
            QTRY_VERIFY(!view->isLoading());
            QVERIFY(!view->errorMessage());
        } else {
            QCOMPARE(view->errorMessage(), message);
            QCOMPARE(m_server->requests("/team/byok/keys").size(), size_t(1));
        }
    }

    // A removal confirmed while another runs is sent, whichever ends first.
    void secondRemovalWhileTheFirstRuns()
    {
        m_server->script(
            "GET", "/team/byok/keys", {ScriptedResponse::json(200, ::status({"google:1:0", "openai:1:1"}))});
        m_server->script("GET", "/team/byok/models", {ScriptedResponse::json(200, modelList)});
        m_server->script("GET", "/team/byok/limits", {ScriptedResponse::json(200, R"({"limits":{}})")});
        m_server->script("DELETE", "/team/byok/keys/google", {slow(ScriptedResponse::text(200, ""), 200)});
        m_server->script("DELETE", "/team/byok/keys/openai", {ScriptedResponse::text(200, "")});
        auto view = openView();
        QTRY_VERIFY(!view->isLoading());

        child<QAbstractButton>(view.get(), "keyButton_google")->click();
        child<QAbstractButton>(view->removeConfirm(), "confirmRemove")->click();
        child<QAbstractButton>(view.get(), "keyButton_openai")->click();
        QMessageBox *second = view->removeConfirm();
        QVERIFY(second->isVisible());
        QVERIFY(second->informativeText().contains(QStringLiteral("OpenAI")));
        // The first removal ends (its reload goes out) while the second question is up.
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(2));
        QCOMPARE(view->providerToRemove(), BYOKProvider::openai);
        child<QAbstractButton>(second, "confirmRemove")->click();
        QTRY_COMPARE(m_server->requests("/team/byok/keys/openai").size(), size_t(1));
        QCOMPARE(m_server->requests("/team/byok/keys/openai").front().method, std::string("DELETE"));
        QTRY_COMPARE(m_server->requests("/team/byok/keys").size(), size_t(3));
        QVERIFY(!view->providerToRemove());
    }

    void doneWithUnsavedModels_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("emptySelection");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << 200 << false << true << QString();
        QTest::newRow("failed") << 500 << false << false << "Server error: 500";
        QTest::newRow("empty selection") << 200 << true << true << QString();
    }

    void doneWithUnsavedModels()
    {
        QFETCH(int, status);
        QFETCH(bool, emptySelection);
        QFETCH(bool, closes);
        QFETCH(QString, message);
        m_server->script("PUT", "/team/byok/models", {slow(ScriptedResponse::text(status, ""), 200)});
        auto view = loadedView();
        QSignalSpy dismissed(view.get(), &BYOKSettingsView::dismissRequested);
        child<QAbstractButton>(view.get(), "model_gpt-4o")->click();
        if (emptySelection)
            view->toggleModel("gone");
        else
            child<QAbstractButton>(view.get(), "model_gem")->click();
        QVERIFY(view->hasUnsavedModelChanges());
        QCOMPARE(child<QWidget>(view.get(), "emptyWarning")->isVisible(), emptySelection);
        QCOMPARE(child<QWidget>(view.get(), "saveModels")->isEnabled(), !emptySelection);

        child<QAbstractButton>(view.get(), "doneButton")->click();
        if (!emptySelection) {
            QVERIFY(view->isSavingModels());
            QVERIFY(!child<QWidget>(view.get(), "doneButton")->isEnabled());
        }
        QTRY_VERIFY(!view->isSavingModels());
        QTest::qWait(20);
        QCOMPARE(dismissed.size(), closes ? 1 : 0);
        if (emptySelection) {
            QVERIFY(m_server->requests("/team/byok/models").size() == 1); // only the load
            return;
        }
        const auto puts = m_server->requests("/team/byok/models");
        QSet<QString> sent;
        for (const QJsonValue &v : puts.back().jsonBody()["modelIds"].toArray())
            sent.insert(v.toString());
        QCOMPARE(sent, QSet<QString>({"gone", "gem"})); // an id no model lists goes back too
        QCOMPARE(view->errorMessage(), closes ? std::nullopt : std::optional<QString>(message));
        QCOMPARE(view->hasUnsavedModelChanges(), !closes);
    }

    // "Done" saves and closes; a toggle made while that save runs keeps the
    // sheet open with "Save" until it is saved too.
    void doneKeepsAToggleMadeDuringItsSave()
    {
        m_server->script("PUT", "/team/byok/models",
            {slow(ScriptedResponse::text(200, ""), 200), ScriptedResponse::text(200, "")});
        auto view = loadedView();
        QSignalSpy dismissed(view.get(), &BYOKSettingsView::dismissRequested);
        child<QAbstractButton>(view.get(), "model_gem")->click();
        child<QAbstractButton>(view.get(), "doneButton")->click();
        QVERIFY(view->isSavingModels());
        child<QAbstractButton>(view.get(), "model_claude")->click();
        QTRY_VERIFY(!view->isSavingModels());
        QCOMPARE(dismissed.size(), 0);
        QVERIFY(view->hasUnsavedModelChanges());
        QVERIFY(child<QWidget>(view.get(), "saveModels")->isVisible());
        QVERIFY(child<QWidget>(view.get(), "saveModels")->isEnabled());
        QVERIFY(child<QWidget>(view.get(), "doneButton")->isEnabled());
        QVERIFY(view->enabledModelIds().contains(QStringLiteral("claude")));

        child<QAbstractButton>(view.get(), "doneButton")->click();
        QTRY_COMPARE(dismissed.size(), 1);
        QSet<QString> sent;
        for (const QJsonValue &v :
            m_server->requests("/team/byok/models").back().jsonBody()["modelIds"].toArray())
            sent.insert(v.toString());
        QCOMPARE(sent, QSet<QString>({"gpt-4o", "gone", "gem", "claude"}));
        QVERIFY(!view->hasUnsavedModelChanges());
    }

    // Unsaved limits never hold "Done" back, and the close button saves nothing.
    void closingDropsUnsavedLimits()
    {
        auto view = loadedView();
        QSignalSpy dismissed(view.get(), &BYOKSettingsView::dismissRequested);
        view->editLimit(Row::rate, "45");
        child<QAbstractButton>(view.get(), "doneButton")->click();
        QCOMPARE(dismissed.size(), 1);
        view->toggleModel("gem");
        child<QAbstractButton>(view.get(), "closeButton")->click();
        QCOMPARE(dismissed.size(), 2);
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), size_t(3)); // the load alone
    }

    void toggleDuringModelSaveStaysUnsaved()
    {
        m_server->script("PUT", "/team/byok/models", {slow(ScriptedResponse::text(200, ""), 300)});
        auto view = loadedView();
        view->toggleModel("gem");
        child<QAbstractButton>(view.get(), "saveModels")->click();
        view->toggleModel("claude");
        QTRY_VERIFY(!view->isSavingModels());
        QVERIFY(view->hasUnsavedModelChanges());
        QVERIFY(child<QWidget>(view.get(), "saveModels")->isVisible());
    }

    void limitsSave()
    {
        m_server->script("PUT", "/team/byok/limits", {slow(ScriptedResponse::text(200, ""), 300)});
        auto view = loadedView();
        // Unticking a row with no value shows its default; ticking one keeps its value aside.
        child<QCheckBox>(view.get(), "unlimited0")->click();
        QCOMPARE(child<QLineEdit>(view.get(), "limit0")->text(), QStringLiteral("5,000"));
        child<QCheckBox>(view.get(), "unlimited1")->click();
        QVERIFY(view->isUnlimited(Row::rate));
        QCOMPARE(view->limits().ratePerMinute, 30);
        view->editLimit(Row::maxWords, "abc");
        QCOMPARE(view->limits().maxWordsPerCheck, std::nullopt);
        QVERIFY(view->hasUnsavedLimitsChanges());

        child<QAbstractButton>(view.get(), "saveLimits")->click();
        QVERIFY(view->isSavingLimits());
        // A value typed while the save runs is kept, and so is "Save".
        view->editLimit(Row::maxWords, "-3");
        QTRY_VERIFY(!view->isSavingLimits());
        QCOMPARE(
            m_server->requests("/team/byok/limits").back().body, std::string(R"({"maxWordsPerCheck":5000})"));
        QVERIFY(view->hasUnsavedLimitsChanges());
        QCOMPARE(view->limits().maxWordsPerCheck, -3);

        // Saved as sent: the row saved unlimited loses its old value.
        m_server->script("PUT", "/team/byok/limits", {ScriptedResponse::text(200, "")});
        child<QAbstractButton>(view.get(), "saveLimits")->click();
        QTRY_VERIFY(!view->hasUnsavedLimitsChanges());
        QCOMPARE(
            m_server->requests("/team/byok/limits").back().body, std::string(R"({"maxWordsPerCheck":-3})"));
        QCOMPARE(view->limits().ratePerMinute, std::nullopt);
        child<QCheckBox>(view.get(), "unlimited1")->click();
        QCOMPARE(child<QLineEdit>(view.get(), "limit1")->text(), QStringLiteral("20"));
    }

    void limitsSaveFailureKeepsEverything()
    {
        m_server->script(
            "PUT", "/team/byok/limits", {ScriptedResponse::json(403, R"({"error":"Owner only"})")});
        auto view = loadedView();
        view->editLimit(Row::rate, "45");
        child<QAbstractButton>(view.get(), "saveLimits")->click();
        QTRY_VERIFY(view->errorMessage());
        QCOMPARE(*view->errorMessage(), QStringLiteral("Owner only"));
        QVERIFY(view->hasUnsavedLimitsChanges());
        QCOMPARE(view->limits().ratePerMinute, 45);
    }

    void screenshots_data() { addLanguageRows({AppLanguage::english, AppLanguage::french}); }

    void screenshots()
    {
        const QString suffix = switchToRowLanguage();

        m_server->script("GET", "/team/byok/keys", {slow(ScriptedResponse::json(200, status({})), 300)});
        auto empty = openView();
        shot(empty.get(), "byok-loading-" + suffix);
        QTRY_VERIFY(!empty->isLoading());
        shot(empty.get(), "byok-no-keys-" + suffix);
        empty->openAddKey(BYOKProvider::anthropic);
        empty->keyField()->setText("sk-ant-api03-secret");
        shot(empty->keySheet(), "byok-key-sheet-hidden-" + suffix);
        empty->toggleShowApiKey();
        m_server->script("PUT", "/team/byok/keys",
            {ScriptedResponse::json(
                200, R"({"success":false,"error":"The key was rejected by the provider."})")});
        empty->validateAndSave();
        QTRY_VERIFY(empty->validationError());
        shot(empty->keySheet(), "byok-key-sheet-shown-error-" + suffix);
        empty->requestRemove(BYOKProvider::openai);
        shot(empty->removeConfirm(), "byok-remove-confirm-" + suffix);
        empty->cancelRemove();

        m_server->script("GET", "/team/byok/keys",
            {ScriptedResponse::json(200, status({"openai:1:1", "anthropic:1:0"}, true, {"gpt-4o"}))});
        m_server->script("GET", "/team/byok/models", {ScriptedResponse::json(200, modelList)});
        m_server->script(
            "GET", "/team/byok/limits", {ScriptedResponse::json(200, R"({"limits":{"ratePerMinute":30}})")});
        auto full = openView();
        QTRY_VERIFY(!full->isLoading());
        full->toggleModel("gem");
        full->setUnlimited(Row::maxWords, false);
        shot(full.get(), "byok-sections-" + suffix);
        full->resize(480, 1200);
        full->setFixedSize(480, 1200);
        shot(full.get(), "byok-sections-tall-" + suffix);

        m_server->script(
            "GET", "/team/byok/keys", {ScriptedResponse::json(401, R"({"error":"Token expired"})")});
        auto failed = openView();
        QTRY_VERIFY(failed->errorMessage());
        shot(failed.get(), "byok-error-" + suffix);
    }
};

QTEST_MAIN(TestBYOKSettings)
#include "tst_byoksettings.moc"

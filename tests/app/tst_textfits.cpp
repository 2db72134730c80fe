// Every window, sheet and tab in each interface language, built as the
// application builds them and shown in the states a user meets: no label,
// button, menu or list entry may draw more text than its room holds.
// With TOVELLA_SCREENSHOTS naming a folder, each one is kept as a picture.

#include "TextFit.h"

#include "AwaitTask.h"
#include "ChildLookup.h"
#include "FakeAudioCapture.h"
#include "FakeAudioDevices.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "FakeSpeechEngine.h"
#include "ManualClock.h"
#include "PanelFixture.h"
#include "PopoverFixture.h"
#include "RemoteModels.h"
#include "Screenshots.h"
#include "ScriptedConversation.h"
#include "TestBackendServer.h"
#include "XdgFolders.h"

#include "account/AccountScreens.h"
#include "account/EmailAuthView.h"
#include "account/LoginView.h"
#include "account/VerificationView.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentOverlayWindowController.h"
#include "app/AccessibilityHelperView.h"
#include "app/AccessibilityPermissionHelper.h"
#include "app/DeepLinks.h"
#include "app/HostedWindow.h"
#include "app/Toast.h"
#include "app/WhatsNewManager.h"
#include "app/WhatsNewWindow.h"
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/AudioDeviceManager.h"
#include "model/LanguageManager.h"
#include "model/ModelService.h"
#include "model/RawEnum.h"
#include "model/ShortcutSettings.h"
#include "model/WhitelistManager.h"
#include "panel/ContextModePanelView.h"
#include "panel/ContextModeResultView.h"
#include "panel/ContextModeTabBarView.h"
#include "panel/FloatingPanelContentView.h"
#include "panel/FloatingPanelView.h"
#include "panel/InteractiveDiffTextView.h"
#include "panel/ResultView.h"
#include "panel/TabBarView.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "platform/XdgWorkspace.h"
#include "popover/ContentView.h"
#include "popover/RootView.h"
#include "settings/AppPicker.h"
#include "settings/PresetEditor.h"
#include "settings/PresetsTab.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "settings/WhitelistEditorView.h"
#include "teams/BYOKSettingsView.h"
#include "teams/JoinTeamView.h"
#include "teams/TeamInviteView.h"
#include "teams/TeamService.h"
#include "teams/TeamTabView.h"
#include "teams/TeamView.h"
#include "teams/TeamViewState.h"
#include "ui/ScreenStyle.h"
#include "voice/ModelDownloadPrompt.h"
#include "voice/ParakeetService.h"
#include "voice/VoiceOverlayView.h"
#include "voice/VoiceService.h"

#include <QDialog>
#include <QEnterEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace tovella;
using namespace tovella::test;

Q_DECLARE_METATYPE(tovella::AppLanguage)

namespace {

// A text each catalogue translates, to tell that the language is in force.
const std::map<AppLanguage, QString> doneInLanguage
    = {{AppLanguage::english, QStringLiteral("Done")}, {AppLanguage::spanish, QStringLiteral("Listo")},
        {AppLanguage::french, QStringLiteral("Terminé")}, {AppLanguage::german, QStringLiteral("Fertig")}};

ScriptedResponse ok(const std::string &body)
{
    return ScriptedResponse::json(200, body);
}

std::string teamJson(const std::string &role, int used = 3)
{
    return R"({"id":"t1","name":"Acme Labs","seats":5,"usedSeats":)" + std::to_string(used)
        + R"(,"pendingInvites":1,"role":")" + role + "\"}";
}

const std::string members
    = R"({"members":[{"userId":"u1","email":"olga@acme.io","displayName":"Olga Owner","role":"owner","monthlyRequests":1200},)"
      R"({"userId":"u2","email":"ada@acme.io","displayName":"Ada Admin","role":"admin","monthlyRequests":0},)"
      R"({"userId":"u3","email":"max@acme.io","displayName":"Max Member","role":"member"}]})";

const std::string invites
    = R"({"invites":[{"id":"i1","email":"new@acme.io","status":"pending","inviteLink":"https://acme.io/join?t=1","expiresAt":"2030-01-04T12:00:00.250Z"}]})";

const std::string byokKeys
    = R"({"enabled":true,"providers":{"openai":{"hasKey":true,"validated":true},"anthropic":{"hasKey":true,"validated":false}},"enabledModels":["gpt-4o"]})";

const std::string byokModels = R"({"models":[{"id":"gpt-4o","displayName":"GPT-4o","provider":"openai"},)"
                               R"({"id":"claude","displayName":"Claude Sonnet","provider":"anthropic"}]})";

ActionProposal proposal(const QString &action, const QJsonObject &parameters, const QString &summary = {})
{
    return {action, summary.isEmpty() ? QStringLiteral("Do the thing") : summary, parameters,
        QStringLiteral("toolu_1")};
}

void hover(QWidget *widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

QPushButton *visibleButton(QWidget *root, const QString &name)
{
    TextFit::settle();
    for (QPushButton *b : root->findChildren<QPushButton *>(name)) {
        if (b->isVisibleTo(root))
            return b;
    }
    return nullptr;
}

} // namespace

class TestTextFits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DefaultsStore> m_languageDefaults;
    std::unique_ptr<LanguageManager> m_languages;
    TextFit m_fit;

    // Switches to the row's language and checks that its catalogue is in force.
    void useRowLanguage()
    {
        QFETCH(AppLanguage, language);
        m_languages->setSelectedLanguage(language);
        m_fit = TextFit();
        m_fit.language = rawValue(language);
        QCOMPARE(QCoreApplication::translate("tovella::SettingsView", "Done"), doneInLanguage.at(language));
    }

    // Measures a window as it is now and keeps its picture.
    void look(QWidget *window, const QString &name)
    {
        QVERIFY2(window && window->isVisible(), qPrintable(name));
        // On a display server a new window gets its size once it is mapped.
        QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
        m_fit.check(window, name);
        saveShot(window, name + u'-' + m_fit.language);
    }

    // German speaks to the user as "du" everywhere: no team screen may say
    // "Sie" or "Ihr" to them (a "Sie" that opens a sentence means "they").
    void checkInformalGerman()
    {
        if (m_fit.language != u"de")
            return;
        static const QRegularExpression formal(
            QStringLiteral("(?<![.!?:]\\s)(?<!^)\\b(Sie|Ihr|Ihre|Ihrem|Ihren|Ihrer|Ihres|Ihnen)\\b"));
        for (auto it = m_fit.drawn.cbegin(); it != m_fit.drawn.cend(); ++it) {
            if (it.key().startsWith(u"team") || it.key() == u"settings-team")
                QVERIFY2(!formal.match(it.value()).hasMatch(),
                    qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        }
    }

    void verdict()
    {
        checkInformalGerman();
        // Each misfit was reported as it was found.
        QVERIFY2(m_fit.misfits.isEmpty(),
            qPrintable(QStringLiteral("%1 texts do not fit their room").arg(m_fit.misfits.size())));
    }

    static void languageRows()
    {
        QTest::addColumn<AppLanguage>("language");
        for (AppLanguage language :
            {AppLanguage::english, AppLanguage::spanish, AppLanguage::french, AppLanguage::german})
            QTest::newRow(qPrintable(rawValue(language))) << language;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The offscreen platform says so for every window that asks to be raised.
        static const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (!message.startsWith(QLatin1String("This plugin does not support")))
                    previous(type, context, message);
            });
        m_languageDefaults
            = std::make_unique<DefaultsStore>(m_dir.filePath(QStringLiteral("languages.json")));
        m_languages = std::make_unique<LanguageManager>(m_languageDefaults.get());
    }

    void cleanup()
    {
        QThreadPool::globalInstance()->waitForDone();
        TextFit::settle();
    }

    // The settings window: every tab, the protected words, the application
    // picker and the preset editor, and the Team tab with its sheets and the
    // team window.
    void settingsWindow_data() { languageRows(); }
    void settingsWindow()
    {
        useRowLanguage();
        XdgFolders xdg;
        xdg.reset();
        writeFile(xdg.system() + "/org.example.Writer.desktop",
            "[Desktop Entry]\nType=Application\nName=Writer\nExec=writer\n");
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        defaults.setBool(QStringLiteral("memoryManagementEnabled"), true);
        defaults.setString(QStringLiteral("userName"), QStringLiteral("Jane Doe"));
        defaults.setStringList(QLatin1String(WhitelistManager::storageKey),
            {QStringLiteral("GitHub"), QStringLiteral("iOS"), QStringLiteral("JSON")});
        NotificationCenter notifications;
        ShortcutSettings settings(&defaults, &notifications, nullptr);
        FakeAudioDevices devices;
        devices.setInputs({{QStringLiteral("usb-1"), QStringLiteral("USB Microphone")}});
        AudioDeviceManager audio(&devices);
        WhitelistManager whitelist(&defaults);
        XdgWorkspace workspace;
        AppPresetManager presets(&defaults, &workspace);
        AppPreset preset = AppPreset::makeNew(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"));
        preset.action = QStringLiteral("grammar");
        preset.tone = QStringLiteral("professional");
        preset.modelId = QStringLiteral("big-1");
        presets.addOrUpdatePreset(preset);
        ManualClock clock;
        clock.setNow(QDateTime::currentDateTimeUtc());
        ModelService models(nullptr, &defaults, &clock);
        ModelsResponse catalogue;
        catalogue.models = {model("fast-1", "Fast One", QStringLiteral("standard")),
            model("big-1", "Big One", QStringLiteral("premium"))};
        models.saveModelsCache(catalogue);
        models.loadCachedModels();

        TestBackendServer server;
        server.script("GET", "/team", {ok(teamJson("owner")), ok(teamJson("owner")), ok(teamJson("owner"))});
        server.script("GET", "/team/members", {ok(members)});
        server.script("GET", "/team/invites", {ok(invites)});
        server.script("GET", "/team/byok/keys", {ok(byokKeys), ok(byokKeys), ok(byokKeys)});
        server.script("GET", "/team/byok/models", {ok(byokModels)});
        server.script("GET", "/team/byok/limits", {ok(R"({"limits":{"ratePerMinute":30}})")});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("tok"));
        TeamService teams(server.url(QStringLiteral("/team")), &api);
        FakePasteboard pasteboard;

        SettingsView::Hooks hooks;
        hooks.presetsTab = [&](QWidget *parent) { return new PresetsTab(&presets, &models, parent); };
        hooks.teamTab = [&](QWidget *parent) -> QWidget * {
            return new TeamTabView(
                m_languages.get(),
                [&](QWidget *owner) { TeamView::present(owner, m_languages.get(), &pasteboard, &teams); },
                &teams, parent);
        };
        hooks.checkTeamStatus = [](QWidget *tab) {
            if (auto *team = qobject_cast<TeamTabView *>(tab))
                team->checkTeamStatus();
        };
        QPointer<QWidget> window
            = openSettingsWindow({&settings, m_languages.get(), &audio, &whitelist}, hooks);
        auto *view = window->findChild<SettingsView *>();
        for (const SettingsTab tab : allCases<SettingsTab>()) {
            view->setSelectedTab(tab);
            if (tab == SettingsTab::team) {
                auto *team = qobject_cast<TeamTabView *>(view->tabContent(tab));
                QTRY_VERIFY(team->byokStatus());
            }
            look(window, QStringLiteral("settings-") + rawValue(tab).toLower());
        }

        view->setSelectedTab(SettingsTab::grammar);
        view->showWhitelistEditor();
        look(view->whitelistSheet(), QStringLiteral("settings-protected-words"));
        auto *editor = view->whitelistSheet()->findChild<WhitelistEditorView *>();
        editor->searchField()->setText(QStringLiteral("zzz"));
        look(view->whitelistSheet(), QStringLiteral("settings-protected-words-no-match"));
        view->whitelistSheet()->close();
        QTRY_VERIFY(!view->whitelistSheet());

        view->setSelectedTab(SettingsTab::presets);
        auto *presetsTab = qobject_cast<PresetsTab *>(view->tabContent(SettingsTab::presets));
        presetsTab->showAppPicker();
        QTRY_VERIFY(presetsTab->appPicker() && !presetsTab->appPicker()->isLoading());
        look(presetsTab->appPicker(), QStringLiteral("settings-app-picker"));
        presetsTab->appPicker()->close();
        TextFit::settle();
        presetsTab->editPreset(preset);
        QTRY_VERIFY(presetsTab->presetEditor());
        look(presetsTab->presetEditor(), QStringLiteral("settings-preset-editor"));
        presetsTab->presetEditor()->close();
        TextFit::settle();
        presetsTab->deletePreset(preset);
        look(window, QStringLiteral("settings-presets-empty"));

        // The Team tab's sheets and the team window, for an owner.
        view->setSelectedTab(SettingsTab::team);
        auto *team = qobject_cast<TeamTabView *>(view->tabContent(SettingsTab::team));
        team->byokClicked();
        auto *byok = team->byokSheet()->findChild<BYOKSettingsView *>();
        QTRY_VERIFY(!byok->isLoading());
        look(team->byokSheet(), QStringLiteral("team-provider-keys"));
        byok->openAddKey(BYOKProvider::anthropic);
        byok->keyField()->setText(QStringLiteral("sk-ant-api03-secret"));
        server.script("PUT", "/team/byok/keys",
            {ok(R"({"success":false,"error":"The key was rejected by the provider."})")});
        byok->validateAndSave();
        QTRY_VERIFY(byok->validationError());
        look(byok->keySheet(), QStringLiteral("team-provider-key-sheet"));
        byok->cancelAddKey();
        byok->requestRemove(BYOKProvider::openai);
        look(byok->removeConfirm(), QStringLiteral("team-provider-key-remove"));
        byok->cancelRemove();
        team->byokSheet()->close();
        TextFit::settle();

        team->joinTeamClicked();
        QVERIFY(team->joinSheet());
        look(team->joinSheet(), QStringLiteral("team-join"));
        server.script("GET", "/team/invite/info",
            {ok(R"({"teamName":"Acme Labs","inviterEmail":"owner@acme.io","invitedEmail":"jane@acme.io"})")});
        server.script(
            "POST", "/team/join", {ScriptedResponse::json(400, R"({"error":"Invite already used"})")});
        auto *join = team->joinSheet()->findChild<JoinTeamView *>();
        child<QLineEdit>(join, "tokenField")->setText(QStringLiteral("abcdefghij0123456789"));
        QTRY_VERIFY(join->teamInfo());
        look(team->joinSheet(), QStringLiteral("team-join-found"));
        child<QAbstractButton>(join, "joinButton")->click();
        QTRY_VERIFY(join->errorMessage());
        look(team->joinSheet(), QStringLiteral("team-join-failed"));
        team->joinSheet()->close();
        TextFit::settle();

        team->teamManagementClicked();
        QDialog *teamWindow = nullptr;
        QTRY_VERIFY((teamWindow = window->findChild<QDialog *>(QString(), Qt::FindDirectChildrenOnly))
            && teamWindow->findChild<TeamView *>());
        auto *teamView = teamWindow->findChild<TeamView *>();
        QTRY_COMPARE(teamView->state()->content(), TeamViewState::Content::team);
        QTRY_COMPARE(teamView->state()->invites().size(), 1);
        look(teamWindow, QStringLiteral("team-owner"));
        teamView->state()->startEditingName();
        look(teamWindow, QStringLiteral("team-rename"));
        teamView->state()->cancelEditingName();
        teamView->state()->requestRemoveMember(teamView->state()->members().at(2));
        look(teamView->removeAlert(), QStringLiteral("team-remove-alert"));
        teamView->removeAlert()->reject();
        TextFit::settle();
        teamView->state()->openInviteSheet();
        teamView->state()->setInviteEmail(QStringLiteral("bob@acme.io"));
        server.script(
            "POST", "/team/invite", {ScriptedResponse::json(409, R"({"error":"Already invited"})")});
        teamView->state()->sendInvite();
        QTRY_VERIFY(teamView->state()->inviteError());
        look(teamView->inviteSheet(), QStringLiteral("team-invite-sheet"));
        teamView->state()->cancelInviteSheet();
        teamWindow->close();
        TextFit::settle();

        delete window;
        verdict();
    }

    // The team window for each other kind of user, the tab before the team
    // is known and without a team, and the window an invitation link opens.
    void teamScreens_data() { languageRows(); }
    void teamScreens()
    {
        useRowLanguage();
        TestBackendServer server;
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("tok"));
        TeamService teams(server.url(QStringLiteral("/team")), &api);
        FakePasteboard pasteboard;
        QWidget owner;
        owner.resize(SettingsView::contentWidth, SettingsView::contentHeight);
        owner.show();

        const QList<std::pair<QString, std::vector<ScriptedResponse>>> kinds = {
            {QStringLiteral("team-admin"), {ok(teamJson("admin", 5))}},
            {QStringLiteral("team-member"), {ok(teamJson("member"))}},
            {QStringLiteral("team-none"), {ScriptedResponse::json(404, "")}},
            {QStringLiteral("team-failed"), {ScriptedResponse::json(500, "")}},
        };
        for (const auto &[name, answer] : kinds) {
            server.script("GET", "/team", answer);
            server.script("GET", "/team/members", {ok(members)});
            server.script("GET", "/team/invites", {ok(R"({"invites":[]})")});
            QPointer<QDialog> dialog = TeamView::present(&owner, m_languages.get(), &pasteboard, &teams);
            auto *view = dialog->findChild<TeamView *>();
            QTRY_VERIFY(view->state()->content() != TeamViewState::Content::loading);
            QTest::qWait(50);
            look(dialog, name);
            // The member menus of the rows, where there are any.
            dialog->close();
            QTRY_VERIFY(!dialog);
        }

        server.script("GET", "/team", {ScriptedResponse::json(404, "")});
        {
            TeamTabView tab(m_languages.get(), {}, &teams);
            tab.resize(SettingsView::contentWidth, 400);
            tab.show();
            look(&tab, QStringLiteral("team-tab-loading"));
            tab.checkTeamStatus();
            QTRY_VERIFY(!tab.isLoadingTeamStatus());
            look(&tab, QStringLiteral("team-tab-no-team"));
        }

        const std::string info
            = R"({"teamName":"Acme Labs","inviterEmail":"owner@acme.io","invitedEmail":"ann@acme.io"})";
        const QList<std::tuple<QString, QString, std::vector<ScriptedResponse>>> invitations = {
            {QStringLiteral("team-invite-mismatch"), QStringLiteral("bob@acme.io"), {ok(info)}},
            {QStringLiteral("team-invite"), QStringLiteral("ann@acme.io"), {ok(info)}},
            {QStringLiteral("team-invite-failed"), QStringLiteral("ann@acme.io"),
                {ScriptedResponse::json(410, "")}},
        };
        for (const auto &[name, email, answer] : invitations) {
            server.script("GET", "/team/invite/info", answer);
            DeepLinkHandler links(m_languages.get(),
                [&, email = email](const QString &token, std::function<void()> dismiss) -> QWidget * {
                    return new TeamInviteView(token, std::move(dismiss), m_languages.get(), &teams, [email] {
                        auto user = std::make_shared<AuthUser>();
                        user->uid = QStringLiteral("u1");
                        user->email = email;
                        return AuthUserPtr(user);
                    });
                });
            links.handleURLEvent(QStringLiteral("tovella://join?token=abcdefghij0123456789"));
            QTRY_VERIFY(links.teamInviteWindow());
            HostedWindow *window = links.teamInviteWindow();
            auto *invite = qobject_cast<TeamInviteView *>(window->content());
            QTRY_VERIFY(invite->state() != TeamInviteView::State::loading);
            look(window, name);
            if (name == u"team-invite") {
                server.script("POST", "/team/join",
                    {ok(R"({"success":true,"teamId":"t1","teamName":"Acme Labs","role":"member"})")});
                child<QAbstractButton>(invite, "joinButton")->click();
                QTRY_COMPARE(invite->state(), TeamInviteView::State::joined);
                look(window, QStringLiteral("team-invite-joined"));
            }
        }
        verdict();
    }

    // The popover: the sign-in screens, the verification screen, the main
    // screen with each kind of action and its menus, and the language browser.
    void popover_data() { languageRows(); }
    void popover()
    {
        useRowLanguage();
        PopoverFixture f;
        f.backend.script("GET", "/api/models",
            {ok(R"({"models":[{"id":"m-default","displayName":"Default One","provider":"p","category":"c","isDefault":true,"isDeprecated":false,"tier":"standard"},)"
                R"({"id":"m-pro","displayName":"Pro One","provider":"p","category":"c","isDefault":false,"isDeprecated":false,"tier":"premium"}],"defaultModelId":"m-default","byokEnabled":false})")});
        RootView view(QString(), false, false, std::nullopt, AccountScreens::shared(), m_languages.get(),
            &f.auth, f.services());
        view.show();
        look(&view, QStringLiteral("popover-login"));
        auto *login = qobject_cast<LoginView *>(view.currentScreen());
        QVERIFY(login);
        f.auth.setErrorMessage(QStringLiteral("Sign in failed: network"));
        look(&view, QStringLiteral("popover-login-error"));
        f.auth.setErrorMessage(std::nullopt);
        login->signUpButton()->click();
        for (const auto &[mode, name] : {std::pair {EmailAuthMode::signUp, "popover-sign-up"},
                 std::pair {EmailAuthMode::signIn, "popover-sign-in"},
                 std::pair {EmailAuthMode::forgotPassword, "popover-forgot-password"}}) {
            login->emailAuthView()->switchMode(mode);
            look(&view, QString::fromLatin1(name));
        }
        login->emailAuthView()
            ->field(EmailAuthView::Field::email)
            ->setText(QStringLiteral("jane@example.com"));
        login->emailAuthView()->primaryButton()->click();
        QTRY_VERIFY(login->emailAuthView()->showsResetConfirmation());
        look(&view, QStringLiteral("popover-reset-sent"));
        login->emailAuthView()->returnToSignIn();
        login->emailAuthView()->goBack();

        f.backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
        QVERIFY(f.signIn());
        QTRY_COMPARE(view.screen(), RootView::Screen::verification);
        look(&view, QStringLiteral("popover-verification"));
        auto *verify = qobject_cast<VerificationView *>(view.currentScreen());
        f.backend.script(
            "POST", "/api/send-verification-code", {ok(R"({"sent":true,"email":"jane@example.com"})")});
        verify->sendButton()->click();
        QTRY_VERIFY(verify->hasSentCode());
        look(&view, QStringLiteral("popover-verification-code"));

        f.defaults.setBool(QString::fromLatin1(AuthService::emailVerifiedKey), true);
        f.backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":true})")});
        awaitTask(f.auth.checkEmailVerificationStatus());
        QTRY_COMPARE(view.screen(), RootView::Screen::main);
        auto *main = qobject_cast<ContentView *>(view.currentScreen());
        QTRY_VERIFY(f.models.models().size() == 2);
        f.viewModel.setErrorMessage(QStringLiteral("Server error: 502"));
        for (const auto &[action, name] : {std::pair {TovellaAction::rewrite, "popover-main-rewrite"},
                 std::pair {TovellaAction::translate, "popover-main-translate"},
                 std::pair {TovellaAction::grammar, "popover-main-grammar"}}) {
            main->setSelectedAction(action);
            look(&view, QString::fromLatin1(name));
        }
        main->showLanguageBrowser();
        look(&view, QStringLiteral("popover-language-browser"));
        verdict();
    }

    // The floating panel's faces and the context panel's.
    void floatingPanel_data() { languageRows(); }
    void floatingPanel()
    {
        useRowLanguage();
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("I has a apple and she dont like it."), QPointF(500, 500));
        FloatingPanelView *panel = c.panelWindow();
        look(panel, QStringLiteral("panel-initial"));

        f.answer({PanelFixture::stream({"I have an apple and she doesn't like it."})});
        panel->contentView()->tabBar()->button(FloatingPanelTab::fixGrammar)->click();
        QTRY_VERIFY(!c.result().isEmpty() && !c.isProcessing());
        InteractiveDiffTextView *diff = panel->findChild<ResultView *>()->diffView();
        QVERIFY(diff);
        hover(diff->correctionWidget(diff->items()[1].correction.id()));
        QVERIFY(diff->controls());
        look(panel, QStringLiteral("panel-grammar-result"));
        visibleButton(panel, QStringLiteral("copy"))->click();
        look(panel, QStringLiteral("panel-copied"));

        f.answer({PanelFixture::stream({"  NO_CHANGE\n"})});
        panel->contentView()->tabBar()->button(FloatingPanelTab::rewrite)->click();
        QTRY_COMPARE(panel->findChild<ResultView *>()->face(), PanelPresentation::ResultFace::noChange);
        look(panel, QStringLiteral("panel-no-change"));

        f.answer({ScriptedResponse::text(500, R"({"error":"The model is busy"})", "application/json")});
        panel->contentView()->tabBar()->button(FloatingPanelTab::prompt)->click();
        QTRY_COMPARE(panel->findChild<ResultView *>()->face(), PanelPresentation::ResultFace::error);
        look(panel, QStringLiteral("panel-error"));

        panel->contentView()->tabBar()->button(FloatingPanelTab::more)->click();
        look(panel, QStringLiteral("panel-more"));
        panel->findChild<QPushButton *>(QStringLiteral("Translate"))->click();
        look(panel, QStringLiteral("panel-languages"));
        c.hideAll();

        c.showContextModePanel(
            QStringLiteral("From: Bob\nAre we still on for lunch on Friday?"), QPointF(600, 700));
        ContextModePanelView *context = c.contextPanelWindow();
        look(context, QStringLiteral("context-empty"));
        f.answer({PanelFixture::stream({R"(["Confirm Friday at noon", "Suggest Saturday instead"])"}),
            PanelFixture::stream({"Friday at noon is perfect."})});
        context->tabBar()->select(ContextModeTab::suggestReply);
        QTRY_COMPARE(context->resultView()->state(), PanelPresentation::ContextResultState::suggestionList);
        look(context, QStringLiteral("context-suggestions"));
        context->findChildren<QPushButton *>(QStringLiteral("suggestion")).first()->click();
        QTRY_COMPARE(context->resultView()->state(), PanelPresentation::ContextResultState::result);
        look(context, QStringLiteral("context-result"));
        visibleButton(context, QStringLiteral("back"))->click();
        f.answer({ScriptedResponse::text(500, R"({"error":"Backend unavailable"})", "application/json")});
        visibleButton(context, QStringLiteral("refresh"))->click();
        QTRY_COMPARE(context->resultView()->state(), PanelPresentation::ContextResultState::error);
        look(context, QStringLiteral("context-error"));
        c.hideAll();
        verdict();
    }

    // The agent's panel in each state, and a proposal card for each kind of action.
    void agentOverlay_data() { languageRows(); }
    void agentOverlay()
    {
        useRowLanguage();
        ScriptedConversation conversation;
        FakeRunningApplications running;
        ManualClock clock;
        AgentOverlayWindowController controller(&conversation, &running, &clock);
        AgentOverlayView *view = controller.overlayWindow();
        conversation.startConversation();
        conversation.addTurn(
            ConversationTurn::Role::user, QStringLiteral("Email Anna that lunch moves to 1 pm."));
        conversation.addTurn(
            ConversationTurn::Role::system, QStringLiteral("Email sent to anna@example.com"));
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        const QJsonArray two {s("anna@example.com"), s("ben@example.com")};
        const QList<std::pair<QString, AgentState>> states {
            {s("agent-ready"), AgentState::ready()},
            {s("agent-thinking"), AgentState::thinking()},
            {s("agent-executing"), AgentState::executing()},
            {s("agent-error"), AgentState::error(s("Network error: The request timed out."))},
            {s("agent-email"),
                AgentState::proposing(proposal(s("send_email"),
                    {{s("from"), s("me@example.com")}, {s("to"), two},
                        {s("cc"), QJsonArray {s("c@example.com")}},
                        {s("bcc"), QJsonArray {s("b@example.com")}}, {s("subject"), s("Lunch")},
                        {s("body"), s("Hi Anna")}}))},
            {s("agent-draft"),
                AgentState::proposing(proposal(s("draft_email"), {{s("to"), s("anna@example.com")}}))},
            {s("agent-message"),
                AgentState::proposing(proposal(s("send_message"),
                    {{s("to"), s("+15550100")}, {s("body"), s("hi")}, {s("service"), s("SMS")}}))},
            {s("agent-note"),
                AgentState::proposing(proposal(s("create_note"),
                    {{s("title"), s("Ideas")}, {s("body"), s("Some")}, {s("folder"), s("Work")}}))},
            {s("agent-reminder"),
                AgentState::proposing(proposal(s("create_reminder"),
                    {{s("title"), s("Call Ben")}, {s("notes"), s("Friday")}, {s("list"), s("Personal")},
                        {s("due_date"), s("2026-03-15T14:00:00Z")}}))},
            {s("agent-event"),
                AgentState::proposing(proposal(s("create_calendar_event"),
                    {{s("title"), s("Review")}, {s("start_date"), s("2026-03-15T14:00:00+01:00")},
                        {s("end_date"), s("2026-03-15T15:00:00+01:00")}, {s("location"), s("Room 2")},
                        {s("notes"), s("Bring slides")}, {s("calendar"), s("Work")}}))},
            {s("agent-url"),
                AgentState::proposing(proposal(s("open_url"), {{s("url"), s("https://example.com")}}))},
            {s("agent-reveal"),
                AgentState::proposing(
                    proposal(s("reveal_in_finder"), {{s("path"), s("/tmp/a")}}, s("Show /tmp/a")))},
            {s("agent-insert"),
                AgentState::proposing(proposal(s("insert_text"), {{s("text"), s("Dear Anna,")}}))},
            {s("agent-other"), AgentState::proposing(proposal(s("frobnicate"), {}, s("Frobnicate it")))},
        };
        for (const auto &[name, state] : states) {
            conversation.setState(AgentState::ready());
            conversation.setState(state);
            clock.advance(1000);
            QTest::qWait(300);
            look(view, name);
        }
        conversation.endConversation();
        verdict();
    }

    // The voice panel: loading the model, recording with each action, working, and an error.
    void voiceOverlay_data() { languageRows(); }
    void voiceOverlay()
    {
        useRowLanguage();
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        NotificationCenter center;
        ShortcutSettings settings(&defaults, &center);
        ManualClock clock;
        FakeSpeechEngine engine;
        ParakeetService parakeet(dir.filePath(QStringLiteral("data")), &engine, &clock, &settings, &center);
        FakeAudioCapture capture;
        VoiceService::Services services;
        services.parakeet = &parakeet;
        services.clock = &clock;
        services.settings = &settings;
        services.defaults = &defaults;
        services.capture = &capture;
        VoiceService voice(services);
        QDir().mkpath(parakeet.modelFolder());
        VoiceOverlayView overlay(&voice, &parakeet);
        overlay.show();

        engine.initializeGate.closed = true;
        auto load = parakeet.loadModel();
        QTRY_VERIFY(overlay.pill()->isVisible());
        look(&overlay, QStringLiteral("voice-loading"));
        engine.initializeGate.open();
        awaitTask(std::move(load));

        awaitTask(voice.startRecording());
        clock.advance(1500);
        for (const VoiceAction action : {VoiceAction::voiceToText, VoiceAction::prompt, VoiceAction::rewrite,
                 VoiceAction::concise, VoiceAction::expand, VoiceAction::summarize}) {
            QCOMPARE(voice.selectedAction(), action);
            look(&overlay, QStringLiteral("voice-recording-") + title(action).toLower().replace(u' ', u'-'));
            voice.cycleActionRight();
        }
        capture.deliverFrames(48000);
        engine.text = QStringLiteral("um");
        engine.transcribeGate.closed = true;
        auto stop = voice.stopRecording();
        QTRY_VERIFY(voice.state().kind != VoiceState::Kind::recording);
        look(&overlay, QStringLiteral("voice-processing"));
        engine.transcribeGate.open();
        QTRY_VERIFY(voice.state().isError());
        look(&overlay, QStringLiteral("voice-error"));
        awaitTask(std::move(stop));

        QPointer<QMessageBox> prompt = ModelDownloadPrompt::create();
        prompt->show();
        look(prompt, QStringLiteral("voice-download-prompt"));
        prompt->close();
        verdict();
    }

    // The notice beside the pointer, the release notes and the accessibility set-up window.
    void notices_data() { languageRows(); }
    void notices()
    {
        useRowLanguage();
        ManualClock clock;
        const QList<std::pair<QString, QString>> toasts = {
            {QStringLiteral("toast-no-change"), QStringLiteral("No changes needed")},
            {QStringLiteral("toast-window-gone"),
                QCoreApplication::translate("tovella::QuickRewrite",
                    "The window the text came from is gone. The rewrite is on the clipboard.")},
        };
        for (const auto &[name, message] : toasts) {
            QPointer<Toast> toast = Toast::show(
                message, QStringLiteral("checkmark.circle.fill"), 1.5, QPoint(500, 300), &clock);
            look(toast, name);
            toast->close();
        }

        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        defaults.setString(QStringLiteral("lastSeenAppVersion"), QStringLiteral("1.3.8"));
        WhatsNewManager manager(&defaults, [] { return QStringLiteral("1.3.9"); });
        QPointer<HostedWindow> whatsNew = showWhatsNewIfNeeded(manager, m_languages.get());
        look(whatsNew, QStringLiteral("whats-new"));
        whatsNew->close();

        NotificationCenter notifications;
        AccessibilityPermissionHelper::Desktop desktop;
        desktop.isTrusted = [] { return false; };
        desktop.openAccessibilitySettings = [] { return true; };
        desktop.enableAccessibility = [] { return true; };
        desktop.runningApplications = [] { return QList<AccessibilityPermissionHelper::RunningApp>(); };
        desktop.onScreenWindows
            = [] { return std::optional<QList<AccessibilityPermissionHelper::WindowEntry>>(); };
        desktop.mainScreen = [] { return std::optional<AccessibilityPermissionHelper::MainScreen>(); };
        desktop.placeWindow = [](QWidget *, QPointF) {};
        AccessibilityPermissionHelper helper(desktop, &clock, &notifications, m_languages.get());
        helper.showHelperWindow();
        clock.advance(800);
        look(helper.helperWindow(), QStringLiteral("accessibility-setup"));
        helper.dismissHelper();
        verdict();
    }
};

QTEST_MAIN(TestTextFits)
#include "tst_textfits.moc"

// A new user goes through the popover's sign-in screens with the keyboard
// against the Firebase Authentication emulator: sign up, the verification
// screen, sign out, and sign in again with the same account.
#include "account/AccountScreens.h"
#include "account/EmailAuthView.h"
#include "account/LoginView.h"
#include "account/VerificationView.h"
#include "model/APIService.h"
#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/FirebaseAuthClient.h"
#include "popover/RootView.h"
#include "ui/ScreenStyle.h"

#include "FakeAuthClient.h"
#include "TestBackendServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace tovella;
using namespace tovella::test;

// The sign-in client, the auth service and the screens are the real ones. Google sign-in is a fake
// and the backend is scripted, so a screen changes here because the services' state changed, not
// because the test set it.
class PopoverEmulatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signUpSignOutAndSignInThroughTheScreens()
    {
        const QString host = qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST");
        // Without an emulator address the test is skipped rather than failed, before any service
        // has been built.
        if (host.isEmpty())
            QSKIP("needs the Firebase Authentication emulator (run through scripts/with-test-session)");
        QTemporaryDir dir;
        // Set before the services are built, so that code looking up the user's configuration
        // directory lands in the temporary one.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());

        FirebaseAuthClient::Config config;
        config.apiKey = QStringLiteral("demo-api-key");
        const QString project = qEnvironmentVariable("TOVELLA_TEST_FIREBASE_PROJECT");
        config.projectId = project.isEmpty() ? QStringLiteral("demo-tovella") : project;
        config.emulatorHost = host;
        // Declared ahead of the client, which is given a pointer to it. Locals are destroyed in
        // reverse order, so the client goes first.
        MemorySecretStore secrets;
        FirebaseAuthClient client(config, &secrets, Clock::system());
        TestBackendServer backend;
        // An unverified answer holds the signed-in user on the verification screen. The root view
        // below is given no main-view services, so the test stays on this side of the main view.
        backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
        APIService api(backend.url(QStringLiteral("/api")));
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        FakeGoogleSignIn google;
        AuthService auth(&client, &google, &api, &defaults);
        // The auth service needs the API service in its constructor, so the link back can be made
        // only once both exist.
        api.setTokenRefresher(&auth);
        LanguageManager languages(&defaults);

        RootView root(QString(), false, false, std::nullopt, AccountScreens::shared(), &languages, &auth);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The client first has to finish restoring a session; checking the screen earlier could
        // read a state that is not yet settled.
        QTRY_VERIFY(client.isRestored());
        QCOMPARE(root.screen(), RootView::Screen::login);

        // Sign up: the first choice's form, typed field by field with Return.
        auto *login = qobject_cast<LoginView *>(root.currentScreen());
        QVERIFY(login);
        login->signUpButton()->click();
        EmailAuthView *form = login->emailAuthView();
        const QString email = QStringLiteral("popover-%1@example.com")
                                  .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(12));
        const QString password = QStringLiteral("correct horse battery");
        // Return ends each field. No submit button is clicked in this test, so Return in the last
        // field is also what sends the form.
        const auto typeInto = [](QLineEdit *field, const QString &text) {
            field->setFocus();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        };
        typeInto(form->field(EmailAuthView::Field::name), QStringLiteral("Jane Roe"));
        typeInto(form->field(EmailAuthView::Field::email), email);
        typeInto(form->field(EmailAuthView::Field::password), password);
        typeInto(form->field(EmailAuthView::Field::confirmPassword), password);

        QTRY_VERIFY_WITH_TIMEOUT(auth.isAuthenticated(), 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(root.screen(), RootView::Screen::verification, 15'000);
        QVERIFY(api.idToken().has_value());
        QCOMPARE(auth.currentUser()->email, email);

        // Sign out from the verification screen: back to the login screen.
        auto *verification = qobject_cast<VerificationView *>(root.currentScreen());
        QVERIFY(verification);
        // The button is found by its English label. If the label changes, nothing is clicked and
        // the wait for the login screen below fails.
        for (QPushButton *b : verification->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Sign out and use a different account"))
                b->click();
        QTRY_COMPARE(root.screen(), RootView::Screen::login);
        QVERIFY(!api.idToken());

        // Sign in again with the same account; a wrong password first.
        login = qobject_cast<LoginView *>(root.currentScreen());
        login->signInLink()->click();
        form = login->emailAuthView();
        QCOMPARE(form->mode(), EmailAuthMode::signIn);
        // Leading spaces and capitals must not matter: the account found has to be the one created
        // above, and its address is compared in the original lower case at the end.
        typeInto(form->field(EmailAuthView::Field::email), QStringLiteral("  ") + email.toUpper());
        typeInto(form->field(EmailAuthView::Field::password), QStringLiteral("wrong password"));
        QTRY_VERIFY_WITH_TIMEOUT(auth.errorMessage().has_value(), 15'000);
        QVERIFY(form->errorText()->isVisible());
        QVERIFY(!auth.isAuthenticated());
        // Key clicks add to what the field holds, so without clearing it the right password would
        // be typed after the wrong one.
        form->field(EmailAuthView::Field::password)->clear();
        typeInto(form->field(EmailAuthView::Field::password), password);
        QTRY_VERIFY_WITH_TIMEOUT(auth.isAuthenticated(), 15'000);
        QTRY_COMPARE_WITH_TIMEOUT(root.screen(), RootView::Screen::verification, 15'000);
        QCOMPARE(auth.currentUser()->email, email);
    }
};

QTEST_MAIN(PopoverEmulatorTest)
#include "PopoverEmulatorTest.moc"

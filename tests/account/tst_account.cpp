// The sign-in screens: form validity and the moves between forms, the Return
// chain, the verification code's filter and timing on a manual clock with a
// real defaults file, and a rendering of each screen.

#include "Screenshots.h"
#include "account/EmailAuthView.h"
#include "account/LoginView.h"
#include "account/VerificationView.h"
#include "model/APIService.h"
#include "model/AuthService.h"
#include "platform/DefaultsStore.h"
#include "ui/ScreenStyle.h"

#include "platform/Clock.h"
#include "platform/OAuthGoogleSignIn.h"
#include "ui/BusyIndicator.h"

#include "AwaitTask.h"
#include "FakeAuthClient.h"
#include "FakeOAuthServer.h"
#include "ManualClock.h"
#include "TestBackendServer.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace tovella;
using namespace tovella::test;

namespace {

// The same key constants the view stores its send under, so the tests can seed the defaults file
// and read it back without spelling the names again.
const QString kSentAt = QString::fromLatin1(VerificationView::sentAtKey);
const QString kSentEmail = QString::fromLatin1(VerificationView::sentEmailKey);

// The services behind a screen. Members are built in this order and destroyed in reverse, and
// later ones use earlier ones: defaults needs the path from dir, api the URL from backend, and
// auth the addresses of client, google, api and defaults. Moving auth up would hand it objects
// that are not built yet.
struct Fixture
{
    // Declared first so that it is destroyed last: the folder is removed only after the store that
    // has its file there is gone.
    QTemporaryDir dir;
    TestBackendServer backend;
    DefaultsStore defaults {dir.filePath(QStringLiteral("defaults.json"))};
    APIService api {backend.url(QStringLiteral("/api"))};
    FakeAuthClient client;
    FakeGoogleSignIn google;
    AuthService auth {&client, &google, &api, &defaults};
    ManualClock clock;

    // The api and auth refer to each other. The auth service takes the api in its constructor, so
    // the way back can be set only here, once both exist.
    Fixture()
    {
        api.setTokenRefresher(&auth);
        client.addAccount(
            QStringLiteral("jane@example.com"), QStringLiteral("correct horse"), QStringLiteral("u1"));
        // The backend reports the address as unverified, which keeps a signed-in user in the state
        // the verification screen is for.
        backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
    }
    // Signs in by switching the fake client's user, without a form. It returns true once the token
    // has reached the api and the verification check that follows has ended, so that no request of
    // the sign-in is still running when a test makes its own. After 5 seconds without that it
    // returns false, hence the QVERIFY around each call.
    bool signIn()
    {
        client.switchUser(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("jane@example.com")));
        return QTest::qWaitFor(
            [this] { return api.idToken().has_value() && !auth.isCheckingVerification(); }, 5000);
    }
};

// Whether something on this machine takes connections on the port.
bool acceptsConnections(quint16 port)
{
    // The system completes a loopback connection from the listener's backlog, so this blocking
    // wait succeeds even when the listener lives in this same thread and cannot run meanwhile. A
    // refused connection ends the wait with false.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(5000);
}

// Counts the Escape presses that reach it, as the popover that closes on them.
class EscapeCounter : public QObject
{
public:
    int count = 0;

protected:
    // Counts without consuming: the base class returns false, so the key press still goes on to
    // the watched object. Only KeyPress counts, so the ShortcutOverride event that Qt may send
    // ahead of a key is not counted as a second press.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Replaces the whole text in one step, as a paste over everything would. No key events are sent,
// so this can't trigger what Return does; tests that need Return send it with keyClick.
void type(QLineEdit *field, const QString &text)
{
    field->setText(text);
}

} // namespace

// Each test function builds its own Fixture, so every data row starts with a fresh server, a fresh
// account and an empty defaults folder. The tests depend on no order among themselves.
class TestAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // E-mail screen

    void formValidity_data()
    {
        // Four typed values, then the three verdicts expected for them. All three verdicts are
        // asked of the same view, whichever form it shows.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<bool>("signUp");
        QTest::addColumn<bool>("reset");
        // The two lengths on either side of the sign-up minimum: seven characters must fail there
        // and eight must pass.
        const QString seven = QStringLiteral("1234567");
        const QString eight = QStringLiteral("12345678");
        // A thumbs-up with a skin tone is one character of several code points.
        const QString emoji
            = QStringLiteral("123456") + QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "" << false << false << false;
        // Three spaces are no address for sign-in and sign-up, while the reset form is expected to
        // take them as text.
        QTest::newRow("address of spaces") << "Jo"
                                           << "   " << eight << eight << false << false << true;
        QTest::newRow("tab-padded address") << "Jo"
                                            << "\t a@b.c \t" << eight << eight << true << true << true;
        // The trimming that reduces three spaces to nothing leaves a line break standing, so a
        // lone one passes as an address in all three forms.
        QTest::newRow("line break is not trimmed") << "Jo"
                                                   << "\n"
                                                   << eight << eight << true << true << true;
        // The minimum length binds sign-up only. Sign-in has to accept a shorter password, and
        // reset doesn't look at the password.
        QTest::newRow("seven characters") << "Jo"
                                          << "a@b.c" << seven << seven << true << false << true;
        QTest::newRow("eight characters") << "Jo"
                                          << "a@b.c" << eight << eight << true << true << true;
        // Six digits and one emoji are 7 characters, but the emoji takes two surrogate pairs,
        // which makes 10 UTF-16 units. A check on QString::size() would find more than eight and
        // let the password through.
        QTest::newRow("seven graphemes, nine code units")
            << "Jo"
            << "a@b.c" << emoji << emoji << true << false << true;
        QTest::newRow("mismatch") << "Jo"
                                  << "a@b.c" << eight << eight + "9" << true << false << true;
        QTest::newRow("case-sensitive match") << "Jo"
                                              << "a@b.c"
                                              << "Password"
                                              << "password" << true << false << true;
        // The name matters to sign-up alone, and there it must hold more than spaces.
        QTest::newRow("name of spaces") << "  "
                                        << "a@b.c" << eight << eight << true << false << true;
    }

    void formValidity()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        Fixture f;
        // The view gets no back callback, as nothing in this test leaves the screen.
        EmailAuthView view(EmailAuthMode::signUp, {}, &f.auth);
        type(view.field(EmailAuthView::Field::name), name);
        type(view.field(EmailAuthView::Field::email), email);
        type(view.field(EmailAuthView::Field::password), password);
        type(view.field(EmailAuthView::Field::confirmPassword), confirm);
        // QTEST compares with the data column of the given name, here and in the lines below.
        QTEST(view.isSignInFormValid(), "signIn");
        QTEST(view.isSignUpFormValid(), "signUp");
        QTEST(view.isResetFormValid(), "reset");
        // The view is in sign-up mode, so the button has to follow the sign-up verdict even in
        // rows where sign-in or reset would be valid.
        QTEST(view.primaryButton()->isEnabled(), "signUp");
        // The accent colour is tied to validity in both directions: a disabled button in the
        // accent colour fails as well as an enabled one without it.
        QCOMPARE(
            view.primaryButton()->backgroundColor() == ScreenStyle::accentColor(), view.isSignUpFormValid());
    }

    void formsShareTypedValuesAndMessages()
    {
        Fixture f;
        int backs = 0;
        EmailAuthView view(
            EmailAuthMode::signIn, [&] { ++backs; }, &f.auth);
        // isVisible() is true only when the parents are shown too, so the visibility checks below
        // need the view itself on screen.
        view.show();
        QVERIFY(!view.field(EmailAuthView::Field::name)->isVisible());
        type(view.field(EmailAuthView::Field::email), QStringLiteral("jane@example.com"));
        type(view.field(EmailAuthView::Field::password), QStringLiteral("wrong"));
        // Set before the key press, because Return in the password field starts the sign-in at
        // once.
        f.client.signInError = AuthError(AuthErrorCode::wrongPassword, QStringLiteral("wrong"));
        QTest::keyClick(view.field(EmailAuthView::Field::password), Qt::Key_Return);
        QTRY_COMPARE(f.auth.errorMessage(), QStringLiteral("Incorrect password. Please try again."));
        QVERIFY(view.errorText()->isVisible());
        saveShot(&view, QStringLiteral("email-signin-error"));

        // "Forgot password?" keeps the message, the links clear it.
        view.findChildren<QPushButton *>().size();
        // The button is found by its label. If none carries this text nothing is clicked, and the
        // mode check after the loop fails.
        for (QPushButton *b : view.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Forgot password?"))
                b->click();
        QCOMPARE(view.mode(), EmailAuthMode::forgotPassword);
        QVERIFY(f.auth.errorMessage());
        QCOMPARE(view.field(EmailAuthView::Field::email)->text(), QStringLiteral("jane@example.com"));
        // Switching the form clears the message but not the fields: the password "wrong" typed for
        // sign-in is still there for sign-up.
        view.switchMode(EmailAuthMode::signUp);
        QVERIFY(!f.auth.errorMessage());
        QCOMPARE(view.field(EmailAuthView::Field::password)->text(), QStringLiteral("wrong"));
        saveShot(&view, QStringLiteral("email-signup"));

        // Return in the confirmation with a mismatch: a message, no call.
        type(view.field(EmailAuthView::Field::confirmPassword), QStringLiteral("other"));
        QTest::keyClick(view.field(EmailAuthView::Field::confirmPassword), Qt::Key_Return);
        // Compared at once, without waiting: "wrong" against "other" is settled in the view before
        // anything asynchronous starts. The empty list of create calls confirms it.
        QCOMPARE(f.auth.errorMessage(), QStringLiteral("Passwords do not match"));
        QVERIFY(f.client.createCalls.isEmpty());

        // The Return chain moves the focus field to field.
        view.activateWindow();
        // Focus counts only in an active window, and activation may arrive later, so the checks of
        // this chain use QTRY_VERIFY.
        view.field(EmailAuthView::Field::name)->setFocus();
        QTest::keyClick(view.field(EmailAuthView::Field::name), Qt::Key_Return);
        QTRY_VERIFY(view.field(EmailAuthView::Field::email)->hasFocus());
        QTest::keyClick(view.field(EmailAuthView::Field::email), Qt::Key_Return);
        QTRY_VERIFY(view.field(EmailAuthView::Field::password)->hasFocus());
        QTest::keyClick(view.field(EmailAuthView::Field::password), Qt::Key_Return);
        QTRY_VERIFY(view.field(EmailAuthView::Field::confirmPassword)->hasFocus());

        view.goBack();
        // Exactly one call, so the switches between forms earlier in the test did not run the back
        // callback either.
        QCOMPARE(backs, 1);
    }

    void passwordResetShowsTheConfirmation()
    {
        Fixture f;
        EmailAuthView view(EmailAuthMode::signIn, {}, &f.auth);
        view.show();
        view.switchMode(EmailAuthMode::forgotPassword);
        // Padded and in mixed case, to tell the two uses of the address apart: the confirmation
        // shows it trimmed and in lower case, while the field keeps what was typed.
        type(view.field(EmailAuthView::Field::email), QStringLiteral("  Jane@Example.COM "));
        QVERIFY(view.primaryButton()->isEnabled());
        view.primaryButton()->click();
        QTRY_VERIFY(view.showsResetConfirmation());
        QVERIFY(view.findChild<QLabel *>() != nullptr);
        bool shown = false;
        // One visible label with exactly the normalised address is enough. The visibility test
        // keeps a label on a hidden page from satisfying the check.
        for (QLabel *l : view.findChildren<QLabel *>())
            shown |= l->isVisible() && l->text() == QStringLiteral("jane@example.com");
        QVERIFY(shown);
        saveShot(&view, QStringLiteral("email-reset-sent"));
        view.returnToSignIn();
        QVERIFY(!view.showsResetConfirmation());
        QCOMPARE(view.mode(), EmailAuthMode::signIn);
        // Coming back doesn't write the normalised address into the field; spaces and capitals are
        // as typed.
        QCOMPARE(view.field(EmailAuthView::Field::email)->text(), QStringLiteral("  Jane@Example.COM "));
    }

    // Login screen

    void loginOpensTheEmailScreenInItsMode()
    {
        Fixture f;
        // Set before the view exists, so the label must pick up the current message on
        // construction. A view that only reacted to later changes would show nothing.
        f.auth.setErrorMessage(QStringLiteral("Sign in failed: earlier"));
        LoginView login(&f.auth);
        login.show();
        QVERIFY(login.findChild<QLabel *>(QStringLiteral("errorText"))->isVisible());
        saveShot(&login, QStringLiteral("login"));
        login.signUpButton()->click();
        QVERIFY(login.showEmailAuth());
        QCOMPARE(login.emailAuthView()->mode(), EmailAuthMode::signUp);
        login.emailAuthView()->goBack();
        // Going back must close the e-mail screen, because the next step opens it again in the
        // other mode and reads that mode from it.
        QVERIFY(!login.showEmailAuth());
        login.signInLink()->click();
        QCOMPARE(login.emailAuthView()->mode(), EmailAuthMode::signIn);
        login.emailAuthView()->goBack();

        // While Google sign-in runs the two large buttons wait; the link works.
        f.google.error = GoogleSignInError(GoogleSignInErrorCode::canceled, QStringLiteral("cancelled"));
        // The fake's error is set before the click, so the sign-in ends as cancelled. Loading must
        // then end and the button be usable again.
        login.googleButton()->click();
        QTRY_VERIFY(!f.auth.isLoading());
        QVERIFY(!f.auth.errorMessage()); // a cancel says nothing
        QVERIFY(login.googleButton()->isEnabled());
    }

    // A Google sign-in whose page the person left (the browser never comes
    // back) is given up by pressing the Google button again, or by Escape:
    // the loopback port closes and the screen is idle again, without a message.
    void googleSignInCanBeCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("the Google button again") << false;
        QTest::newRow("Escape") << true;
    }
    void googleSignInCanBeCancelled()
    {
        QFETCH(bool, escape);
        Fixture f;
        FakeOAuthServer oauth;
        oauth.setMode(FakeOAuthServer::Mode::NeverAnswer);
        FakeBrowser browser;
        // The real Google flow instead of the fixture's fake, since the test is about its loopback
        // port. It gets an AuthService of its own below.
        OAuthGoogleSignIn google(QString(), Clock::system());
        // Both endpoints lead to the local fake server, and the opener only records the URL in
        // browser, so no real browser or network is involved. The lambda holds browser by
        // reference, which is why browser is declared before google.
        google.setEndpoints({oauth.authorizationUrl(), oauth.tokenUrl()});
        google.setUrlOpener([&browser](const QUrl &url) { return browser.open(url); });
        AuthService auth(&f.client, &google, &f.api, &f.defaults);
        QWidget window;
        EscapeCounter escapes;
        // The filter sits on the window, the parent of the login view, and so counts only the
        // Escape presses that the view has not taken.
        window.installEventFilter(&escapes);
        // Owned by the window. As the window is declared after auth it is destroyed first, so the
        // view never outlives the service it points to.
        auto *login = new LoginView(&auth, &window);
        (new QVBoxLayout(&window))->addWidget(login);
        window.show();
        window.activateWindow();
        // Keyboard focus and shortcuts work only in an active window; without this wait the Escape
        // row could fail by timing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *busy = login->findChild<BusyIndicator *>();
        QVERIFY(busy);

        // Two rounds, because a cancel must leave a state in which a new sign-in can start. The
        // second round expects browser.opened to hold two pages.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(login->googleButton(), Qt::LeftButton);
            QTRY_COMPARE(browser.opened.size(), attempt + 1);
            // The port is known only from the page's address. The redirect is percent-encoded
            // inside the query, with %3A for a colon, so it is fully decoded before QUrl can read
            // the port from it.
            const QUrl redirect(QUrlQuery(browser.opened.last())
                                    .queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            const quint16 port = quint16(redirect.port());
            // Shows that the port is open now, which gives the later check for a closed port its
            // meaning. This connection sends no request, and the sign-in must keep waiting after
            // it.
            QVERIFY(acceptsConnections(port));
            QVERIFY(busy->isVisible());
            QVERIFY(!login->signUpButton()->isEnabled());
            // The Google button stays enabled during the wait, unlike sign-up, because it is now
            // the way to cancel.
            QVERIFY(login->googleButton()->isEnabled());
            saveShot(&window, QStringLiteral("login-google-waiting"));

            if (escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                QTest::mouseClick(login->googleButton(), Qt::LeftButton);
            QCOMPARE(escapes.count, 0); // the cancel took the key
            // No waiting here or below: the state must be idle by the time the key press or click
            // returns.
            QVERIFY(!auth.isLoading());
            QVERIFY(!auth.isSigningInWithGoogle());
            QVERIFY(!busy->isVisible());
            QVERIFY(!login->findChild<QLabel *>(QStringLiteral("errorText"))->isVisible());
            QVERIFY(login->googleButton()->isEnabled());
            QVERIFY(login->signUpButton()->isEnabled());
            QVERIFY(!acceptsConnections(port));
            // Nothing that comes later brings the sign-in back.
            QTest::qWait(50);
            // The wait before this ran the event loop for 50 ms, so a late result of the cancelled
            // attempt would have shown up in these two checks.
            QVERIFY(!auth.isLoading());
            QCOMPARE(browser.opened.size(), attempt + 1);
        }
        // With nothing to cancel, Escape goes on to the window (the popover closes on it).
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(escapes.count, 1);
    }

    // Verification screen

    void codeFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("verifications");
        // Filtering leaves six digits, and the sixth starts the verification without any button.
        QTest::newRow("pasted with hyphen and space") << "12-3 456"
                                                      << "123456" << 1;
        QTest::newRow("seventh character dropped") << "1234567"
                                                   << "123456" << 1;
        QTest::newRow("letters removed") << "12ab"
                                         << "12" << 0;
        // The filter goes by Unicode digits, not by 0 to 9, so these three stay. They are too few
        // to be sent.
        QTest::newRow("other scripts' digits stay")
            << QString::fromUtf8("١٢٣") << QString::fromUtf8("١٢٣") << 0;
        QTest::newRow("exactly six") << "654321"
                                     << "654321" << 1;
    }

    void codeFilter()
    {
        QFETCH(QString, typed);
        Fixture f;
        QVERIFY(f.signIn());
        // Scripted before the text is set, because a full code is sent from within setText.
        f.backend.script(
            "POST", "/api/verify-code", {ScriptedResponse::json(400, R"({"error":"Wrong code"})")});
        VerificationView view(&f.auth, &f.defaults, &f.clock);
        view.codeField()->setText(typed);
        // Read before any wait, while the request is still open. Once the answer arrives, the
        // wrong code empties the field and the kept text could no longer be seen.
        QTEST(view.code(), "kept");
        QFETCH(int, verifications);
        QCOMPARE(view.isVerifying(), verifications > 0);
        if (verifications) {
            QTRY_VERIFY(!view.isVerifying());
            // A wrong code empties the field and shows the reason.
            QCOMPARE(view.code(), QString());
            QCOMPARE(f.auth.errorMessage(), QStringLiteral("Wrong code"));
        }
        // Leaves a moment for an unwanted extra request to arrive before the count is taken.
        QTest::qWait(20);
        // Filtering the field's own text again never sends a second request.
        QCOMPARE(int(f.backend.requests("/api/verify-code").size()), verifications);
    }

    void sendingStartsTheCountdown()
    {
        Fixture f;
        QVERIFY(f.signIn());
        // Set before the view is built, so the time it stores is known to the second and the
        // countdown moves only when the test advances the clock.
        f.clock.setNow(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
        f.backend.script("POST", "/api/send-verification-code",
            {ScriptedResponse::json(200, R"({"sent":true,"email":"jane@example.com"})")});
        VerificationView view(&f.auth, &f.defaults, &f.clock);
        view.show();
        QVERIFY(!view.hasSentCode());
        QVERIFY(view.sendButton()->isVisible());
        saveShot(&view, QStringLiteral("verification-send"));
        view.sendButton()->click();
        QTRY_VERIFY(view.hasSentCode());
        QCOMPARE(view.email(), QStringLiteral("jane@example.com"));
        QCOMPARE(view.resendCountdown(), 60);
        QCOMPARE(view.countdownLabel()->text(), QStringLiteral("Resend in 60s"));
        // A second store on the same path shows that the send was written to the file and not just
        // held in the memory of f.defaults.
        DefaultsStore reread(f.defaults.path());
        QCOMPARE(reread.doubleValue(kSentAt), 1'800'000'000.0);
        QCOMPARE(reread.stringValue(kSentEmail), QStringLiteral("jane@example.com"));
        saveShot(&view, QStringLiteral("verification-code"));
        // Steps of one second let each tick of the countdown happen: 60 - 59 leaves 1, and the
        // resend button must still be hidden.
        for (int i = 0; i < 59; ++i)
            f.clock.advance(1000);
        QCOMPARE(view.resendCountdown(), 1);
        QVERIFY(!view.resendButton()->isVisible());
        f.clock.advance(1000);
        QCOMPARE(view.resendCountdown(), 0);
        QVERIFY(view.resendButton()->isVisible());
        // Time past the end must not take the countdown below zero.
        f.clock.advance(5000);
        QCOMPARE(view.resendCountdown(), 0);

        // Signing out removes the stored send.
        view.signOut();
        DefaultsStore after(f.defaults.path());
        QVERIFY(!after.contains(kSentAt) && !after.contains(kSentEmail));
    }

    void aSendWithoutAnAddressStillShowsTheCodeEntry()
    {
        Fixture f;
        QVERIFY(f.signIn());
        // The answer confirms the send but names no address. The view must still go on to the code
        // entry and must not take the answer for a verified account.
        f.backend.script(
            "POST", "/api/send-verification-code", {ScriptedResponse::json(200, R"({"sent":true})")});
        VerificationView view(&f.auth, &f.defaults, &f.clock);
        view.show();
        view.requestCode();
        QTRY_VERIFY(view.hasSentCode());
        QVERIFY(!f.auth.isEmailVerified());
        QVERIFY(!view.email());
        QCOMPARE(
            view.subtitle()->text(), QStringLiteral("Click the button below to receive a verification code"));
        // The time is stored even without an address, so the send can be restored later.
        QVERIFY(f.defaults.contains(kSentAt));
    }

    void restoresARecentSend_data()
    {
        QTest::addColumn<double>("ageSeconds");
        QTest::addColumn<bool>("withEmail");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("countdown");
        QTest::addColumn<bool>("keysKept");
        // The countdown is 60 seconds minus the age, rounded down: 60 - 20.4 = 39.6 gives 39.
        QTest::newRow("20.4 s ago") << 20.4 << true << true << 39 << true;
        // After 60 seconds the countdown is 0, but the code entry is still restored and the keys
        // stay.
        QTest::newRow("10 minutes ago") << 600.0 << true << true << 0 << true;
        // An age of exactly 3600 seconds already counts as expired. The view offers a new send and
        // removes the stored keys.
        QTest::newRow("an hour ago") << 3600.0 << true << false << 0 << false;
        QTest::newRow("no address stored") << 5.0 << false << true << 55 << true;
        // A stored time 30 seconds ahead gives 60 + 30 = 90; the countdown is not capped at 60.
        QTest::newRow("in the future") << -30.0 << true << true << 90 << true;
        // The remaining time is far beyond int. Converting such a double directly is undefined in
        // C++, so the expected result is the largest int.
        QTest::newRow("far in the future")
            << -1e30 << true << true << std::numeric_limits<int>::max() << true;
    }

    void restoresARecentSend()
    {
        QFETCH(double, ageSeconds);
        QFETCH(bool, withEmail);
        Fixture f;
        const double now = 1'800'000'000;
        f.clock.setNow(QDateTime::fromMSecsSinceEpoch(qint64(now * 1000), Qt::UTC));
        // Seeded before the view exists, as an earlier run would have left it.
        f.defaults.setDouble(kSentAt, now - ageSeconds);
        if (withEmail)
            f.defaults.setString(kSentEmail, QStringLiteral("jane@example.com"));
        VerificationView view(&f.auth, &f.defaults, &f.clock);
        // Called directly, so the restore is tested without showing the view.
        view.handleAppear();
        QTEST(view.hasSentCode(), "sent");
        QTEST(view.resendCountdown(), "countdown");
        QTEST(f.defaults.contains(kSentAt), "keysKept");
        // An expired send gives up its address too: in the row an hour old one was stored, yet
        // none is expected.
        QCOMPARE(view.email().has_value(), withEmail && view.hasSentCode());
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestAccount)
#include "tst_account.moc"

// A screen reader's road through sign-in: Tovella's shell runs in a process
// of its own (tests/popover/signin_target) and this test reaches its popover
// and tray menu only over the accessibility bus, finding every control by its
// accessible name, against the Firebase Authentication emulator.
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <atspi/atspi.h>

#include <functional>
#include <memory>

namespace {

// Applies twice at startup: once to launching the process and once more to its "ready" line.
constexpr int startTimeoutMs = 20'000;
// Shared by the replies on the pipe, the polling of the bus, the account request and the target's
// exit.
constexpr int answerTimeoutMs = 15'000;

// An unset variable reads as an empty string, so unset and empty both give the demo project.
QString project()
{
    const QString p = qEnvironmentVariable("TOVELLA_TEST_FIREBASE_PROJECT");
    return p.isEmpty() ? QStringLiteral("demo-tovella") : p;
}

// Lets a unique_ptr own one GObject reference. The AT-SPI getters for children and parents hand
// the caller a reference that has to be dropped, which Ref does on every return path.
struct Unref
{
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
using Ref = std::unique_ptr<AtspiAccessible, Unref>;

// Takes over a string allocated by GLib. A null pointer from a failed call becomes an empty
// QString, and g_free accepts null.
QString takeString(gchar *text)
{
    const QString s = QString::fromUtf8(text);
    g_free(text);
    return s;
}

QString nameOf(AtspiAccessible *object)
{
    return takeString(atspi_accessible_get_name(object, nullptr));
}

bool isShowing(AtspiAccessible *object)
{
    AtspiStateSet *states = atspi_accessible_get_state_set(object);
    // An element whose states cannot be read counts as not showing.
    const bool showing = states && atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    if (states)
        g_object_unref(states);
    return showing;
}

// The first showing element under root (root included) with this role and
// accessible name.
Ref findShowing(AtspiAccessible *root, AtspiRole role, const QString &name, int depth = 0)
{
    // A hidden element ends the search for its whole subtree, so a showing child below a hidden
    // parent is not found. The depth limit stops the recursion should the tree on the bus loop
    // back on itself.
    if (!root || depth > 40 || !isShowing(root))
        return nullptr;
    // The role is compared first, so the name is fetched just for elements of the right kind. The
    // caller merely lends root, hence the extra reference for the returned Ref.
    if (atspi_accessible_get_role(root, nullptr) == role && nameOf(root) == name)
        return Ref(static_cast<AtspiAccessible *>(g_object_ref(root)));
    const int count = atspi_accessible_get_child_count(root, nullptr);
    for (int i = 0; i < count; ++i) {
        // The child's reference is dropped at the end of each round; a match deeper down holds its
        // own.
        Ref child(atspi_accessible_get_child_at_index(root, i, nullptr));
        if (Ref found = findShowing(child.get(), role, name, depth + 1))
            return found;
    }
    return nullptr;
}

// Prints a tree with roles, names and whether each element shows: what the
// bus held when an element did not turn up.
void dump(AtspiAccessible *o, int depth)
{
    // Unlike findShowing, this also descends into hidden elements, so the output can reveal one
    // that exists but does not show.
    if (!o || depth > 12)
        return;
    qDebug().noquote() << QString(depth * 2, QLatin1Char(' '))
                       << takeString(atspi_accessible_get_role_name(o, nullptr)) << nameOf(o) << isShowing(o);
    const int count = atspi_accessible_get_child_count(o, nullptr);
    for (int i = 0; i < count; ++i) {
        Ref child(atspi_accessible_get_child_at_index(o, i, nullptr));
        dump(child.get(), depth + 1);
    }
}

// The element that last took the focus. Qt leaves its popup windows (the
// popover, menus) out of the application's children, so a screen reader
// reaches them as this test does: through the focus events they raise.
Ref lastFocused;

void onFocus(AtspiEvent *event, void *)
{
    // detail1 is 1 when an element gains the focus and 0 when it loses it. Losses are ignored, so
    // the last holder stays known until another element takes over. The reference taken here keeps
    // it alive after the callback.
    if (event->detail1 == 1 && event->source)
        lastFocused.reset(static_cast<AtspiAccessible *>(g_object_ref(event->source)));
}

// The top-level element (window or popup) that holds an element.
Ref topLevelOf(AtspiAccessible *element)
{
    // Takes a reference of its own, so the loop can replace current without touching the caller's
    // element.
    Ref current(element ? static_cast<AtspiAccessible *>(g_object_ref(element)) : nullptr);
    for (int depth = 0; current && depth < 60; ++depth) {
        Ref parent(atspi_accessible_get_parent(current.get(), nullptr));
        // Climbs until the next parent is the application or there is none: for button, popup,
        // application it returns the popup. An element that is itself top-level is returned
        // unchanged.
        if (!parent || atspi_accessible_get_role(parent.get(), nullptr) == ATSPI_ROLE_APPLICATION)
            return current;
        current = std::move(parent);
    }
    // Reached for a null element, or when 60 steps up find no top.
    return nullptr;
}

} // namespace

// Drives one target process over two channels: commands and answers go as single lines through its
// stdin and stdout, and controls are reached over the accessibility bus. The slots run in the
// order declared, so the tray menu is tested on a target that has already been through sign-in.
class AtspiSignInTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void signsInThroughTheBus();
    void trayMenuEntriesCarryTheirLabels_data();
    void trayMenuEntriesCarryTheirLabels();

private:
    QByteArray ask(const QByteArray &command);
    QByteArray nextLine(int timeoutMs = answerTimeoutMs);
    // The target's application element on the bus, found by its process.
    Ref application();
    // Polls the target's tree until the element shows up.
    Ref waitFor(AtspiRole role, const QString &name);
    void createAccount(const QString &email, const QString &password);

    // Declared before the process, so the folder is removed after the QProcess is gone.
    QTemporaryDir m_home;
    QProcess m_target;
};

void AtspiSignInTest::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run inside scripts/with-test-session");
    if (qEnvironmentVariableIsEmpty("FIREBASE_AUTH_EMULATOR_HOST"))
        QSKIP("needs the Firebase Authentication emulator (run through scripts/with-test-session)");
    QCOMPARE(atspi_init() <= 1, true); // 1: already initialised
    // Milliseconds. A target that hangs makes a bus call fail after two seconds instead of holding
    // up the polling.
    atspi_set_timeout(2000, 2000);
    // Registered before the target starts, so the focus event of its first popover is not missed.
    AtspiEventListener *listener = atspi_event_listener_new(&onFocus, nullptr, nullptr);
    QVERIFY(atspi_event_listener_register(listener, "object:state-changed:focused", nullptr));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces the X11 platform plugin, whatever platform the surrounding session would select.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Makes Qt publish its accessibility tree even if no screen reader has been announced on the
    // desktop.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // Fresh config and data folders, so no session saved by an earlier run can skip the login
    // screen.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("TOVELLA_FIREBASE_API_KEY"), QStringLiteral("demo-api-key"));
    environment.insert(QStringLiteral("TOVELLA_FIREBASE_PROJECT_ID"), project());
    m_target.setProcessEnvironment(environment);
    // Passes the target's stderr on to the test's own, while stdout stays a pipe that carries
    // nothing but what nextLine reads.
    m_target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_target.start(QStringLiteral(SIGNIN_TARGET_PATH), {});
    QVERIFY2(m_target.waitForStarted(startTimeoutMs), qPrintable(m_target.errorString()));
    // This line has to be consumed before the first ask(), which would otherwise take it for its
    // answer.
    QCOMPARE(nextLine(startTimeoutMs), QByteArray("ready"));
}

void AtspiSignInTest::cleanupTestCase()
{
    // As a global, this reference would otherwise last until static destruction, after the
    // application object is gone.
    lastFocused.reset();
    // Nothing to stop if the target was not started or has already exited.
    if (m_target.state() == QProcess::NotRunning)
        return;
    m_target.write("quit\n");
    if (!m_target.waitForFinished(answerTimeoutMs))
        m_target.kill();
}

QByteArray AtspiSignInTest::nextLine(int timeoutMs)
{
    // One deadline covers the whole line, so output arriving in pieces does not extend the wait.
    QDeadlineTimer deadline(timeoutMs);
    while (!m_target.canReadLine()) {
        // waitForReadyRead also fails when the process exits, so a crashed target is reported
        // without waiting out the time. The text returned matches no expected answer and shows up
        // in the failed comparison.
        if (deadline.hasExpired() || !m_target.waitForReadyRead(int(deadline.remainingTime())))
            return QByteArray("(no answer)");
    }
    return m_target.readLine().trimmed();
}

QByteArray AtspiSignInTest::ask(const QByteArray &command)
{
    // QProcess buffers the write; the waiting in nextLine is what pushes it out to the target.
    m_target.write(command + '\n');
    return nextLine();
}

Ref AtspiSignInTest::application()
{
    Ref desktop(atspi_get_desktop(0));
    const int count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (int i = 0; i < count; ++i) {
        Ref app(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
        // Matched by process id, so another running application with the same name is not mistaken
        // for the target.
        if (app && qint64(atspi_accessible_get_process_id(app.get(), nullptr)) == m_target.processId()) {
            // libatspi caches what it has read. Without this, a poll could keep seeing the tree as
            // it was before the interface changed.
            atspi_accessible_clear_cache(app.get());
            return app;
        }
    }
    return nullptr;
}

Ref AtspiSignInTest::waitFor(AtspiRole role, const QString &name)
{
    QDeadlineTimer deadline(answerTimeoutMs);
    for (;;) {
        // Looks in the application's ordinary windows first, then in the popup around the last
        // focused element, which is missing from the application's children.
        if (Ref app = application()) {
            const int count = atspi_accessible_get_child_count(app.get(), nullptr);
            for (int i = 0; i < count; ++i) {
                Ref window(atspi_accessible_get_child_at_index(app.get(), i, nullptr));
                if (Ref found = findShowing(window.get(), role, name))
                    return found;
            }
        }
        if (Ref popup = topLevelOf(lastFocused.get()))
            if (Ref found = findShowing(popup.get(), role, name))
                return found;
        // Checked after the search, so the tree is looked at once more even when the time ran out
        // during the pause.
        if (deadline.hasExpired()) {
            dump(application().get(), 0);
            dump(topLevelOf(lastFocused.get()).get(), 0);
            return nullptr;
        }
        // Pausing in the event loop, not in a plain sleep, lets focus events reach onFocus between
        // two looks.
        QTest::qWait(50);
    }
}

void AtspiSignInTest::createAccount(const QString &email, const QString &password)
{
    QNetworkAccessManager network;
    // The emulator serves the API below the real service's host name, which is why that name is
    // part of the path here.
    QNetworkRequest request(
        QUrl(QStringLiteral("http://%1/identitytoolkit.googleapis.com/v1/accounts:signUp?key=demo-api-key")
                 .arg(qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(answerTimeoutMs);
    const QJsonObject body {{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
        {QStringLiteral("returnSecureToken"), true}};
    // Declared after the manager and so destroyed before it, which avoids a double delete: the
    // manager is the reply's parent.
    std::unique_ptr<QNetworkReply> reply(
        network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(answerTimeoutMs));
    // On any other status the response body becomes the failure message, so the emulator's reason
    // is visible.
    QVERIFY2(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200,
        reply->readAll().constData());
}

void AtspiSignInTest::signsInThroughTheBus()
{
    // A random part keeps the address from clashing with an account the emulator still holds.
    // Twelve characters of a UUID look like "1b4e28ba-2fa".
    const QString email = QStringLiteral("a11y-%1@example.com")
                              .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).left(12));
    const QString password = QStringLiteral("correct horse battery");
    createAccount(email, password);

    // The shell opens its popover on the login screen by itself; its first
    // control takes the focus, inside a popup that carries the popover's label.
    QVERIFY(waitFor(ATSPI_ROLE_PUSH_BUTTON, QStringLiteral("Sign in with Google")));
    // The button can be found on the bus before its focus event has been delivered, so the event
    // is awaited separately.
    QTRY_VERIFY_WITH_TIMEOUT(lastFocused, answerTimeoutMs);
    QCOMPARE(nameOf(lastFocused.get()), QStringLiteral("Sign in with Google"));
    QCOMPARE(nameOf(topLevelOf(lastFocused.get()).get()), QStringLiteral("Tovella"));
    // QVERIFY inside a lambda leaves just the lambda. That is why currentTestFailed() is asked
    // after these helpers, or the test would go on with a step missing.
    const auto press = [this](const QString &name) {
        Ref button = waitFor(ATSPI_ROLE_PUSH_BUTTON, name);
        QVERIFY2(button, qPrintable(QStringLiteral("no button \"%1\" on the bus").arg(name)));
        AtspiAction *action = atspi_accessible_get_action_iface(button.get());
        QVERIFY(action);
        // Index 0 is the first action the button offers on the bus.
        QVERIFY(atspi_action_do_action(action, 0, nullptr));
        g_object_unref(action);
    };
    const auto type = [this](const QString &name, const QString &text) {
        // Password fields have an accessible role of their own, so searching for "Password" as a
        // plain text field would find nothing.
        const bool secret = name == QStringLiteral("Password");
        Ref field = waitFor(secret ? ATSPI_ROLE_PASSWORD_TEXT : ATSPI_ROLE_TEXT, name);
        QVERIFY2(field, qPrintable(QStringLiteral("no field \"%1\" on the bus").arg(name)));
        AtspiEditableText *editable = atspi_accessible_get_editable_text_iface(field.get());
        QVERIFY(editable);
        // Replaces the whole content in one call; no key events are involved, so the field needs
        // no keyboard focus.
        QVERIFY(atspi_editable_text_set_text_contents(editable, text.toUtf8().constData(), nullptr));
        g_object_unref(editable);
    };

    press(QStringLiteral("Sign in with email"));
    if (QTest::currentTestFailed())
        return;
    type(QStringLiteral("Email"), email);
    type(QStringLiteral("Password"), password);
    if (QTest::currentTestFailed())
        return;
    press(QStringLiteral("Sign In"));
    if (QTest::currentTestFailed())
        return;

    // Signed in with an address not yet verified: the verification screen.
    QVERIFY2(waitFor(ATSPI_ROLE_PUSH_BUTTON, QStringLiteral("Send Verification Code")),
        "the verification screen did not appear on the bus");
    QVERIFY(waitFor(ATSPI_ROLE_PUSH_BUTTON, QStringLiteral("Sign out and use a different account")));
}

void AtspiSignInTest::trayMenuEntriesCarryTheirLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("updates") << QStringLiteral("Check for Updates...");
    QTest::newRow("quit") << QStringLiteral("Quit Tovella");
}

void AtspiSignInTest::trayMenuEntriesCarryTheirLabels()
{
    QFETCH(QString, label);
    // The answer just ends the exchange on the pipe. The entry is then polled for on the bus,
    // where the menu, being a popup, is reached through the element it gives the focus to.
    QCOMPARE(ask("menu"), QByteArray("menu"));
    QVERIFY2(waitFor(ATSPI_ROLE_MENU_ITEM, label), "the tray menu's entry is not on the bus with its label");
}

QTEST_MAIN(AtspiSignInTest)
#include "AtspiSignInTest.moc"

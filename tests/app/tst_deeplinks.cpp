// Tovella's own links: which ones open the team invitation, how the window
// behaves, and a later launch handing its link over the real local socket.

#include "app/DeepLinks.h"
#include "app/HostedWindow.h"
#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"
#include "platform/SingleInstance.h"
#include "teams/TeamInviteView.h"

#include "TestBackendServer.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

// Lets an optional string be a column of test data. An empty optional means that no window opens,
// while an empty string is a token in its own right.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Records the tokens windows were opened for; each view is a plain widget.
struct RecordingViews
{
    // One entry for each view the handler asked for, in order, so an empty list means that no view
    // was built.
    QStringList tokens;
    // Holds the dismissal of the latest view only; a second window overwrites it.
    std::function<void()> lastDismiss;

    // The returned function keeps a pointer to this object, so the tests declare the recorder
    // before the handler and leave it in place.
    DeepLinkHandler::ViewFactory factory()
    {
        return [this](const QString &token, std::function<void()> onDismiss) -> QWidget * {
            tokens.append(token);
            lastDismiss = std::move(onDismiss);
            return new QLabel(token);
        };
    }
};

void settle()
{
    // The window opens one event-loop turn after the link.
    QCoreApplication::processEvents();
    // The second pass gives a turn to work that was queued during the first.
    QCoreApplication::processEvents();
}

} // namespace

class TestDeepLinks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared before the language manager, which is given a raw pointer to it. Members are
    // destroyed in reverse order, so the manager goes first.
    std::unique_ptr<DefaultsStore> m_defaults;
    std::unique_ptr<LanguageManager> m_languages;

private Q_SLOTS:
    void initTestCase()
    {
        // The file lies in a temporary directory, so the user's own settings are neither read nor
        // changed.
        m_defaults = std::make_unique<DefaultsStore>(m_dir.filePath(QStringLiteral("defaults.json")));
        m_languages = std::make_unique<LanguageManager>(m_defaults.get());
    }

    void routesLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<std::optional<QString>>("token");
        const auto none = std::optional<QString>();
        const auto token = [](const char *t) { return std::optional<QString>(QString::fromUtf8(t)); };

        QTest::newRow("invitation") << "tovella://join?token=abc123" << token("abc123");
        // The first item named token wins wherever it stands: ref is passed over, a%2Bb decodes to
        // a+b, and second is not used.
        QTest::newRow("first token item, decoded")
            << "tovella://join?ref=mail&token=a%2Bb&token=second" << token("a+b");
        // Form decoding would turn this plus into a space; here it has to stay.
        QTest::newRow("plus stays a plus") << "tovella://join?token=a+b" << token("a+b");
        QTest::newRow("UTF-8 escapes") << "tovella://join?token=caf%C3%A9" << token("café");
        QTest::newRow("markup arrives as text")
            << "tovella://join?token=%3Cb%3Ex%3C/b%3E" << token("<b>x</b>");
        // An equals sign with nothing after it gives an empty token and still opens a window. The
        // bare item name further down gives none.
        QTest::newRow("empty value") << "tovella://join?token=" << token("");
        QTest::newRow("user, port, path, fragment ignored")
            << "tovella://me@join:8080/a/b?x&token=t#frag" << token("t");
        QTest::newRow("no query") << "tovella://join" << none;
        QTest::newRow("empty query") << "tovella://join?" << none;
        QTest::newRow("no token item") << "tovella://join?ref=mail" << none;
        QTest::newRow("item name alone") << "tovella://join?token" << none;
        QTest::newRow("item name is case-sensitive") << "tovella://join?Token=abc" << none;
        QTest::newRow("other host") << "tovella://team?token=abc" << none;
        // QUrl lower-cases the scheme and the host, so this row and the next hold only if the link
        // is compared as it was written.
        QTest::newRow("host is case-sensitive") << "tovella://JOIN?token=abc" << none;
        QTest::newRow("scheme is case-sensitive") << "TOVELLA://join?token=abc" << none;
        QTest::newRow("other scheme") << "https://join?token=abc" << none;
        // Without the two slashes join is a path and not a host.
        QTest::newRow("no authority") << "tovella:join?token=abc" << none;
        QTest::newRow("no scheme") << "//join?token=abc" << none;
        // ZZ is not hexadecimal, and the next row's escape stops after one digit. Either way the
        // whole link is refused; the raw text is not passed on as a token.
        QTest::newRow("broken escape") << "tovella://join?token=a%ZZ" << none;
        QTest::newRow("cut escape") << "tovella://join?token=a%2" << none;
        // The escape is well formed, but the byte FF cannot occur in UTF-8, so there is no text to
        // hand over.
        QTest::newRow("escape that is not UTF-8") << "tovella://join?token=%FF" << none;
        QTest::newRow("white space") << "tovella://join?token=a b" << none;
        QTest::newRow("line break") << "tovella://join?token=a\nb" << none;
        QTest::newRow("bad port") << "tovella://join:http?token=abc" << none;
        QTest::newRow("empty") << "" << none;
    }

    void routesLinks()
    {
        QFETCH(QString, link);
        QFETCH(std::optional<QString>, token);

        RecordingViews views;
        DeepLinkHandler handler(m_languages.get(), views.factory());
        handler.handleURLEvent(link);
        // Nothing happens before the current event has been handled.
        QVERIFY(views.tokens.isEmpty());
        settle();
        if (!token) {
            QVERIFY(views.tokens.isEmpty());
            QVERIFY(!handler.teamInviteWindow());
            return;
        }
        // Comparing with a list of one also shows that the factory ran just once for the link.
        QCOMPARE(views.tokens, QStringList {*token});
        HostedWindow *window = handler.teamInviteWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Team Invite"));
        QCOMPARE(window->size(), QSize(360, 320));
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    // A link that comes while the invitation is visible is dropped, and is not kept for later:
    // after the dismissal only three opens a window, and two never appears.
    void visibleWindowKeepsItsInvitation()
    {
        RecordingViews views;
        DeepLinkHandler handler(m_languages.get(), views.factory());
        handler.handleURLEvent(QStringLiteral("tovella://join?token=one"));
        settle();
        // A QPointer turns null when the window is deleted, so the last check can see the deletion
        // without touching a dangling pointer.
        QPointer<HostedWindow> first = handler.teamInviteWindow();
        QVERIFY(first);

        handler.handleURLEvent(QStringLiteral("tovella://join?token=two"));
        settle();
        QCOMPARE(views.tokens, QStringList {QStringLiteral("one")});
        QCOMPARE(handler.teamInviteWindow(), first.data());

        // The view's dismissal closes the window; the next link opens a new one.
        views.lastDismiss();
        // The window is hidden at once but still exists here; its deletion is waited for at the
        // end of the case.
        QVERIFY(!first->isVisible());
        handler.handleURLEvent(QStringLiteral("tovella://join?token=three"));
        settle();
        QCOMPARE(views.tokens, (QStringList {QStringLiteral("one"), QStringLiteral("three")}));
        QVERIFY(handler.teamInviteWindow() != first.data());
        QVERIFY(handler.teamInviteWindow()->isVisible());
        // A dismissal of the closed window does nothing to the new one.
        QTRY_VERIFY(first.isNull());
    }

    void laterLaunchHandsItsLinkOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("tokens");
        // How many messages were exactly "reopen" and turned down by the handler. A dropped link
        // must leave this at 0 although its message arrived.
        QTest::addColumn<int>("reopens");
        QTest::newRow("invitation") << QStringList {QStringLiteral("tovella://join?token=from%20afar")}
                                    << QStringList {QStringLiteral("from afar")} << 0;
        QTest::newRow("link after other arguments")
            << QStringList {QStringLiteral("--verbose"), QStringLiteral("tovella://join?token=t")}
            << QStringList {QStringLiteral("t")} << 0;
        QTest::newRow("no link reopens") << QStringList {} << QStringList {} << 1;
        QTest::newRow("foreign link is dropped")
            << QStringList {QStringLiteral("tovella://evil?token=t")} << QStringList {} << 0;
        // The argument carries its own line break followed by reopen. It has to arrive as a single
        // message that is not equal to "reopen", so the count stays at 0.
        QTest::newRow("line break cannot smuggle a second message")
            << QStringList {QStringLiteral("tovella://x\nreopen")} << QStringList {} << 0;
    }

    void laterLaunchHandsItsLinkOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, tokens);
        QFETCH(int, reopens);

        QTemporaryDir runtime;
        // The name lies in a fresh directory, so no other instance on the machine can answer to
        // it.
        const QString name = runtime.filePath(QStringLiteral("instance"));
        SingleInstance running(name);
        QSignalSpy primary(&running, &SingleInstance::becamePrimary);
        running.start("reopen");
        // The later process starts only once this instance is primary; otherwise the two could
        // take each other's roles.
        QTRY_COMPARE(primary.count(), 1);
        RecordingViews views;
        DeepLinkHandler handler(m_languages.get(), views.factory());
        int reopened = 0;
        QSignalSpy received(&running, &SingleInstance::messageReceived);
        connect(&running, &SingleInstance::messageReceived, &handler, [&](const QByteArray &message) {
            if (!handler.handleLaunchMessage(message) && message == "reopen")
                ++reopened;
        });

        QProcess later;
        // The instance name goes first, then the row's arguments. DEEPLINK_LAUNCHER is a string
        // literal that the build has to define.
        later.start(QStringLiteral(DEEPLINK_LAUNCHER), QStringList {name} + arguments);
        QVERIFY(later.waitForStarted());
        // The wait keeps this process's event loop running, which the running instance needs to
        // receive the message. Blocking in waitForFinished() would stop it.
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 10000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE(received.count(), 1);
        settle();
        QCOMPARE(views.tokens, tokens);
        QCOMPARE(reopened, reopens);
    }

    void invitationWindowLooksRight()
    {
        // The real view on the application's own team client, whose address
        // sits beside the configured backend's "/api".
        TestBackendServer backend;
        backend.script("GET", "/team/invite/info", {ScriptedResponse::json(410, "")});
        // Set before the link is handled, so the address is in place when the application's own
        // client is first needed.
        qputenv("TOVELLA_BACKEND_URL", backend.url(QStringLiteral("/api")).toUtf8());
        DeepLinkHandler handler(m_languages.get());
        handler.handleURLEvent(QStringLiteral("tovella://join?token=a%2Bb"));
        settle();
        HostedWindow *window = handler.teamInviteWindow();
        QVERIFY(window);
        auto *view = qobject_cast<TeamInviteView *>(window->content());
        QVERIFY(view);
        QCOMPARE(view->token(), QStringLiteral("a+b"));
        QTRY_COMPARE(view->state(), TeamInviteView::State::failed);
        QCOMPARE(view->errorMessage(), QStringLiteral("Invalid or expired invite"));
        const auto lookups = backend.requests("/team/invite/info");
        QCOMPARE(lookups.size(), size_t(1));
        // The window was given the decoded a+b, and the request has to encode it again: many
        // servers read a bare plus in a query as a space.
        QCOMPARE(lookups.front().target, std::string("/team/invite/info?token=a%2Bb"));

        const QImage shot = window->grab().toImage();
        // grab() renders in device pixels, so this size holds at a scale factor of 1.
        QCOMPARE(shot.size(), QSize(360, 320));

        // Its close button ends the flow.
        auto *close = view->findChild<QAbstractButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);
        close->click();
        QVERIFY(!window->isVisible());
    }
};

// The windows are real widgets, so the cases need the QApplication that this macro creates.
QTEST_MAIN(TestDeepLinks)
#include "tst_deeplinks.moc"

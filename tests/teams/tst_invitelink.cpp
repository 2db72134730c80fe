// xdg-open with a "tovella://join?token=..." link: the desktop's scheme
// handler starts a second Tovella, which hands the link to the running one;
// its invitation window looks the token up and joins on the loopback backend.

#include "TestBackendServer.h"
#include "app/DeepLinks.h"
#include "app/HostedWindow.h"
#include "model/APIService.h"
#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"
#include "platform/SingleInstance.h"
#include "teams/TeamInviteView.h"
#include "teams/TeamService.h"

#include <QAbstractButton>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

// Returns true when the file opened and took the whole content. The QFile is a local, so it is
// flushed and closed on return, and another process can read the complete file straight
// afterwards.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestInviteLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xdgOpenJoinsTheTeam()
    {
        // A machine without xdg-open skips the test, but one without a DISPLAY fails it at the
        // next check.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            QSKIP("xdg-open (xdg-utils) is not installed");
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));

        // Declared before the API client and the team service, so it is destroyed after them and
        // they have a server for their whole life.
        TestBackendServer backend;
        backend.script("GET", "/team/invite/info",
            {ScriptedResponse::json(
                200, R"({"teamName":"Acme","inviterEmail":"owner@acme.io","invitedEmail":"ann@acme.io"})")});
        backend.script("POST", "/team/join",
            {ScriptedResponse::json(
                200, R"({"success":true,"teamId":"t1","teamName":"Acme","role":"member"})")});
        APIService api(backend.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("id-token"));
        TeamService teams(TeamService::teamBaseURL(api.baseURL()), &api);

        // The settings, the instance name and the desktop's configuration all lie in this
        // directory, which is removed at the end. The user's own files and a running installation
        // stay out of the test.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        LanguageManager languages(&defaults);

        // The running Tovella.
        const QString instanceName = dir.filePath(QStringLiteral("instance"));
        SingleInstance running(instanceName);
        // The spy has to exist before start(), or a becamePrimary emitted during that call would
        // be missed. Waiting for it makes sure this instance holds the name before a second one is
        // launched under it.
        QSignalSpy primary(&running, &SingleInstance::becamePrimary);
        running.start("reopen");
        QTRY_COMPARE(primary.count(), 1);
        DeepLinkHandler handler(
            &languages, [&](const QString &token, std::function<void()> onDismiss) -> QWidget * {
                auto signedIn = std::make_shared<AuthUser>();
                signedIn->email = QStringLiteral("Ann@Acme.io");
                return new TeamInviteView(
                    token, std::move(onDismiss), &languages, &teams, [signedIn] { return signedIn; });
            });
        connect(&running, &SingleInstance::messageReceived, &handler, &DeepLinkHandler::handleLaunchMessage);

        // A desktop whose handler for the scheme is a later launch of Tovella.
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")));
        QVERIFY(QDir().mkpath(config));
        // The %u is where xdg-open puts the link. The instance name goes before it, so the
        // launched process looks for the instance started above.
        QVERIFY(writeFile(data + QStringLiteral("/applications/tovella-test.desktop"),
            "[Desktop Entry]\nType=Application\nName=Tovella\nExec=" + QByteArray(DEEPLINK_LAUNCHER) + " "
                + instanceName.toUtf8() + " %u\nMimeType=x-scheme-handler/tovella;\n"));
        QVERIFY(writeFile(config + QStringLiteral("/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/tovella=tovella-test.desktop\n"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // xdg-open uses these variables to recognise a desktop and would then call that desktop's
        // own opener, or try BROWSER. Without them it takes the generic route, which reads the
        // mimeapps.list and .desktop file written above.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                 "GNOME_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP", "BROWSER"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        // The directory "none" is not created, so no system-wide application or default can
        // compete with the test's own handler.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("none")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("none")));

        QProcess open;
        open.setProcessEnvironment(env);
        // The token is percent-encoded because a bare & would end the parameter: inv%2Btok%26x
        // stands for inv+tok&x.
        open.start(QStringLiteral("xdg-open"), {QStringLiteral("tovella://join?token=inv%2Btok%26x")});
        QVERIFY(open.waitForStarted());

        // These waits keep the event loop turning, which the running instance needs to receive the
        // message; a blocking wait on the process would stall it. The window pointer is tested
        // first because it is null until the link arrives.
        QTRY_VERIFY_WITH_TIMEOUT(
            handler.teamInviteWindow() && handler.teamInviteWindow()->isVisible(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(open.state() == QProcess::NotRunning, 15000);
        QCOMPARE(open.exitCode(), 0);

        auto *view = qobject_cast<TeamInviteView *>(handler.teamInviteWindow()->content());
        QVERIFY(view);
        QCOMPARE(view->token(), QStringLiteral("inv+tok&x"));
        QTRY_COMPARE(view->state(), TeamInviteView::State::invitation);
        QVERIFY(!view->emailMismatch());
        auto *join = view->findChild<QAbstractButton *>(QStringLiteral("joinButton"));
        QVERIFY(join && join->isEnabled());
        join->click();
        QTRY_COMPARE(view->state(), TeamInviteView::State::joined);

        const auto lookups = backend.requests("/team/invite/info");
        QCOMPARE(lookups.size(), size_t(1));
        // The decoded token is encoded again for the query, while the JSON body of the join
        // carries it as plain inv+tok&x. A count of one for both shows that nothing was sent
        // twice.
        QCOMPARE(lookups.front().target, std::string("/team/invite/info?token=inv%2Btok%26x"));
        const auto joins = backend.requests("/team/join");
        QCOMPARE(joins.size(), size_t(1));
        QCOMPARE(joins.front().body, std::string(R"({"token":"inv+tok&x"})"));
        QCOMPARE(joins.front().header("Authorization"), std::string("Bearer id-token"));

        // Done runs the dismiss callback that the handler passed to the view. The window is hidden
        // by the time click() returns, and the handler still holds it.
        view->findChild<QAbstractButton *>(QStringLiteral("doneButton"))->click();
        QVERIFY(!handler.teamInviteWindow()->isVisible());
    }
};

QTEST_MAIN(TestInviteLink)
#include "tst_invitelink.moc"

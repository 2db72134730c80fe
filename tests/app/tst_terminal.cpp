// Taps in real terminal emulators (xterm, lxterminal) on the test session's X
// display. The terminal runs a command that notes every SIGINT and reads the
// lines pasted into it. A Control chord would interrupt it (xterm turns both
// Control+C and Control+Shift+C into ^C), so the selection must come from
// PRIMARY and pastes go in with Shift+Insert: the command is never
// interrupted, and what Tovella pastes arrives as typed lines.

#include "FakeKeySynthesizer.h"
#include "TestBackendServer.h"
#include "XTestTaps.h"
#include "app/AppDelegate.h"
#include "app/QuickRewrite.h"
#include "model/APIService.h"
#include "model/TextOutput.h"
#include "panel/FloatingPanelController.h"
#include "platform/Workspace.h"
#include "platform/desktop/AtspiAccessibility.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/X11RunningApplications.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>

using namespace tovella;
using namespace tovella::test;

namespace {

// The real synthesizer, watched: every chord it is asked for, and whether the
// interface thread ran in the time between a keystroke's press and release.
class WatchedKeys final : public KeySynthesizer
{
public:
    void post(Chord chord, int pauseMs, Done done) override
    {
        names << FakeKeySynthesizer::name(chord);
        if (chord.modifiers & control)
            controlChords << FakeKeySynthesizer::name(chord);
        auto answered = std::make_shared<std::optional<qint64>>();
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QTimer::singleShot(0, [answered, clock] { *answered = clock->elapsed(); });
        m_keys.post(chord, pauseMs, [this, answered, pauseMs, done = std::move(done)](bool ok) {
            if (pauseMs > 0)
                answeredDuringPause = answeredDuringPause && answered->has_value();
            if (done)
                done(ok);
        });
    }

    QStringList names;
    QStringList controlChords;
    bool answeredDuringPause = true;

private:
    XTestKeySynthesizer m_keys;
};

// Triple-clicks at a point of the screen: a terminal selects that line and
// takes PRIMARY for it.
void tripleClickAt(QPoint point)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XTestFakeMotionEvent(display, -1, point.x(), point.y(), CurrentTime);
    for (int i = 0; i < 3; ++i) {
        XTestFakeButtonEvent(display, 1, True, 30);
        XTestFakeButtonEvent(display, 1, False, 30);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

QPoint centreOf(quint64 window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    Window root = 0;
    Window child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, Window(window), &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(display, Window(window), root, 0, 0, &x, &y, &child);
    XCloseDisplay(display);
    return {x + int(width) / 2, y + int(height) / 2};
}

QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestTerminal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    TestBackendServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *program : {"xterm", "lxterminal"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("needs %1 (scripts/install-deps installs it)").arg(program)));
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("TOVELLA_BACKEND_URL", m_server.url(QStringLiteral("/api")).toLocal8Bit());
        QVERIFY(AtspiAccessibility::shared()->isTrusted());
        // Signed in as far as the backend client can tell: the sign-in state
        // read at start finds nobody and would clear the token.
        auto *api = APIService::shared();
        api->setIdToken(QStringLiteral("token"));
        connect(api, &APIService::idTokenChanged, this, [api] {
            if (!api->idToken())
                api->setIdToken(QStringLiteral("token"));
        });
    }

    void tapsNeverInterruptTheCommand_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("xterm") << "xterm" << QStringList {"-geometry", "80x24", "-e"} << "XTerm";
        QTest::newRow("lxterminal") << "lxterminal" << QStringList {"--no-remote", "--geometry=80x24", "-e"}
                                    << "Lxterminal";
    }

    void tapsNeverInterruptTheCommand()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, windowClass);

        // Every line of the terminal says the same, so a triple click anywhere
        // selects it; then the command notes interrupts and reads lines.
        const QString dir = m_home.filePath(program);
        QVERIFY(QDir().mkpath(dir));
        const QString pidFile = dir + "/pid";
        const QString interrupts = dir + "/interrupts";
        const QString received = dir + "/received";
        const QString script = dir + "/run.sh";
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("trap 'echo INTERRUPTED >> \"" + interrupts.toLocal8Bit() + "\"' INT\n" + "echo $$ > '"
            + pidFile.toLocal8Bit() + "'\nfor i in $(seq 80); do echo tovella terminal line; done\n"
            + "while :; do if read -r line; then printf '%s\\n' \"$line\" >> '" + received.toLocal8Bit()
            + "'; fi; done\n");
        file.close();
        QProcess terminal;
        terminal.start(program, arguments << QStringLiteral("sh") << script);
        QVERIFY(terminal.waitForStarted());
        const auto stop = qScopeGuard([&] {
            terminal.kill();
            terminal.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, 20'000);
        const pid_t command = pid_t(contents(pidFile).trimmed().toLongLong());
        QVERIFY(command > 0);

        X11RunningApplications running(Workspace::shared());
        std::optional<FrontmostApplication> front;
        const bool inFront = QTest::qWaitFor(
            [&] { return (front = running.frontmostApplication()) && front->windowClass == windowClass; },
            20'000);
        QVERIFY2(
            inFront, qPrintable(QStringLiteral("in front: ") + (front ? front->windowClass : "nothing")));
        QCOMPARE(TextOutput::targetFor(front, AtspiAccessibility::shared()), TextOutput::Target::terminal);

        X11InputMonitor monitor;
        WatchedKeys keys;
        QtPasteboard pasteboard;
        AppDelegate::Platform platform;
        platform.inputMonitor = &monitor;
        platform.keys = &keys;
        platform.pasteboard = &pasteboard;
        platform.accessibility = AtspiAccessibility::shared();
        platform.running = &running;
        AppDelegate delegate(platform);
        delegate.installMonitors();
        auto *panel = FloatingPanelController::shared();
        panel->setDesktop(delegate.textOutput(), &running, nullptr);
        const auto unwire = qScopeGuard([&] {
            panel->hideAll();
            panel->setDesktop(nullptr, nullptr, nullptr);
        });
        const QPoint centre = centreOf(front->window);
        // The terminal has selected the line once it offers it as PRIMARY.
        const auto selectLine = [&] {
            pasteboard.setSelectionString(QString());
            tripleClickAt(centre);
            return QTest::qWaitFor(
                [&] {
                    return pasteboard.selectionString().value_or(QString()).contains(
                        u"tovella terminal line");
                },
                10'000);
        };
        const auto waitForLine = [&](const QString &line) {
            return QTest::qWaitFor([&] { return contents(received).contains(line); }, 15'000);
        };

        // Double tap over a selected line: whichever road the terminal's
        // accessibility sends it down (xterm is not on the accessibility bus,
        // so it counts as editable; lxterminal's text does not), the selected
        // text arrives and the answer goes back in as a pasted line.
        m_server.script("POST", "/api/rewrite", {ScriptedResponse::events({sse("quick-line\n")})});
        const size_t requestsBefore = m_server.requests("/api/rewrite").size();
        QVERIFY(selectLine());
        tapControl(2);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_server.requests("/api/rewrite").size() > requestsBefore
                    || panel->selectedText().contains(u"tovella");
            },
            20'000));
        if (m_server.requests("/api/rewrite").size() > requestsBefore) {
            QVERIFY(QByteArray::fromStdString(m_server.requests("/api/rewrite").back().body)
                        .contains("tovella terminal line"));
            QVERIFY(waitForLine(QStringLiteral("quick-line")));
        } else {
            QCOMPARE(panel->selectedText().trimmed(), QStringLiteral("tovella terminal line"));
            panel->hideAll();
        }

        // Triple tap: the panel with the selected line, and its Replace.
        QVERIFY(selectLine());
        tapControl(3);
        QTRY_COMPARE_WITH_TIMEOUT(
            panel->selectedText().trimmed(), QStringLiteral("tovella terminal line"), 20'000);
        panel->setResult(QStringLiteral("panel-line\n"));
        panel->replaceSelection();
        QVERIFY(waitForLine(QStringLiteral("panel-line")));

        QVERIFY2(keys.controlChords.isEmpty(), qPrintable(keys.controlChords.join(u' ')));
        QVERIFY(keys.names.contains(QStringLiteral("Shift+Insert")));
        QVERIFY(keys.answeredDuringPause);
        QVERIFY2(!QFile::exists(interrupts), "the terminal's command was interrupted");
        QVERIFY2(::kill(command, 0) == 0, "the terminal's command is gone");
    }
};

QTEST_MAIN(TestTerminal)
#include "tst_terminal.moc"

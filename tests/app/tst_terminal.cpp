// A double tap in a terminal emulator (lxterminal) on a real X display. The
// terminal runs a long command; Control+C there would interrupt it, so the
// selection is copied with Control+Shift+C and the rewrite pasted with
// Control+Shift+V, and the command lives on.

#include "app/AppDelegate.h"
#include "app/QuickRewrite.h"
#include "app/SelectionMonitor.h"
#include "app/TextInsertion.h"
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

namespace {

// The real synthesizer, watched: every chord it is asked for, and whether the
// interface thread ran in the time between a keystroke's press and release.
class WatchedKeys final : public KeySynthesizer
{
public:
    void post(Chord chord, int pauseMs, Done done) override
    {
        chords << chord;
        auto answered = std::make_shared<std::optional<qint64>>();
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        QTimer::singleShot(0, [answered, clock] { *answered = clock->elapsed(); });
        m_keys.post(chord, pauseMs, [this, answered, pauseMs, done = std::move(done)](bool ok) {
            if (pauseMs > 0) {
                answeredDuringPause = answeredDuringPause && answered->has_value();
                if (*answered)
                    slowestAnswerMs = std::max(slowestAnswerMs, **answered);
            }
            if (done)
                done(ok);
        });
    }

    QList<Chord> chords;
    bool answeredDuringPause = true;
    qint64 slowestAnswerMs = 0;

private:
    XTestKeySynthesizer m_keys;
};

void tapControlTwice()
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    const ::KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, control, False, 40);
    XTestFakeKeyEvent(display, control, True, 80);
    XTestFakeKeyEvent(display, control, False, 40);
    XSync(display, False);
    XCloseDisplay(display);
}

// Triple-clicks at a point of the screen: a terminal selects that line.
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

} // namespace

class TestTerminal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("lxterminal")).isEmpty())
            QFAIL("needs lxterminal (scripts/install-deps installs it)");
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        QVERIFY(AtspiAccessibility::shared()->isTrusted());
    }

    void doubleTapLeavesTheRunningCommandAlone()
    {
        // Every line of the terminal says the same, so a triple click
        // anywhere selects it; then the command waits.
        const QString pidFile = m_home.filePath("pid");
        const QString script = m_home.filePath("run.sh");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("echo $$ > '" + pidFile.toLocal8Bit()
            + "'\nfor i in $(seq 80); do echo tovella terminal line; done\nexec sleep 300\n");
        file.close();
        QProcess terminal;
        terminal.start(QStringLiteral("lxterminal"),
            {QStringLiteral("--no-remote"), QStringLiteral("--geometry=80x24"), QStringLiteral("-e"),
                QStringLiteral("sh ") + script});
        QVERIFY(terminal.waitForStarted());
        const auto stop = qScopeGuard([&] {
            terminal.kill();
            terminal.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile) && QFile(pidFile).size() > 0, 20'000);
        QFile pidText(pidFile);
        QVERIFY(pidText.open(QIODevice::ReadOnly));
        const pid_t command = pid_t(pidText.readAll().trimmed().toLongLong());
        QVERIFY(command > 0);

        X11RunningApplications running(Workspace::shared());
        std::optional<FrontmostApplication> front;
        QTRY_VERIFY_WITH_TIMEOUT(
            (front = running.frontmostApplication()) && front->id == u"lxterminal", 20'000);
        QVERIFY(front->isTerminal); // from its desktop entry's categories
        // The terminal's text says so itself over the accessibility bus.
        TextInsertion insertion(*AtspiAccessibility::shared());
        QTRY_COMPARE_WITH_TIMEOUT(
            insertion.shortcutTarget(std::nullopt), KeySynthesizer::Target::terminal, 20'000);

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

        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const auto close = qScopeGuard([&] { XCloseDisplay(display); });
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(display, Window(front->window), &root, &x, &y, &width, &height, &border, &depth);
        Window child = 0;
        XTranslateCoordinates(display, Window(front->window), root, 0, 0, &x, &y, &child);
        tripleClickAt(QPoint(x + int(width) / 2, y + int(height) / 2));
        QTest::qWait(500);

        tapControlTwice();
        // A terminal's text is not editable text, so the double tap opens the
        // panel with the copied line.
        auto *panel = FloatingPanelController::shared();
        QTRY_COMPARE_WITH_TIMEOUT(
            panel->selectedText().trimmed(), QStringLiteral("tovella terminal line"), 20'000);
        const KeySynthesizer::Chord copy {
            KeySynthesizer::Key::C, KeySynthesizer::control | KeySynthesizer::shift};
        const KeySynthesizer::Chord paste {
            KeySynthesizer::Key::V, KeySynthesizer::control | KeySynthesizer::shift};
        QCOMPARE(keys.chords, QList<KeySynthesizer::Chord> {copy});
        panel->hideAll();

        // The quick rewrite's paste goes in with the terminal's shortcut too:
        // the terminal echoes what it was given.
        delegate.pasteText(QStringLiteral("pasted-by-tovella"));
        QTRY_COMPARE_WITH_TIMEOUT(keys.chords, (QList<KeySynthesizer::Chord> {copy, paste}), 10'000);
        SelectionMonitor selection(*AtspiAccessibility::shared());
        QTRY_VERIFY_WITH_TIMEOUT(
            selection.captureWindowContext().value_or(QString()).contains(u"pasted-by-tovella"), 10'000);

        // The interface thread kept answering while the copy's keys were down.
        QVERIFY(keys.answeredDuringPause);
        qInfo("slowest answer while a key was down: %lld ms", keys.slowestAnswerMs);

        QTest::qWait(500);
        QVERIFY2(::kill(command, 0) == 0, "the terminal's command was interrupted");
    }
};

QTEST_MAIN(TestTerminal)
#include "tst_terminal.moc"

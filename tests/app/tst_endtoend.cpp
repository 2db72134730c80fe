// The main road on a real X display: another application holds selected text,
// Control is tapped twice, the backend on loopback streams its answer, and the
// field ends up holding the rewrite. The clipboard keeps the result.

#include "TestBackendServer.h"
#include "TestTargetApp.h"
#include "XTestTaps.h"
#include "app/AppDelegate.h"
#include "app/QuickRewrite.h"
#include "app/SelectionMonitor.h"
#include "model/APIService.h"
#include "platform/Workspace.h"
#include "platform/desktop/AtspiAccessibility.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/X11RunningApplications.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

// Tovella's shell on the real desktop: the X11 stand-ins and the delegate
// watching the keyboard.
struct Shell
{
    X11InputMonitor monitor;
    XTestKeySynthesizer keys;
    QtPasteboard pasteboard;
    X11RunningApplications running {Workspace::shared()};
    AppDelegate delegate {platform()};

    Shell() { delegate.installMonitors(); }

    AppDelegate::Platform platform()
    {
        AppDelegate::Platform platform;
        platform.inputMonitor = &monitor;
        platform.keys = &keys;
        platform.pasteboard = &pasteboard;
        platform.accessibility = AtspiAccessibility::shared();
        platform.running = &running;
        return platform;
    }
};

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    TestBackendServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // The shell's services read their configuration on first use.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qputenv("TOVELLA_BACKEND_URL", m_server.url(QStringLiteral("/api")).toLocal8Bit());
        QVERIFY(AtspiAccessibility::shared()->isTrusted());
    }

    void doubleTapRewritesTheSelectionInPlace()
    {
        m_server.script(
            "POST", "/api/rewrite", {ScriptedResponse::events({sse("The quick "), sse("brown fox.")}, 100)});
        APIService::shared()->setIdToken(QStringLiteral("token"));

        Shell shell;
        AppDelegate &delegate = shell.delegate;
        QtPasteboard &pasteboard = shell.pasteboard;

        TestTargetApp target;
        TestTargetOptions options;
        options.text = QStringLiteral("teh quick brwn fox");
        options.select = true;
        options.password = QStringLiteral("hunter2-secret");
        QVERIFY(target.start(options));
        QVERIFY(target.activateAndWait());

        tapControl(2);

        const bool rewritten = target.waitForState(
            [](const QJsonObject &state) {
                return state.value(QStringLiteral("text")).toString()
                    == QStringLiteral("The quick brown fox.");
            },
            20'000);
        if (!rewritten)
            qDebug() << "requests" << m_server.requests("/api/rewrite").size() << "target" << target.text()
                     << "clipboard" << pasteboard.string().value_or("<none>") << "processing"
                     << delegate.quickRewrite()->isProcessingQuickMode();
        QVERIFY(rewritten);
        const auto sent = m_server.requests("/api/rewrite");
        QCOMPARE(sent.size(), size_t(1));
        QVERIFY(QByteArray::fromStdString(sent[0].body).contains("teh quick brwn fox"));
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("The quick brown fox.")));

        // The window's text as context: the fields, never the password.
        SelectionMonitor selection(*AtspiAccessibility::shared());
        const auto context = selection.captureWindowContext();
        QVERIFY(context);
        QVERIFY(context->contains(QStringLiteral("The quick brown fox.")));
        QVERIFY(!context->contains(QStringLiteral("hunter2")));
        target.quit();
    }

    // A slow answer, and the user moved to another window meanwhile: the
    // answer still replaces the selection it was made from, and the other
    // window is left as it was.
    void answerGoesBackToTheWindowItCameFrom()
    {
        m_server.script("POST", "/api/rewrite",
            {ScriptedResponse::events({sse("SOURCE WINDOW TEXT "), sse("[rewritten]")}, 3000)});
        APIService::shared()->setIdToken(QStringLiteral("token"));

        Shell shell;

        TestTargetApp source;
        TestTargetOptions sourceOptions;
        sourceOptions.text = QStringLiteral("source window text");
        sourceOptions.select = true;
        sourceOptions.title = QStringLiteral("Source");
        QVERIFY(source.start(sourceOptions));
        TestTargetApp other;
        TestTargetOptions otherOptions;
        otherOptions.text = QStringLiteral("other window text");
        otherOptions.title = QStringLiteral("Other");
        QVERIFY(other.start(otherOptions));
        QVERIFY(source.activateAndWait());

        const size_t before = m_server.requests("/api/rewrite").size();
        tapControl(2);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requests("/api/rewrite").size() > before, 10'000);
        QVERIFY(other.activateAndWait());

        QVERIFY(source.waitForState(
            [](const QJsonObject &state) {
                return state.value(QStringLiteral("text")).toString()
                    == QStringLiteral("SOURCE WINDOW TEXT [rewritten]");
            },
            20'000));
        QCOMPARE(other.text(), QStringLiteral("other window text"));
        source.quit();
        other.quit();
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"

// Replace and Insert on a real X display: another application holds the
// selection, the panel opens over it without taking the keyboard, the
// loopback backend answers, and the result arrives in that application.

#include "PanelFixture.h"
#include "TestTargetApp.h"
#include "panel/FloatingPanelView.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace tovella;
using namespace tovella::test;

class TestPanelEndToEnd : public QObject
{
    Q_OBJECT

    // Opens the panel over the target's selection and lets the backend answer.
    void openAndRewrite(PanelFixture &f, TestTargetApp &target, const std::string &answer)
    {
        f.answer({PanelFixture::stream({answer})});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(
            target.state().value(QStringLiteral("selectedText")).toString(), QPointF(300, 400));
        QVERIFY(c.panelWindow()->isVisible());
        c.performAction(FloatingPanelAction::Kind::improve);
        QTRY_VERIFY_WITH_TIMEOUT(!c.isProcessing(), 10'000);
        QCOMPARE(c.result(), QString::fromStdString(answer));
        // The panel never took the keyboard from the application.
        QVERIFY(target.waitForState(
            [](const QJsonObject &s) { return s.value(QStringLiteral("active")).toBool(); }));
    }

private Q_SLOTS:
    void aClickElsewhereClosesThePanel()
    {
        PanelFixture f(false);
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        f.controller->setDesktop(nullptr, nullptr, &monitor);
        f.controller->showPanelDirectly(QStringLiteral("text"), QPointF(300, 400));
        QVERIFY(f.controller->isPanelExpanded());

        // A real click, far from the panel, as another application gets it.
        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        XTestFakeMotionEvent(display, -1, 1200, 40, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, 20);
        XSync(display, False);
        XCloseDisplay(display);
        QTRY_VERIFY_WITH_TIMEOUT(!f.controller->isPanelExpanded(), 5000);
        QVERIFY(!f.controller->panelWindow()->isVisible());
    }

    void replacePastesOverTheSelection()
    {
        PanelFixture f(false);
        QtPasteboard pasteboard;
        XTestKeySynthesizer keys;
        TextOutput output(&pasteboard, &keys, nullptr, nullptr, nullptr);
        f.controller->setDesktop(&output, nullptr, nullptr);

        TestTargetApp target;
        TestTargetOptions options;
        options.text = QStringLiteral("teh quick brwn fox");
        options.select = true;
        QVERIFY(target.start(options));
        QVERIFY(target.activateAndWait());

        openAndRewrite(f, target, "The quick brown fox.");
        f.controller->replaceSelection();
        QVERIFY(target.waitForState(
            [](const QJsonObject &s) {
                return s.value(QStringLiteral("text")).toString() == QStringLiteral("The quick brown fox.");
            },
            15'000));
        QTRY_VERIFY(!f.controller->panelWindow()->isVisible());
        QCOMPARE(pasteboard.string(), std::optional<QString>("The quick brown fox."));
        target.quit();
    }

    void insertPutsTheResultAfterTheSelection()
    {
        PanelFixture f(false);
        QtPasteboard pasteboard;
        XTestKeySynthesizer keys;
        TextOutput output(&pasteboard, &keys, nullptr, nullptr, nullptr);
        f.controller->setDesktop(&output, nullptr, nullptr);

        TestTargetApp target;
        TestTargetOptions options;
        options.text = QStringLiteral("Original line");
        options.select = true;
        QVERIFY(target.start(options));
        QVERIFY(target.activateAndWait());

        openAndRewrite(f, target, " and more");
        f.controller->insertBelowSelection();
        // A single-line field takes the Return as its own; the selected text
        // stays and the result follows it.
        QVERIFY(target.waitForState(
            [](const QJsonObject &s) {
                return s.value(QStringLiteral("text")).toString() == QStringLiteral("Original line and more")
                    && s.value(QStringLiteral("returns")).toInt() == 1;
            },
            15'000));
        target.quit();
    }
};

QTEST_MAIN(TestPanelEndToEnd)
#include "tst_panelendtoend.moc"

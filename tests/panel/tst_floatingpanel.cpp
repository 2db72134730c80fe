// Where the rewrite panels open, and how the controller shows and hides them.

#include "PanelFixture.h"
#include "panel/ContextModePanelView.h"
#include "panel/FloatingPanelView.h"
#include "platform/desktop/ScreenGeometry.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

using Screen = ScreenGeometry::Screen;

// A 1920x1080 primary screen with a 30-point bar along its top, and a
// 1280x1024 screen to its right; bottom-left coordinates.
ScreenGeometry twoScreens()
{
    // The first argument is the primary screen's height, the value y is flipped with: bottom-left
    // y 1000 becomes Qt y 1080 - 1000 = 80. The second screen shares the bottom edge, so in Qt
    // coordinates its top lies at 1080 - 1024 = 56.
    return ScreenGeometry(1080,
        {Screen {QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)},
            Screen {QRectF(1920, 0, 1280, 1024), QRectF(1920, 0, 1280, 1024)}});
}

// A small laptop screen, 800 high, with a 30-point bar.
ScreenGeometry smallScreen()
{
    return ScreenGeometry(800, {Screen {QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 770)}});
}

} // namespace

// The placement tests work on made-up screens and pure arithmetic; the window tests each build
// their own PanelFixture, so no panel, setting or queued answer passes from one to the next.
class TestFloatingPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flipsBetweenBottomLeftAndQt()
    {
        const ScreenGeometry screens = twoScreens();
        QCOMPARE(screens.toQt(QPointF(100, 1000)), QPointF(100, 80));
        // A window's origin is its lower left corner here but its upper left one in Qt, so the
        // height counts too: 1080 - 270 - 250 = 560.
        QCOMPARE(screens.windowPositionToQt(QPointF(735, 270), QSizeF(450, 250)), QPointF(735, 560));
        QCOMPARE(screens.fromQt(screens.toQt(QRectF(10, 20, 30, 40))), QRectF(10, 20, 30, 40));
    }

    // The rows expect a 10-point margin to the visible frame, which leaves out the bar. If the
    // panel is too big for both edges, left and top win: x is 10, and y is 1050 - 10 - 1200 =
    // -160, so the bottom hangs off screen.
    void keepsPanelsWhollyOnTheScreenUnderThePointer_data()
    {
        QTest::addColumn<ScreenGeometry>("screens");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("placed");
        const QSizeF panel(450, 250);
        const QSizeF context(500, 450);
        const ScreenGeometry two = twoScreens();
        QTest::newRow("fits") << two << QPointF(735, 270) << panel << QPointF(960, 540) << QPointF(735, 270);
        // The largest x that keeps the margin: 1920 - 450 - 10 = 1460.
        QTest::newRow("right edge") << two << QPointF(1700, 270) << panel << QPointF(1900, 540)
                                    << QPointF(1460, 270);
        QTest::newRow("left edge") << two << QPointF(-100, 270) << panel << QPointF(100, 540)
                                   << QPointF(10, 270);
        // Pointer y 1075 lies within the bar, so the screen is found by its full frame, while the
        // panel is held by the visible one: 1050 - 250 - 10 = 790.
        QTest::newRow("top edge, under the bar")
            << two << QPointF(735, 900) << panel << QPointF(960, 1075) << QPointF(735, 790);
        QTest::newRow("bottom edge") << two << QPointF(735, -170) << panel << QPointF(960, 100)
                                     << QPointF(735, 10);
        QTest::newRow("bottom-left corner")
            << two << QPointF(-200, -170) << panel << QPointF(20, 100) << QPointF(10, 10);
        // The pointer is on the second screen, the proposed origin on the
        // first: the panel opens on the pointer's screen.
        QTest::newRow("pointer's screen wins")
            << two << QPointF(1705, 230) << panel << QPointF(1930, 500) << QPointF(1930, 230);
        // The limits are those of the second screen, which ends at x 3200: 3200 - 450 - 10 = 2740.
        QTest::newRow("corner of the second screen")
            << two << QPointF(2965, -260) << panel << QPointF(3190, 10) << QPointF(2740, 10);
        // The first screen takes over: x 1460 is its right limit, where the second screen would
        // have given 2740.
        QTest::newRow("pointer off every screen")
            << two << QPointF(5000, 300) << panel << QPointF(6000, 300) << QPointF(1460, 300);
        // Larger than the area: its left and top edges stay on screen.
        QTest::newRow("wider and taller than the screen")
            << two << QPointF(100, 100) << QSizeF(2000, 1200) << QPointF(960, 540) << QPointF(10, -160);
        QTest::newRow("context panel on a low screen")
            << smallScreen() << QPointF(390, -370) << context << QPointF(640, 100) << QPointF(390, 10);
        // Already at the limit, 770 - 450 - 10 = 310, so the origin must come back unchanged.
        QTest::newRow("context panel near the top of a low screen")
            << smallScreen() << QPointF(390, 310) << context << QPointF(640, 780) << QPointF(390, 310);
        // With nothing to hold the panel in, the proposed origin is returned as it is, negative
        // values included.
        QTest::newRow("no screen at all")
            << ScreenGeometry() << QPointF(-175, -220) << panel << QPointF(50, 50) << QPointF(-175, -220);
    }
    void keepsPanelsWhollyOnTheScreenUnderThePointer()
    {
        QFETCH(ScreenGeometry, screens);
        QFETCH(QPointF, origin);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, placed);
        const QPointF result = FloatingPanelController::constrainedOrigin(origin, size, screens, pointer);
        QCOMPARE(result, placed);
        // Wherever it fits, the whole window lies in the pointer's visible area.
        if (const auto screen = screens.mainScreen(pointer); screen
            && size.width() < screen->visibleFrame.width() && size.height() < screen->visibleFrame.height())
            QVERIFY(screen->visibleFrame.contains(QRectF(result, size)));
    }

    void showsPanelWithoutTakingFocusAndWithoutARequest()
    {
        PanelFixture f;
        f.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("gone-model"));
        FloatingPanelController &c = *f.controller;
        // Attached before the first show, so the count of 1 below also proves that the ignored
        // action did not expand anything.
        QSignalSpy expanded(&c, &FloatingPanelController::isPanelExpandedChanged);
        c.performAction(FloatingPanelAction::Kind::improve); // no selection yet: nothing
        QVERIFY(!c.lastPerformedAction());
        c.showPanelDirectly(QStringLiteral("<b>first</b> selection"), QPointF(400, 300));

        FloatingPanelView *panel = c.panelWindow();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(expanded.count(), 1);
        // The markup must come through as plain characters, since this text is what the actions
        // work on.
        QCOMPARE(c.selectedText(), QStringLiteral("<b>first</b> selection"));
        QVERIFY(!c.selectedTab());
        // A model the catalogue no longer offers is replaced.
        QCOMPARE(c.selectedModelId(), f.models.validModelId(QStringLiteral("gone-model")));
        // Two separate guards: the flag asks the window system never to give the panel focus, the
        // attribute stops Qt from activating it on show. The user's application keeps its keyboard
        // focus and selection.
        QVERIFY(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!panel->isActiveWindow());
        QCOMPARE(panel->width(), 400);
        // The panel fades in, so full opacity has to be waited for, while visibility holds at
        // once.
        QTRY_COMPARE(panel->windowOpacity(), 1.0);
        QVERIFY(f.server.requests("/api/rewrite").empty());

        // A new selection starts over in the same window; the last action survives.
        f.answer({PanelFixture::stream({"Better."})});
        // Leaves a request in flight: the test does not run the event loop before the second show,
        // so the answer cannot have been delivered yet.
        c.performAction(FloatingPanelAction::Kind::improve);
        c.setSelectedTab(FloatingPanelTab::rewrite);
        c.setSelectedModelId(QStringLiteral("picked"));
        c.showPanelDirectly(QStringLiteral("second"), QPointF(400, 300));
        // The window is reused, not rebuilt, so the pointer taken after the first show stays good.
        QCOMPARE(c.panelWindow(), panel);
        QVERIFY(!c.selectedTab());
        QVERIFY(!c.isProcessing());
        QVERIFY(c.result().isEmpty());
        QCOMPARE(c.selectedModelId(), f.models.validModelId(QStringLiteral("gone-model")));
        QCOMPARE(c.lastPerformedAction(), FloatingPanelAction(FloatingPanelAction::Kind::improve));
        // The first request was superseded: its answer never lands.
        QTest::qWait(200);
        QVERIFY(c.result().isEmpty());

        c.hideAll();
        // Checked without waiting: hideAll skips the fade that collapsePanel goes through.
        QVERIFY(!panel->isVisible());
        QVERIFY(!c.isPanelExpanded());
    }

    void collapseFadesPanelOutAndClearsResult()
    {
        PanelFixture f;
        f.controller->showPanelDirectly(QStringLiteral("text"), QPointF(400, 300));
        f.controller->setResult(QStringLiteral("old"));
        f.controller->collapsePanel();
        // The window stays visible until the fade ends, so state is checked only after it has
        // gone.
        QTRY_VERIFY(!f.controller->panelWindow()->isVisible());
        QVERIFY(!f.controller->isPanelExpanded());
        QVERIFY(f.controller->result().isEmpty());
    }

    void outsideClicksCloseOnlyThePanelTheyMiss()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(400, 300));
        const ScreenGeometry screens = ScreenGeometry::current();
        // handleOutsideClick takes bottom-left coordinates, while frameGeometry is in Qt's, hence
        // the conversion.
        const QRectF frame = screens.fromQt(QRectF(c.panelWindow()->frameGeometry()));
        c.handleOutsideClick(frame.center());
        // Twice the fade time, so a close wrongly started by the inside click would have finished
        // and be noticed.
        QTest::qWait(2 * FloatingPanelController::fadeDurationMs);
        QVERIFY(c.isPanelExpanded());
        // In bottom-left coordinates QRectF's "top" is the lower edge. The point therefore lies 50
        // above the panel's bottom, and it is the x offset that makes it miss.
        c.handleOutsideClick(frame.topRight() + QPointF(50, 50));
        QTRY_VERIFY(!c.isPanelExpanded());
        QVERIFY(!c.panelWindow()->isVisible());
        // Nothing open: a click changes nothing.
        c.handleOutsideClick(QPointF(5, 5));
        QVERIFY(!c.isContextMode());
    }

    void contextPanelReplacesTheRewritePanel()
    {
        PanelFixture f;
        // Set before the panel opens, because the controller notes the frontmost application as
        // originalApp when it enters context mode.
        f.running.frontmost
            = FrontmostApplication {QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 42, 7};
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("selection"), QPointF(400, 300));
        // Four settings are moved off their starting values first; opening the panel must reset
        // the tab, the input and the enabled switch but keep the tone.
        c.setContextModeTone(WritingTone::witty);
        c.setContextEnabled(false);
        c.setContextModeTab(ContextModeTab::prompt);
        c.setContextModeInput(QStringLiteral("typed"));
        c.showContextModePanel(QStringLiteral("window text"), QPointF(400, 500));

        ContextModePanelView *panel = c.contextPanelWindow();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->windowTitle(), QStringLiteral("Context Mode"));
        QVERIFY(c.isContextMode());
        // Only one panel is open: the rewrite panel went away at once.
        QVERIFY(!c.isPanelExpanded());
        // No waiting here either: a fade would leave two panels on screen together.
        QVERIFY(!c.panelWindow()->isVisible());
        QCOMPARE(c.contextText(), QStringLiteral("window text"));
        QCOMPARE(c.originalApp()->id, QStringLiteral("org.example.Editor"));
        QCOMPARE(c.contextModeTab(), ContextModeTab::rewrite);
        QVERIFY(c.contextEnabled());
        QVERIFY(c.contextModeInput().isEmpty());
        QCOMPARE(c.contextModeTone(), WritingTone::witty);
        QCOMPARE(panel->width(), 500);

        // An outside click closes the context panel and leaves context mode.
        const QRectF frame = ScreenGeometry::current().fromQt(QRectF(panel->frameGeometry()));
        c.handleOutsideClick(frame.topRight() + QPointF(40, 40));
        QTRY_VERIFY(!c.isContextMode());
        QVERIFY(!panel->isVisible());
        QVERIFY(c.contextText().isEmpty());
    }

    void closingTheContextPanelLeavesContextMode()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(QStringLiteral("window text"), QPointF(400, 500));
        // Closes the window directly, not through the controller, which must still notice and
        // leave context mode.
        c.contextPanelWindow()->close();
        QTRY_VERIFY(!c.isContextMode());
        QVERIFY(!c.contextPanelWindow()->isVisible());
        // The next click is not spent on the closed window.
        c.showPanelDirectly(QStringLiteral("selection"), QPointF(400, 300));
        // This single click must close the rewrite panel; if the controller still counted the
        // context panel as open, the click could go to that one instead.
        c.handleOutsideClick(QPointF(5000, 5000));
        QTRY_VERIFY(!c.isPanelExpanded());
    }

    void hideAllBeforeAnyShowOnlyClearsState()
    {
        PanelFixture f;
        f.controller->hideAll();
        // Both windows are created on first show, so until then these getters return null and
        // hideAll has to cope with that.
        QVERIFY(!f.controller->panelWindow());
        QVERIFY(!f.controller->contextPanelWindow());
        QVERIFY(!f.controller->isPanelExpanded());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFloatingPanel)
#include "tst_floatingpanel.moc"

// Where the rewrite panels open, and how the controller shows and hides them.

#include "panel/ContextModePanelView.h"
#include "panel/FloatingPanelController.h"
#include "panel/FloatingPanelView.h"
#include "platform/desktop/ScreenGeometry.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovella;

namespace {

using Screen = ScreenGeometry::Screen;

// A 1920x1080 primary screen with a 30-point bar along its top, and a
// 1280x1024 screen to its right; bottom-left coordinates.
ScreenGeometry twoScreens()
{
    return ScreenGeometry(1080,
        {Screen {QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)},
            Screen {QRectF(1920, 0, 1280, 1024), QRectF(1920, 0, 1280, 1024)}});
}

class FakeRunningApplications : public RunningApplications
{
public:
    std::optional<FrontmostApplication> frontmostApplication() const override { return front; }
    bool activate(const FrontmostApplication &) override { return true; }
    std::optional<FrontmostApplication> front;
};

} // namespace

class TestFloatingPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flipsBetweenBottomLeftAndQt()
    {
        const ScreenGeometry screens = twoScreens();
        QCOMPARE(screens.toQt(QPointF(100, 1000)), QPointF(100, 80));
        QCOMPARE(screens.fromQt(QPointF(100, 80)), QPointF(100, 1000));
        // A window whose bottom-left corner is at (735, 270) has its Qt
        // top-left corner 250 points higher up the bottom-left axis.
        QCOMPARE(screens.windowPositionToQt(QPointF(735, 270), QSizeF(450, 250)), QPointF(735, 560));
        QCOMPARE(screens.fromQt(screens.toQt(QRectF(10, 20, 30, 40))), QRectF(10, 20, 30, 40));
        // The edge shared by the two screens belongs to the right one.
        QCOMPARE(screens.screenContaining(QPointF(1920, 10))->frame.x(), 1920.0);
        QVERIFY(!screens.screenContaining(QPointF(100, -1)));
    }

    void placesPanelUnderPointer_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("mouse");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("centred under the pointer")
            << QPointF(960, 540) << QPointF(960, 540) << QPointF(735, 270);
        QTest::newRow("right edge") << QPointF(1900, 540) << QPointF(1900, 540) << QPointF(1460, 270);
        QTest::newRow("left edge") << QPointF(100, 540) << QPointF(100, 540) << QPointF(10, 270);
        QTest::newRow("under the top bar") << QPointF(960, 1075) << QPointF(960, 1075) << QPointF(735, 790);
        // The proposed origin lies below every screen: the screen under the
        // pointer is used.
        QTest::newRow("bottom edge") << QPointF(960, 100) << QPointF(960, 100) << QPointF(735, 10);
        QTest::newRow("second screen") << QPointF(2500, 500) << QPointF(2500, 500) << QPointF(2275, 230);
        QTest::newRow("corner of the second screen")
            << QPointF(3190, 10) << QPointF(3190, 10) << QPointF(2740, 10);
    }

    void placesPanelUnderPointer()
    {
        QFETCH(QPointF, point);
        QFETCH(QPointF, mouse);
        QFETCH(QPointF, origin);
        const ScreenGeometry screens = twoScreens();
        QCOMPARE(FloatingPanelController::panelOrigin(point, screens, mouse), origin);
    }

    void panelTopSitsJustBelowPointer()
    {
        const ScreenGeometry screens = twoScreens();
        const QPointF pointer(960, 540);
        const QPointF origin = FloatingPanelController::panelOrigin(pointer, screens, pointer);
        const QRectF window = screens.toQt(QRectF(origin, FloatingPanelController::panelSize));
        QCOMPARE(window.top(), screens.toQt(pointer).y() + 20);
        QCOMPARE(window.center().x(), pointer.x());
    }

    void placesContextPanelNearPointer()
    {
        const ScreenGeometry screens = twoScreens();
        QCOMPARE(FloatingPanelController::contextPanelOrigin(QPointF(960, 540), screens, QPointF(960, 540)),
            QPointF(710, 70));
        // Taller than the room under the pointer: it moves up onto the screen.
        QCOMPARE(FloatingPanelController::contextPanelOrigin(QPointF(960, 300), screens, QPointF(960, 300)),
            QPointF(710, 10));
    }

    void keepsOriginWithoutScreens()
    {
        QCOMPARE(FloatingPanelController::panelOrigin(QPointF(50, 50), ScreenGeometry(), QPointF(50, 50)),
            QPointF(-175, -220));
    }

    void showsPanelWithoutTakingFocus()
    {
        FloatingPanelController controller;
        QSignalSpy expanded(&controller, &FloatingPanelController::isPanelExpandedChanged);
        const QPointF point(400, 300);
        controller.showPanelDirectly(QStringLiteral("<b>first</b> selection"), point);

        FloatingPanelView *panel = controller.panelWindow();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(controller.isPanelExpanded());
        QCOMPARE(expanded.count(), 1);
        QCOMPARE(panel->shownText(), QStringLiteral("<b>first</b> selection"));
        QCOMPARE(panel->size(), QSize(450, 250));
        QVERIFY(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!panel->isActiveWindow());
        const ScreenGeometry screens = ScreenGeometry::current();
        const QPointF origin
            = FloatingPanelController::panelOrigin(point, screens, ScreenGeometry::mouseLocation());
        QCOMPARE(panel->pos(), screens.windowPositionToQt(origin, QSizeF(450, 250)).toPoint());
        QTRY_COMPARE(panel->windowOpacity(), 1.0);

        // A new selection replaces the old one in the same window.
        controller.showPanelDirectly(QStringLiteral("second"), point);
        QCOMPARE(controller.panelWindow(), panel);
        QCOMPARE(panel->shownText(), QStringLiteral("second"));

        controller.hideAll();
        QVERIFY(!panel->isVisible());
        QVERIFY(!controller.isPanelExpanded());
        QVERIFY(controller.result().isEmpty());
        QVERIFY(!controller.errorMessage());
    }

    void collapseFadesPanelOut()
    {
        FloatingPanelController controller;
        controller.showPanelDirectly(QStringLiteral("text"), QPointF(400, 300));
        controller.collapsePanel();
        QTRY_VERIFY(!controller.panelWindow()->isVisible());
        QVERIFY(!controller.isPanelExpanded());
    }

    void showsContextPanelAndRemembersFrontApp()
    {
        FakeRunningApplications apps;
        apps.front
            = FrontmostApplication {QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 42, 7};
        FloatingPanelController controller(&apps);
        controller.showPanelDirectly(QStringLiteral("selection"), QPointF(400, 300));
        controller.showContextModePanel(QStringLiteral("window text"), QPointF(400, 500));

        ContextModePanelView *panel = controller.contextPanelWindow();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(controller.isContextMode());
        QVERIFY(!controller.isPanelExpanded());
        QCOMPARE(panel->shownText(), QStringLiteral("window text"));
        QCOMPARE(panel->size(), QSize(500, 450));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Context Mode"));
        QCOMPARE(controller.originalApp()->id, QStringLiteral("org.example.Editor"));

        controller.hideAll();
        QVERIFY(!panel->isVisible());
        QVERIFY(!controller.panelWindow()->isVisible());
        QVERIFY(!controller.isContextMode());
    }

    void hideAllBeforeAnyShowOnlyClearsState()
    {
        FloatingPanelController controller;
        controller.hideAll();
        QVERIFY(!controller.panelWindow());
        QVERIFY(!controller.contextPanelWindow());
        QVERIFY(!controller.isPanelExpanded());
    }
};

QTEST_MAIN(TestFloatingPanel)
#include "tst_floatingpanel.moc"

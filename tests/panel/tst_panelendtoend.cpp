// Replace and Insert on a real X display: another application holds the
// selection, the panel opens over it without taking the keyboard, the
// loopback backend answers, and the result arrives in that application.

#include "PanelFixture.h"
#include "PanelTestHelpers.h"
#include "TestTargetApp.h"
#include "panel/ContextModePanelView.h"
#include "panel/FloatingPanelContentView.h"
#include "panel/FloatingPanelView.h"
#include "panel/PanelFooterView.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Last: it brings Xlib's macros.
#include "X11Pointer.h"

using namespace tovella;
using namespace tovella::test;

namespace {

// Opens the model menu with a click and chooses, with another click, a model
// whose row lies outside the window; gives that model's id.
QString chooseModelOutside(QWidget *window, QComboBox *menu, const QSignalSpy &presses)
{
    const qsizetype before = presses.size();
    // Shown, grown to its content and moved back on screen first.
    if (!QTest::qWaitFor([&] { return !fading(window); }, 5000))
        return {};
    if (!clickAt(menu->mapToGlobal(menu->rect().center())))
        return {};
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000))
        return {};
    QAbstractItemView *list = menu->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }, 5000))
        return {};
    for (int row = menu->count() - 1; row >= 0; --row) {
        const QModelIndex index = menu->model()->index(row, menu->modelColumn());
        const QPoint centre = list->viewport()->mapToGlobal(list->visualRect(index).center());
        const QString id = menu->itemData(row).toString();
        if (id.isEmpty() || id == menu->currentData().toString() || window->frameGeometry().contains(centre)
            || !list->viewport()->rect().contains(list->visualRect(index).center()))
            continue;
        if (!clickAt(centre))
            return {};
        // Both presses reached the desktop monitor.
        if (!QTest::qWaitFor([&] { return presses.size() >= before + 2; }, 5000))
            return {};
        return id;
    }
    return {};
}

} // namespace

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
        QVERIFY(!c.panelWindow()->isActiveWindow());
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

    // A choice in the model menu, whose list reaches past the panel, is not a
    // click elsewhere: neither panel closes or loses what it holds.
    void choosingAModelKeepsThePanelOpen()
    {
        PanelFixture f(false);
        useLongCatalogue(f);
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        QSignalSpy presses(&monitor, &InputMonitor::mouseDown);
        FloatingPanelController &c = *f.controller;
        c.setDesktop(nullptr, nullptr, &monitor);

        c.showPanelDirectly(QStringLiteral("text"), QPointF(600, 700));
        QVERIFY(QTest::qWaitForWindowExposed(c.panelWindow()));
        c.setResult(QStringLiteral("A finished answer"));
        const QString chosen
            = chooseModelOutside(c.panelWindow(), c.panelWindow()->contentView()->footer()->menu(), presses);
        QVERIFY(!chosen.isEmpty());
        QTRY_COMPARE(c.selectedModelId(), chosen);
        QApplication::processEvents();
        QVERIFY(!fading(c.panelWindow()));
        QVERIFY(c.isPanelExpanded());
        QVERIFY(c.panelWindow()->isVisible());
        QCOMPARE(c.result(), QStringLiteral("A finished answer"));

        c.showContextModePanel(QStringLiteral("Mail from Bob"), QPointF(600, 900));
        ContextModePanelView *panel = c.contextPanelWindow();
        c.setContextModeInput(QStringLiteral("typed by the user"));
        // Placed and focused by the window manager before anything is clicked.
        QVERIFY(QTest::qWaitForWindowActive(panel));
        const QString second = chooseModelOutside(panel, panel->footer()->menu(), presses);
        QVERIFY(!second.isEmpty());
        QTRY_COMPARE(c.selectedModelId(), second);
        QApplication::processEvents();
        QVERIFY(!fading(panel));
        QVERIFY(c.isContextMode());
        QVERIFY(panel->isVisible());
        QCOMPARE(c.contextModeInput(), QStringLiteral("typed by the user"));

        // A click elsewhere still closes it.
        QVERIFY(clickAt(QPoint(1800, 40)));
        QTRY_VERIFY_WITH_TIMEOUT(!c.isContextMode(), 5000);
        QVERIFY(c.contextModeInput().isEmpty());
    }

    // Replace pastes over the selection; Insert puts the result after it.
    void resultReachesTheApplication_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("returns"); // Return keys the field saw; -1: not counted

        QTest::newRow("replace") << false << QStringLiteral("teh quick brwn fox")
                                 << QStringLiteral("The quick brown fox.")
                                 << QStringLiteral("The quick brown fox.") << -1;
        // A single-line field takes the Return as its own; the selected text
        // stays and the result follows it.
        QTest::newRow("insert") << true << QStringLiteral("Original line") << QStringLiteral(" and more")
                                << QStringLiteral("Original line and more") << 1;
    }
    void resultReachesTheApplication()
    {
        QFETCH(bool, insert);
        QFETCH(QString, original);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(int, returns);
        PanelFixture f(false);
        QtPasteboard pasteboard;
        XTestKeySynthesizer keys;
        TextOutput output(&pasteboard, &keys, nullptr, nullptr, nullptr);
        f.controller->setDesktop(&output, nullptr, nullptr);

        TestTargetApp target;
        TestTargetOptions options;
        options.text = original;
        options.select = true;
        QVERIFY(target.start(options));
        QVERIFY(target.activateAndWait());

        openAndRewrite(f, target, answer.toStdString());
        if (insert)
            f.controller->insertBelowSelection();
        else
            f.controller->replaceSelection();
        QVERIFY(target.waitForState(
            [&](const QJsonObject &s) {
                return s.value(QStringLiteral("text")).toString() == expected
                    && (returns < 0 || s.value(QStringLiteral("returns")).toInt() == returns);
            },
            15'000));
        QTRY_VERIFY(!f.controller->panelWindow()->isVisible());
        QCOMPARE(pasteboard.string(), std::optional<QString>(answer));
        target.quit();
    }
};

QTEST_MAIN(TestPanelEndToEnd)
#include "tst_panelendtoend.moc"

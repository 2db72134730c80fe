// Clicks on a real X display against the panels' outside-click rule: a quick
// click in one of the panel's own menus, while the interface thread is busy,
// never closes the panel; a click elsewhere does.

#include "PanelFixture.h"
#include "PanelTestHelpers.h"
#include "panel/ContextModePanelView.h"
#include "panel/FloatingPanelContentView.h"
#include "panel/FloatingPanelView.h"
#include "panel/PanelFooterView.h"
#include "platform/desktop/X11InputMonitor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <functional>
#include <thread>

#include "X11Pointer.h"

using namespace tovella;
using namespace tovella::test;

namespace {

// A quick click, then the interface thread blocks for busyMs, as a loaded
// machine's does: whatever the event loop then takes first goes first.
bool quickClick(QPoint point, int busyMs)
{
    const bool sent = quickClickAt(point);
    std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
    return sent;
}

// Waits until an open list stays put: placed on screen and scrolled to the
// current choice.
bool settled(QAbstractItemView *list)
{
    const auto where = [list] {
        return std::pair {list->viewport()->mapToGlobal(QPoint()), list->verticalScrollBar()->value()};
    };
    auto last = where();
    int still = 0;
    return QTest::qWaitFor(
        [&] {
            const auto now = where();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 3;
        },
        5000);
}

// The centre of the lowest row of the open menu's list that lies outside the
// window and is not the current choice, with that row's model id.
std::optional<std::pair<QPoint, QString>> lowestChoiceOutside(QWidget *window, QComboBox *menu)
{
    QAbstractItemView *list = menu->view();
    for (int row = menu->count() - 1; row >= 0; --row) {
        const QRect rect = list->visualRect(menu->model()->index(row, menu->modelColumn()));
        const QPoint centre = list->viewport()->mapToGlobal(rect.center());
        const QString id = menu->itemData(row).toString();
        if (!id.isEmpty() && id != menu->currentData().toString() && !window->frameGeometry().contains(centre)
            && list->viewport()->rect().contains(rect.center()))
            return std::pair {centre, id};
    }
    return std::nullopt;
}

} // namespace

class TestPanelOutsideClick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Display *display = XOpenDisplay(nullptr);
        QVERIFY2(display, "needs an X display");
        XCloseDisplay(display);
    }

    // Both panels, their model menu open below them, many quick choices in a
    // row: each with another delay of the interface thread.
    void quickChoicesInTheModelMenuKeepThePanel_data()
    {
        QTest::addColumn<bool>("context");
        QTest::newRow("floating panel") << false;
        QTest::newRow("context panel") << true;
    }
    void quickChoicesInTheModelMenuKeepThePanel()
    {
        QFETCH(bool, context);
        PanelFixture f(false);
        useLongCatalogue(f);
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        QSignalSpy presses(&monitor, &InputMonitor::mouseDown);
        // Set, the next press the monitor reports reaches the panel only once
        // Qt has handled the click here (the menu has opened or closed), as
        // when the interface thread was busy in between.
        std::function<bool()> lateUntil;
        connect(&monitor, &InputMonitor::mouseDown, this, [&] {
            if (const auto until = std::exchange(lateUntil, {}))
                (void)QTest::qWaitFor(until, 5000);
        });
        FloatingPanelController &c = *f.controller;
        c.setDesktop(nullptr, nullptr, &monitor);

        QWidget *window = nullptr;
        QComboBox *menu = nullptr;
        if (context) {
            c.showContextModePanel(QStringLiteral("Mail from Bob"), QPointF(600, 900));
            c.setContextModeInput(QStringLiteral("typed by the user"));
            window = c.contextPanelWindow();
            menu = c.contextPanelWindow()->footer()->menu();
            QVERIFY(QTest::qWaitForWindowActive(window));
        } else {
            c.showPanelDirectly(QStringLiteral("text"), QPointF(600, 700));
            c.setResult(QStringLiteral("A finished answer"));
            window = c.panelWindow();
            menu = c.panelWindow()->contentView()->footer()->menu();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        const auto kept = [&] {
            return context ? c.isContextMode() && c.contextModeInput() == QStringLiteral("typed by the user")
                           : c.isPanelExpanded() && c.result() == QStringLiteral("A finished answer");
        };
        QTRY_VERIFY(!fading(window));

        // Blocked for busyMs after each click; the last reads both presses late.
        const int busy[] = {0, 15, 30, 60, 20};
        for (int round = 0; round < 20; ++round) {
            const int busyMs = busy[round % std::size(busy)];
            const bool late = round % std::size(busy) == std::size(busy) - 1;
            const qsizetype before = presses.size();
            // The menu opens over its current choice: with the first model
            // chosen, its list reaches down past the panel.
            c.setSelectedModelId(QStringLiteral("model-0"));
            QTRY_COMPARE(menu->currentData().toString(), QStringLiteral("model-0"));
            const auto open = [&] { return menu->view()->isVisible(); };
            if (late)
                lateUntil = open;
            QVERIFY(quickClick(menu->mapToGlobal(menu->rect().center()), busyMs));
            QTRY_VERIFY(open());
            QVERIFY(settled(menu->view()));
            const auto choice = lowestChoiceOutside(window, menu);
            QVERIFY2(choice, "the menu's list reaches past the panel");
            if (late)
                lateUntil = [&] { return !open(); };
            QVERIFY(quickClick(choice->first, busyMs));
            QTRY_VERIFY(!open());
            QTRY_COMPARE(c.selectedModelId(), choice->second);
            QTRY_COMPARE(presses.size(), before + 2);
            QApplication::processEvents();
            QVERIFY2(!fading(window) && window->isVisible() && kept(),
                qPrintable(
                    QStringLiteral("round %1, busy %2 ms, read late: %3").arg(round).arg(busyMs).arg(late)));
        }

        // A quick click elsewhere, read as late, still closes it.
        QVERIFY(quickClick(QPoint(1800, 40), 60));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
        QVERIFY(!c.isPanelExpanded() && !c.isContextMode());
        QVERIFY(c.result().isEmpty());
    }
};

QTEST_MAIN(TestPanelOutsideClick)
#include "tst_paneloutsideclick.moc"

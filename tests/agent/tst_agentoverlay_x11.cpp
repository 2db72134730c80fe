// The agent's panel on a real X display with a window manager: it takes the
// keyboard from the application in front, sits on every desktop, and gives
// the keyboard back when the conversation ends.

#include "Screenshots.h"
#include "ScriptedConversation.h"
#include "TestTargetApp.h"
#include "agent/AgentInputBar.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentOverlayWindowController.h"
#include "platform/desktop/X11RunningApplications.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

using namespace tovella;

namespace {

// The window's _NET_WM_DESKTOP, or none when it has none.
std::optional<quint32> desktopOf(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const char name[] = "_NET_WM_DESKTOP";
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c,
        xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    free(atom);
    std::optional<quint32> value;
    if (reply && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<quint32 *>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

// The desktop's own windows, with a record of what was activated: the window
// manager under test may hand the keyboard back by itself as well.
class RecordedRunningApplications final : public RunningApplications
{
public:
    std::optional<FrontmostApplication> frontmostApplication() const override
    {
        return desktop.frontmostApplication();
    }
    bool activate(const FrontmostApplication &application) override
    {
        activated.append(application.window);
        return desktop.activate(application);
    }

    X11RunningApplications desktop;
    QList<quint64> activated;
};

} // namespace

class TestAgentOverlayX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesTheKeyboardAndGivesItBack()
    {
        test::TestTargetApp target;
        QVERIFY(target.start());
        QVERIFY(target.activateAndWait());
        RecordedRunningApplications running;
        QTRY_COMPARE(
            running.frontmostApplication().value_or(FrontmostApplication {}).window, target.window());

        test::ScriptedConversation conversation;
        AgentOverlayWindowController controller(&conversation, &running);
        AgentOverlayView *panel = controller.overlayWindow();
        conversation.startConversation();
        QTRY_VERIFY(panel->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), panel->inputBar()->field());
        QTRY_COMPARE(desktopOf(panel), std::optional<quint32>(0xFFFFFFFF));
        // As the display shows it: without a compositor, cut to its rounded shape.
        test::saveDisplayShot(panel, QStringLiteral("panel-on-display"));

        // Dragged by its background, it follows the pointer.
        const QPoint before = panel->pos();
        const QPoint grab = panel->mapToGlobal(QPoint(240, 26));
        const auto xdotool = [](const QStringList &arguments) {
            return QProcess::execute(QStringLiteral("xdotool"), arguments);
        };
        QCOMPARE(
            xdotool({QStringLiteral("mousemove"), QString::number(grab.x()), QString::number(grab.y())}), 0);
        QCOMPARE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}), 0);
        for (int step = 1; step <= 4; ++step) {
            QTest::qWait(50);
            QCOMPARE(xdotool({QStringLiteral("mousemove"), QString::number(grab.x() + 15 * step),
                         QString::number(grab.y() + 10 * step)}),
                0);
        }
        QTest::qWait(50);
        QCOMPARE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}), 0);
        QTRY_COMPARE(panel->pos(), before + QPoint(60, 40));
        panel->activateWindow();
        QTRY_VERIFY(panel->isActiveWindow());

        // Keys typed on the display reach the field; Return hands them over.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QStringLiteral("hello")}),
            0);
        QCOMPARE(
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}),
            0);
        QTRY_COMPARE(conversation.sent, QStringList {QStringLiteral("hello")});
        conversation.setState(AgentState::ready());

        // Escape in the panel ends the conversation once, and the earlier
        // window has the keyboard again.
        QCOMPARE(
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}),
            0);
        QTRY_COMPARE(conversation.ends, 1);
        QTest::qWait(200);
        QCOMPARE(conversation.ends, 1);
        QVERIFY(!panel->isVisible());
        QCOMPARE(running.activated, QList<quint64> {target.window()});
        QVERIFY(target.waitForState([](const QJsonObject &state) {
            return state.value(QStringLiteral("active")).toBool()
                && state.value(QStringLiteral("focus")).toBool();
        }));
        target.quit();
    }
};

QTEST_MAIN(TestAgentOverlayX11)
#include "tst_agentoverlay_x11.moc"

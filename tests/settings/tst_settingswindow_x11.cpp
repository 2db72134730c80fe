/*
 * Checks on a live X11 desktop that openSettingsWindow gives its window the keyboard and returns
 * that same window when asked again. A second top-level window takes the activation in between, so
 * the later waits prove a real change of focus and not a leftover one. The run needs a window
 * manager that honours activation and minimising, and the xdotool program on the path.
 */
#include "model/AudioDeviceManager.h"
#include "model/LanguageManager.h"
#include "model/ShortcutSettings.h"
#include "model/WhitelistManager.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;

// Opening the settings over another window of the desktop brings them to the
// front with the keyboard, also when they were open behind that window.
class SettingsWindowX11Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingBringsTheWindowToTheFront()
    {
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        NotificationCenter notifications;
        ShortcutSettings settings(&defaults, &notifications);
        LanguageManager languages(&defaults);
        AudioDeviceManager audio(nullptr);
        WhitelistManager whitelist(&defaults);
        const SettingsView::Services services {&settings, &languages, &audio, &whitelist};

        QWidget other;
        other.setWindowTitle(QStringLiteral("Another window"));
        other.resize(800, 600);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        // The QPointer turns null if the window is destroyed on the way, so the pointer
        // comparisons below cannot match a dead window.
        QPointer<QWidget> window = openSettingsWindow(services, {});
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->size(), QSize(560, 450));

        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(openSettingsWindow(services, {}), window.data());
        QVERIFY(QTest::qWaitForWindowActive(window));

        // Minimised by another client, as the frame's button does: asking
        // again restores the same window and gives it the keyboard.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                     {QStringLiteral("windowminimize"), QString::number(window->winId())}),
            0);
        // Minimising goes through the window manager and arrives later, so the states are polled.
        // Focus has to be gone before the next call, or the wait after it could pass on the old
        // activation.
        QTRY_VERIFY(window->isMinimized());
        QTRY_VERIFY(!window->windowHandle()->isExposed());
        QTRY_VERIFY(QGuiApplication::focusWindow() != window->windowHandle());
        QCOMPARE(openSettingsWindow(services, {}), window.data());
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(window->windowHandle()->isExposed());
        QVERIFY(!window->isMinimized());
        delete window.data();
    }
};

QTEST_MAIN(SettingsWindowX11Test)
#include "tst_settingswindow_x11.moc"

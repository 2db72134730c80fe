/*
 * Drives the settings window and its tabs through the same clicks, keys and menu choices a user
 * makes, then checks the widgets, the notifications sent and the defaults file on disk. A Fixture
 * seeds that file and builds the services on it; a test passes them to a SettingsView of its own
 * or to openSettingsWindow(), and reads stored values back through a second store on the same
 * path. The free helpers wait for layout, find texts that do not fit and take pictures. Tests
 * share no Fixture, but the window from openSettingsWindow() is reachable from everywhere, so
 * cleanup() deletes one that is still open after a test.
 */
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/AudioDeviceManager.h"
#include "model/LanguageManager.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/WhitelistManager.h"
#include "platform/ActivationPolicy.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "platform/XdgWorkspace.h"
#include "settings/AppPicker.h"
#include "settings/MinuteStepper.h"
#include "settings/PresetEditor.h"
#include "settings/PresetsTab.h"
#include "settings/SettingsTabBar.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "settings/WhitelistEditorView.h"
#include "teams/TeamService.h"
#include "teams/TeamTabView.h"
#include "ui/ElidedLabel.h"
#include "ui/ToggleSwitch.h"

#include "ChildLookup.h"
#include "FakeAudioDevices.h"
#include "ManualClock.h"
#include "Screenshots.h"
#include "TestBackendServer.h"
#include "XdgFolders.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tovella;
using namespace tovella::test;

namespace {

// Keeps every requested policy in order, so a test can compare the whole history and notice an
// extra request as well as a wrong one. Until the first request it answers Regular.
struct RecordingPolicy : ActivationPolicy
{
    void setPolicy(Policy p) override { calls << p; }
    Policy policy() const override { return calls.isEmpty() ? Policy::Regular : calls.last(); }
    QList<Policy> calls;
};

// The services of one run over a real defaults file; reopen() reads the file
// back through fresh instances, as the next start of the application would.
struct Fixture
{
    // Member order matters here: path is computed from dir, so dir comes first. Destruction runs
    // backwards, so the services go before the store and the devices they point to, and the folder
    // goes last.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("defaults.json"));
    std::unique_ptr<DefaultsStore> defaults;
    // These three are plain members that reopen() leaves alone, so observers, recorded policies
    // and device queries carry on across a simulated restart.
    NotificationCenter notifications;
    RecordingPolicy policy;
    FakeAudioDevices devices;
    std::unique_ptr<ShortcutSettings> settings;
    std::unique_ptr<LanguageManager> languages;
    std::unique_ptr<AudioDeviceManager> audio;
    std::unique_ptr<WhitelistManager> whitelist;
    // Counts the posts of memoryManagementSettingsChanged. The observer is added after the first
    // reopen(), so building the services for the first time does not count.
    int memoryNotifications = 0;

    // The seed runs after the protected words are written and before any service exists, so it can
    // replace them and the services find its values at their first read. An empty function is
    // skipped.
    explicit Fixture(const std::function<void(DefaultsStore &)> &seed = {})
    {
        {
            // The inner block ends this store before reopen() opens another on the same path, so
            // the services start from the file and not from an instance that was used for seeding.
            DefaultsStore store(path);
            // The protected words are there from an earlier start.
            store.setStringList(QLatin1String(WhitelistManager::storageKey),
                {QStringLiteral("GitHub"), QStringLiteral("iOS"), QStringLiteral("JSON")});
            if (seed)
                seed(store);
        }
        // Set before reopen(), which builds the audio manager on these devices. With this one
        // input the microphone menu holds two rows: the system default and the USB microphone.
        devices.setInputs({{QStringLiteral("usb-1"), QStringLiteral("USB Microphone")}});
        reopen();
        notifications.observe(QLatin1String(ShortcutSettings::memoryManagementSettingsChanged),
            &notifications, [this] { ++memoryNotifications; });
    }

    // The four services are dropped before the store is replaced, because three of them hold a raw
    // pointer to the old one. Swapping the order would leave them pointing at a deleted store.
    void reopen()
    {
        whitelist.reset();
        audio.reset();
        languages.reset();
        settings.reset();
        defaults = std::make_unique<DefaultsStore>(path);
        settings = std::make_unique<ShortcutSettings>(defaults.get(), &notifications, &policy);
        languages = std::make_unique<LanguageManager>(defaults.get());
        audio = std::make_unique<AudioDeviceManager>(&devices);
        whitelist = std::make_unique<WhitelistManager>(defaults.get());
    }

    // What a fresh start reads from the file.
    std::unique_ptr<DefaultsStore> stored() const { return std::make_unique<DefaultsStore>(path); }
    // Reads settings without disturbing what the test records: the null policy keeps the new
    // instance from adding to policy.calls. The caller's store must outlive the result; a
    // temporary store does so within a single expression.
    std::unique_ptr<ShortcutSettings> storedSettings(DefaultsStore *store)
    {
        return std::make_unique<ShortcutSettings>(store, &notifications, nullptr);
    }

    // The pointers are borrowed and end with the next reopen() or with the Fixture. Tests
    // therefore declare the Fixture before the view, so that the view is destroyed first.
    SettingsView::Services services()
    {
        return {settings.get(), languages.get(), audio.get(), whitelist.get()};
    }
};

// Waits until the window is on screen and every layout it asked for has
// run: a picture then shows what the user sees.
void settle(QWidget *window)
{
    // A failed check here returns from this helper only and the calling test runs on, so callers
    // that must stop ask QTest::currentTestFailed().
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Carrying out one layout request can post another for a parent or a child, so a single pass
    // may leave sizes half settled. Each round runs the layouts first and then the paints and
    // other events that follow from them.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// The labels and buttons in sight whose text is wider than their room.
QStringList cutTexts(QWidget *root)
{
    // Collects the texts themselves, so that a failing check can name what did not fit. Widgets on
    // hidden tabs or scrolled out of sight are passed over, which means a caller must bring each
    // part into view before asking.
    QStringList cut;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        // A wrapping label breaks its text over several lines and an ElidedLabel is exempt by
        // type, so for neither does a text wider than the label count as cut.
        if (!label->isVisible() || label->visibleRegion().isEmpty() || label->wordWrap()
            || label->text().isEmpty() || qobject_cast<const ElidedLabel *>(label))
            continue;
        // Measures against the inside of the label, without its frame and margins: a text 80
        // pixels wide in a contents rectangle of 70 is reported, one of exactly 70 is not.
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut << label->text();
    }
    for (const QPushButton *button : root->findChildren<QPushButton *>()) {
        if (!button->isVisible() || button->visibleRegion().isEmpty() || button->text().isEmpty())
            continue;
        // For a button the size hint is compared, since it covers the icon and the style's padding
        // besides the text.
        if (button->sizeHint().width() > button->width())
            cut << button->text();
    }
    return cut;
}

// Renders a widget and keeps the picture when TOVELLA_SCREENSHOTS names a folder.
QImage shot(QWidget *widget, const QString &name)
{
    // grab() renders at the widget's device pixel ratio, so the image is larger than the widget's
    // logical size on a scaled screen. The image is returned whether or not it is saved.
    const QImage image = widget->grab().toImage();
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
    return image;
}

// Acts as a choice made by hand. setCurrentIndex() does not emit activated(), which Qt keeps for
// user choices, so the signal is sent explicitly for code that listens to it.
void pick(QComboBox *menu, int index)
{
    menu->setCurrentIndex(index);
    Q_EMIT menu->activated(index);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls cleanup() after each
// run. A slot ending in _data supplies the rows for the slot of the same name.
class SettingsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after failed tests too. Without it, a window left open would be handed to the next test
    // by openSettingsWindow(), with the services of a Fixture that is gone. Tests that leave their
    // window open rely on this.
    void cleanup()
    {
        if (QWidget *window = settingsWindow())
            delete window;
        QApplication::processEvents();
    }

    // Each control as a person uses it, read back through a fresh store.
    void controlsStoreWhatTheUserChose()
    {
        Fixture f;
        SettingsView view(f.services());
        view.show();

        auto *name = child<QLineEdit>(&view, "UserName");
        name->setFocus();
        // The blanks around the name are deliberate: the stored value below must hold them exactly
        // as typed.
        QTest::keyClicks(name, QStringLiteral(" Jane "));
        child<ToggleSwitch>(&view, "AutoReleaseMemory")->click();
        QCOMPARE(f.memoryNotifications, 1);
        // An unset timeout starts at 2, so one step up gives the 3 that is read back below. The
        // step sends the second memory notification, after the one from the switch.
        child<MinuteStepper>(&view, "SpeechModelTimeout")->upButton()->click();
        QCOMPARE(f.memoryNotifications, 2);
        child<ToggleSwitch>(&view, "ShowInTaskBar")->click();
        // Comparing the whole list also shows that building the settings and the view asked for no
        // policy before the switch was turned off.
        QCOMPARE(f.policy.calls, QList {ActivationPolicy::Policy::Accessory});
        child<ToggleSwitch>(&view, "SoundFeedback")->click();
        child<ToggleSwitch>(&view, "SpeechToTextSound")->click();
        auto *microphone = child<QComboBox>(&view, "Microphone");
        QCOMPARE(microphone->count(), 2);
        QCOMPARE(microphone->itemText(0), QStringLiteral("System Default (Auto)"));
        pick(microphone, 1);
        pick(child<QComboBox>(&view, "VoiceHotkey"), 1);
        // Row 0 is the system default, followed by English, Español, Français and Deutsch, so row
        // 4 is German and is stored as "de".
        pick(child<QComboBox>(&view, "AppLanguage"), 4);

        // Opens the file a second time while the first store is still alive, so each choice must
        // already be on disk and not wait for the application to close.
        auto store = f.stored();
        auto settings = f.storedSettings(store.get());
        QCOMPARE(settings->userName(), QStringLiteral(" Jane "));
        QCOMPARE(settings->memoryManagementEnabled(), true);
        QCOMPARE(settings->speechModelTimeout(), 3);
        QCOMPARE(settings->showDockIcon(), false);
        QCOMPARE(settings->soundEnabled(), false);
        QCOMPARE(settings->voiceSoundEnabled(), false);
        QCOMPARE(settings->selectedMicrophoneId(), QStringLiteral("usb-1"));
        QCOMPARE(settings->voiceHotkey(), VoiceHotkey::fnKey);
        QCOMPARE(store->stringValue(QStringLiteral("appLanguage")), QStringLiteral("de"));

        // Clearing the name stores the empty name.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(f.storedSettings(f.stored().get())->userName(), QString());
    }

    // Showing values the user never touched writes nothing back: a timeout
    // beyond the stepper's range stays, and a microphone that is not plugged
    // in stays chosen while devices come and go.
    void untouchedValuesAreNeverWritten()
    {
        // Each value is one the controls cannot represent as it stands: 1500 lies above the
        // stepper's top of 999, and the microphone is not among the Fixture's devices. Memory
        // management is on so that the timeout row is in use.
        Fixture f([](DefaultsStore &s) {
            s.setInteger(QStringLiteral("speechModelTimeout"), 1500);
            s.setBool(QStringLiteral("memoryManagementEnabled"), true);
            s.setString(QStringLiteral("selectedMicrophoneId"), QStringLiteral("unplugged-headset"));
        });
        // Raw bytes are kept for the comparison at the end, because an added default or a clamped
        // number would show in them even where a getter gives the same answer as before.
        const QByteArray before = [&] {
            QFile file(f.path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        // Attached before the view is built, so a write made while a control takes its first value
        // is counted as well.
        QSignalSpy writes(f.defaults.get(), &DefaultsStore::valueChanged);
        SettingsView view(f.services());
        view.show();
        // Visits every tab, so a control that would write only when its tab is first shown is
        // caught too.
        for (const SettingsTab tab : allCases<SettingsTab>())
            view.setSelectedTab(tab);

        auto *stepper = child<MinuteStepper>(&view, "SpeechModelTimeout");
        QCOMPARE(stepper->label()->text(), QStringLiteral("1500 min"));
        QVERIFY(!stepper->upButton()->isEnabled());
        auto *microphone = child<QComboBox>(&view, "Microphone");
        // No row matches the stored microphone, so the menu selects none. Falling back to row 0
        // would look as if the user had chosen the system default.
        QCOMPARE(microphone->currentIndex(), -1);
        f.devices.connectDevice({QStringLiteral("usb-2"), QStringLiteral("Desk Mic")});
        // Polled, since the menu may follow the devices only after events have run. The rows are
        // the system default, the USB microphone and the new desk microphone; unplugging the USB
        // one leaves two.
        QTRY_COMPARE(microphone->count(), 3);
        QCOMPARE(microphone->itemText(2), QStringLiteral("Desk Mic"));
        QCOMPARE(microphone->currentIndex(), -1);
        f.devices.disconnectDevice(QStringLiteral("usb-1"));
        QTRY_COMPARE(microphone->count(), 2);
        QCOMPARE(writes.count(), 0);
        QFile file(f.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);

        // The first step down from beyond the range lands on its top.
        stepper->downButton()->click();
        QCOMPARE(f.storedSettings(f.stored().get())->speechModelTimeout(), 999);
    }

    // Each row gives a stored number, what the stepper shows for it, which buttons work, and the
    // value after one click down and one click up.
    void stepperStaysWithinOneAnd999_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("canGoDown");
        QTest::addColumn<bool>("canGoUp");
        // The result depends on the limits. From 1 the disabled down button ignores its click and
        // the up button gives 2; a stored 0 is shown as 1 and ends at 2 in the same way. From 2
        // the value goes to 1 and back to 2.
        QTest::addColumn<int>("afterDownAndUp");
        QTest::newRow("below one reads as one") << qint64(0) << QStringLiteral("1 min") << false << true << 2;
        QTest::newRow("one") << qint64(1) << QStringLiteral("1 min") << false << true << 2;
        QTest::newRow("middle") << qint64(2) << QStringLiteral("2 min") << true << true << 2;
        // At the top the down button works first and gives 998, so the up button has room again
        // and returns to 999.
        QTest::newRow("top") << qint64(999) << QStringLiteral("999 min") << true << false << 999;
    }
    void stepperStaysWithinOneAnd999()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, shown);
        QFETCH(bool, canGoDown);
        QFETCH(bool, canGoUp);
        QFETCH(int, afterDownAndUp);
        Fixture f([&](DefaultsStore &s) {
            s.setInteger(QStringLiteral("speechModelTimeout"), stored);
            s.setBool(QStringLiteral("memoryManagementEnabled"), true);
        });
        SettingsView view(f.services());
        auto *stepper = child<MinuteStepper>(&view, "SpeechModelTimeout");
        QCOMPARE(stepper->label()->text(), shown);
        QCOMPARE(stepper->downButton()->isEnabled(), canGoDown);
        QCOMPARE(stepper->upButton()->isEnabled(), canGoUp);
        // The view is never shown in this test. click() needs an enabled button, not a visible
        // one, and does nothing on a disabled one.
        stepper->downButton()->click();
        stepper->upButton()->click();
        QCOMPARE(stepper->value(), afterDownAndUp);
        QCOMPARE(f.storedSettings(f.stored().get())->speechModelTimeout(), afterDownAndUp);
    }

    void timeoutRowFollowsMemoryManagement()
    {
        Fixture f([](DefaultsStore &s) { s.setInteger(QStringLiteral("speechModelTimeout"), 7); });
        SettingsView view(f.services());
        view.show();
        auto *memory = child<ToggleSwitch>(&view, "AutoReleaseMemory");
        auto *stepper = child<MinuteStepper>(&view, "SpeechModelTimeout");
        QVERIFY(!memory->isChecked());
        // isVisibleTo() looks at the show and hide state between the stepper and the view, so the
        // answer does not depend on the window having reached the screen.
        QVERIFY(!stepper->isVisibleTo(&view));
        memory->click();
        QVERIFY(stepper->isVisibleTo(&view));
        QCOMPARE(stepper->value(), 7);
        memory->click();
        QVERIFY(!stepper->isVisibleTo(&view));
        // Hiding the row must not clear its number: the 7 survives being shown and hidden again,
        // on screen and on disk.
        QCOMPARE(f.storedSettings(f.stored().get())->speechModelTimeout(), 7);
    }

    // The four settings in their order with a notification for each of the
    // two memory settings; the user's other choices stay.
    void resetToDefaultsTouchesFourSettingsInOrder()
    {
        // Every seeded value differs from its default, so a reset that reaches too far or not far
        // enough shows up. Memory management is left unset, which is off, so the reset has to turn
        // it on.
        Fixture f([](DefaultsStore &s) {
            s.setBool(QStringLiteral("soundEnabled"), false);
            s.setBool(QStringLiteral("voiceSoundEnabled"), false);
            s.setInteger(QStringLiteral("speechModelTimeout"), 30);
            s.setBool(QStringLiteral("showDockIcon"), false);
            s.setString(QStringLiteral("userName"), QStringLiteral("Jane"));
            s.setString(QStringLiteral("selectedMicrophoneId"), QStringLiteral("usb-1"));
            s.setString(QStringLiteral("voiceHotkey"), QStringLiteral("fn"));
            s.setString(QStringLiteral("appLanguage"), QStringLiteral("fr"));
        });
        // Added before the spy below exists, so this write is not mistaken for one made by the
        // reset.
        f.whitelist->addWord(QStringLiteral("Kubernetes"));
        SettingsView view(f.services());
        view.show();
        auto *stepper = child<MinuteStepper>(&view, "SpeechModelTimeout");
        QVERIFY(!stepper->isVisibleTo(&view));
        QSignalSpy writes(f.defaults.get(), &DefaultsStore::valueChanged);

        child<QPushButton>(&view, "ResetToDefaults")->click();

        QStringList keys;
        for (const QList<QVariant> &write : writes)
            keys << write.at(0).toString();
        // Compares keys, order and number at once: a fifth write or a swapped pair fails just as a
        // missing one does.
        QCOMPARE(keys,
            (QStringList {"soundEnabled", "memoryManagementEnabled", "speechModelTimeout", "showDockIcon"}));
        QCOMPARE(f.memoryNotifications, 2);
        // The seeded false asked for nothing when the settings were built, so the single entry
        // comes from the reset turning the icon back on.
        QCOMPARE(f.policy.calls, QList {ActivationPolicy::Policy::Regular});
        QVERIFY(stepper->isVisibleTo(&view));
        // The open view follows the reset as well: the row appears and its number goes from 30 to
        // 2 without rebuilding the view.
        QCOMPARE(stepper->value(), 2);

        // Fresh services read the values from the file, so the checks below do not rest on what
        // the old instances had in memory.
        f.reopen();
        const ShortcutSettings &s = *f.settings;
        QCOMPARE(s.soundEnabled(), true);
        QCOMPARE(s.memoryManagementEnabled(), true);
        QCOMPARE(s.speechModelTimeout(), 2);
        QCOMPARE(s.showDockIcon(), true);
        // The second sound setting is not among the four, so it stays off although the general one
        // is back on.
        QCOMPARE(s.voiceSoundEnabled(), false);
        QCOMPARE(s.userName(), QStringLiteral("Jane"));
        QCOMPARE(s.selectedMicrophoneId(), QStringLiteral("usb-1"));
        QCOMPARE(s.voiceHotkey(), VoiceHotkey::fnKey);
        QCOMPARE(f.languages->selectedLanguage(), AppLanguage::french);
        QVERIFY(f.whitelist->whitelistWords().contains(QStringLiteral("Kubernetes")));
    }

    void tabBar()
    {
        Fixture f;
        SettingsView view(f.services());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QList<SettingsTabButton *> buttons = view.tabBar()->buttons();
        QStringList titles;
        for (SettingsTabButton *button : buttons) {
            titles << button->text();
            // The tab buttons take no focus themselves; the keyboard reaches them through the
            // shortcuts tried further down.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button->accessibleName(), button->text());
            // Six equal shares of the window's width.
            QVERIFY(qAbs(button->width() - SettingsView::contentWidth / 6) <= 1);
        }
        QCOMPARE(titles, (QStringList {"General", "Sound", "Voice", "Grammar", "Presets", "Team"}));
        // Gathers every selected button instead of stopping at the first, so that two lit tabs, or
        // none, fail the comparison.
        const auto selected = [&] {
            QList<SettingsTab> on;
            for (SettingsTabButton *button : buttons)
                if (button->isSelected())
                    on << button->tab();
            return on;
        };
        QCOMPARE(selected(), QList {SettingsTab::general});

        QTest::mouseClick(buttons.at(3), Qt::LeftButton);
        QCOMPARE(view.selectedTab(), SettingsTab::grammar);
        QCOMPARE(selected(), QList {SettingsTab::grammar});
        // The highlight may take a while to reach its end value, so each button gets up to a
        // second: the new tab must arrive at 1 and the one left behind at 0.
        QTRY_COMPARE_WITH_TIMEOUT(buttons.at(3)->highlight(), 1.0, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(buttons.at(0)->highlight(), 0.0, 1000);

        // The keyboard reaches the tabs from wherever the focus is.
        view.activateWindow();
        auto *name = child<QLineEdit>(&view, "UserName");
        name->setFocus();
        // Each step starts from the tab the last one reached, beginning at Grammar: forward to
        // Presets and Team, around the end to General, back around to Team, then back to Presets.
        // With Shift held, Qt reports the Tab key as Key_Backtab.
        const QList<std::pair<QKeyCombination, SettingsTab>> keys = {
            {Qt::CTRL | Qt::Key_Tab, SettingsTab::presets},
            {Qt::CTRL | Qt::Key_PageDown, SettingsTab::team},
            {Qt::CTRL | Qt::Key_Tab, SettingsTab::general},
            {Qt::CTRL | Qt::Key_PageUp, SettingsTab::team},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, SettingsTab::presets},
        };
        for (const auto &[key, tab] : keys) {
            // The focus is looked up anew for each key, because changing tabs can move it or leave
            // none; the view then takes the key.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view, key.key(),
                key.keyboardModifiers());
            QCOMPARE(view.selectedTab(), tab);
        }
    }

    // One window while it is open; after a close, a new one on the General
    // tab that reads the microphones again before the team check.
    void windowIsReusedWhileOpenAndMadeAnewAfterClosing()
    {
        Fixture f;
        // Each team check records how many device queries had happened by then and which tab it
        // was given, so the lists show the order of the two steps as well as their number.
        QList<int> queriesAtCheck;
        QList<QWidget *> checkedTabs;
        SettingsView::Hooks hooks;
        hooks.teamTab = [](QWidget *parent) {
            auto *tab = new QLabel(QStringLiteral("team content"), parent);
            tab->setObjectName(QStringLiteral("TeamContent"));
            return tab;
        };
        hooks.checkTeamStatus = [&](QWidget *tab) {
            queriesAtCheck << f.devices.queries();
            checkedTabs << tab;
        };
        // Building the services may already have queried the devices, so later counts are taken
        // relative to this one.
        const int queriesBefore = f.devices.queries();
        // The QPointer turns null when the window is deleted, which lets the waits below tell a
        // deleted window from one that is only hidden.
        QPointer<QWidget> first = openSettingsWindow(f.services(), hooks);
        QCOMPARE(first->windowTitle(), QStringLiteral("Settings"));
        QVERIFY(!(first->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(first->size(), QSize(SettingsView::contentWidth, SettingsView::contentHeight));
        auto *view = first->findChild<SettingsView *>();
        QCOMPARE(f.devices.queries(), queriesBefore + 1);
        QVERIFY(queriesAtCheck.isEmpty()); // starts once the appearing is over
        QTRY_COMPARE(queriesAtCheck, QList {queriesBefore + 1});
        QCOMPARE(checkedTabs, QList<QWidget *> {view->tabContent(SettingsTab::team)});
        QCOMPARE(checkedTabs.first()->objectName(), QStringLiteral("TeamContent"));

        view->setSelectedTab(SettingsTab::voice);
        // A second call while the window is open returns the same window, keeps the Voice tab and
        // starts no further team check.
        QCOMPARE(openSettingsWindow(f.services(), hooks), first.data());
        QCOMPARE(view->selectedTab(), SettingsTab::voice);
        QCOMPARE(queriesAtCheck.size(), 1);

        // "Done" closes it as the close button does.
        view->doneButton()->click();
        QTRY_VERIFY(first.isNull());
        QPointer<QWidget> second = openSettingsWindow(f.services(), hooks);
        QVERIFY(second);
        QCOMPARE(second->findChild<SettingsView *>()->selectedTab(), SettingsTab::general);
        QTRY_COMPARE(queriesAtCheck.size(), 2);
        second->close();
        QTRY_VERIFY(second.isNull());
        QVERIFY(!settingsWindow());
    }

    // The content keeps its size whatever the tab holds; long lists scroll.
    void contentIsFixedAt560By450()
    {
        // Turning memory management on adds the timeout row, which makes the General tab as tall
        // as it gets here.
        Fixture f([](DefaultsStore &s) { s.setBool(QStringLiteral("memoryManagementEnabled"), true); });
        SettingsView::Hooks hooks;
        // A list of 200 rows cannot fit into 450 pixels, so this tab would push the window larger
        // if its content had a say in the size.
        hooks.presetsTab = [](QWidget *parent) {
            auto *tall = new QListWidget(parent);
            for (int i = 0; i < 200; ++i)
                tall->addItem(QStringLiteral("App %1").arg(i));
            return tall;
        };
        QWidget *window = openSettingsWindow(f.services(), hooks);
        auto *view = window->findChild<SettingsView *>();
        for (const SettingsTab tab : allCases<SettingsTab>()) {
            view->setSelectedTab(tab);
            QApplication::processEvents();
            // The numbers are written out instead of taken from the view's constants, so a changed
            // constant fails here too. Window and view are equal in size: nothing surrounds the
            // content.
            QCOMPARE(window->size(), QSize(560, 450));
            QCOMPARE(view->size(), QSize(560, 450));
            QVERIFY(view->tabContent(tab)->isVisible());
        }
    }

    // Picking a language retranslates the open window and its sheet at once;
    // the window's and tabs' titles, the language names and the keys' names
    // stay as they are.
    void languageSwitchRetranslatesTheOpenWindow()
    {
        Fixture f;
        QWidget *window = openSettingsWindow(f.services(), {});
        auto *view = window->findChild<SettingsView *>();
        view->setSelectedTab(SettingsTab::grammar);
        view->showWhitelistEditor();
        auto *sheet = view->whitelistSheet()->findChild<WhitelistEditorView *>();
        auto *language = child<QComboBox>(view, "AppLanguage");
        const QStringList names = {"English", "Español", "Français", "Deutsch"};
        struct Expected
        {
            int index;
            QString done;
            QString systemDefault;
            QString count;
        };
        // Every case differs from the one before it, so each pick has to change the texts, and the
        // last returns to English. The count of 3 comes from the three words the Fixture stores.
        const QList<Expected> cases = {
            {4, QStringLiteral("Fertig"), QStringLiteral("Systemstandard"), QStringLiteral("3 Wörter")},
            {2, QStringLiteral("Listo"), QStringLiteral("Idioma del sistema"), QStringLiteral("3 palabras")},
            {3, QStringLiteral("Terminé"), QStringLiteral("Langue du système"), QStringLiteral("3 mots")},
            {1, QStringLiteral("Done"), QStringLiteral("System Default"), QStringLiteral("3 words")},
        };
        for (const Expected &c : cases) {
            pick(language, c.index);
            // Only the first text is waited for. Once it has changed, the sheet, the menu and the
            // counts are compared straight away, so they must have been retranslated along with
            // it.
            QTRY_COMPARE(view->doneButton()->text(), c.done);
            QCOMPARE(sheet->doneButton()->text(), c.done);
            QCOMPARE(sheet->countText()->text(), c.count);
            QCOMPARE(language->itemText(0), c.systemDefault);
            for (int i = 0; i < names.size(); ++i)
                QCOMPARE(language->itemText(i + 1), names.at(i));
            QCOMPARE(child<QComboBox>(view, "VoiceHotkey")->itemText(1), QStringLiteral("Fn (Globe) Key"));
            QCOMPARE(window->windowTitle(), QStringLiteral("Settings"));
            QCOMPARE(view->tabBar()->buttons().at(0)->text(), QStringLiteral("General"));
        }
    }

    // The Grammar row counts the words and opens the sheet, once, at its size;
    // the count follows what the sheet changes.
    void protectedWordsRowOpensTheSheet()
    {
        Fixture f;
        SettingsView view(f.services());
        view.show();
        view.setSelectedTab(SettingsTab::grammar);
        auto *row = child<QPushButton>(&view, "ProtectedWords");
        QVERIFY(row->accessibleDescription().contains(QStringLiteral("3 words won't be modified")));
        QTest::mouseClick(row, Qt::LeftButton);
        QWidget *sheet = view.whitelistSheet();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->size(), QSize(360, 480));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // The sheet is window-modal and blocks mouse input to the row, so click() is called
        // directly to ask for a second sheet. One editor must remain.
        row->click();
        QCOMPARE(view.findChildren<WhitelistEditorView *>().size(), 1);
        auto *editor = sheet->findChild<WhitelistEditorView *>();
        QCOMPARE(editor->addField()->text(), QString());
        QTest::keyClicks(editor->addField(), QStringLiteral("Kubernetes"));
        QTest::keyClick(editor->addField(), Qt::Key_Return);
        // The three stored words and the one just added make four, and the row shows it while the
        // sheet is still open.
        QCOMPARE(row->accessibleDescription(), QStringLiteral("4 words won't be modified"));
        editor->doneButton()->click();
        QTRY_VERIFY(!view.whitelistSheet());
        // A new sheet starts with empty fields.
        row->click();
        editor = view.whitelistSheet()->findChild<WhitelistEditorView *>();
        QCOMPARE(editor->searchField()->text(), QString());
        // With an empty search nothing is filtered out, so the new sheet lists all four words.
        QCOMPARE(editor->filteredWords().size(), 4);
    }

    // Every control of every tab and of the sheet carries a name in the
    // accessible tree that the accessibility bus reads.
    void controlsHaveAccessibleNames()
    {
        Fixture f([](DefaultsStore &s) { s.setBool(QStringLiteral("memoryManagementEnabled"), true); });
        QWidget *window = openSettingsWindow(f.services(), {});
        auto *view = window->findChild<SettingsView *>();
        view->showWhitelistEditor();
        auto *editor = view->whitelistSheet()->findChild<WhitelistEditorView *>();
        // A search text makes the button that clears it available, and iOS stays listed for a
        // lower-case o, so its remove button is in the tree for the walk.
        QTest::keyClicks(editor->searchField(), QStringLiteral("o"));
        QTRY_VERIFY(editor->removeButton(QStringLiteral("iOS"))->isVisible());
        // Only nodes with these roles must have a name; layout containers and plain texts are
        // walked through without being checked.
        const QSet<QAccessible::Role> controls = {QAccessible::CheckBox, QAccessible::ComboBox,
            QAccessible::EditableText, QAccessible::PushButton, QAccessible::SpinBox};
        QStringList unnamed;
        QSet<QString> named;
        // Held in a std::function because it calls itself for the children. Children are visited
        // even under a node that is not checked, so controls deep inside containers are reached.
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
            if (!node)
                return;
            // Controls on hidden tabs are invisible in the tree and skipped, which is why each tab
            // is selected before its own walk.
            if (controls.contains(node->role()) && !node->state().invisible) {
                QString name = node->text(QAccessible::Name);
                // A menu's name on Linux is its value; its label comes as a relation.
                if (node->role() == QAccessible::ComboBox) {
                    const auto labels = node->relations(QAccessible::Label);
                    name = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
                }
                // Keeps the class and object name, so a failure says which control has no name.
                if (name.isEmpty())
                    unnamed << QString::fromLatin1(node->object()->metaObject()->className())
                            + QLatin1Char(' ') + node->object()->objectName();
                named << name;
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        for (SettingsTab tab : allCases<SettingsTab>()) {
            view->setSelectedTab(tab);
            walk(QAccessible::queryAccessibleInterface(window));
        }
        // The sheet is a window of its own and is walked from its own root.
        walk(QAccessible::queryAccessibleInterface(view->whitelistSheet()));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u',')));
        // An empty list of unnamed controls would also result from a walk that found nothing.
        // These names show that it reached each tab's controls and the sheet's.
        for (const char *expected : {"Your Name", "Auto-Release Memory", "More minutes", "App Language",
                 "Show in Task Bar", "Reset to Defaults", "Sound Feedback", "Speech-to-Text Sound",
                 "Microphone", "Voice Hotkey", "Protected Words", "Done", "General", "Team", "Add word...",
                 "Search...", "Clear Search", "Remove iOS"})
            QVERIFY2(named.contains(QLatin1String(expected)), expected);
    }

    // Every tab and the sheet in each language, taken once the window is on
    // screen and laid out (kept when TOVELLA_SCREENSHOTS names a folder): each
    // picture is the whole window, shows its tab's content, and no label or
    // button in it is narrower than its text.
    void screenshots()
    {
        Fixture f([](DefaultsStore &s) {
            s.setBool(QStringLiteral("memoryManagementEnabled"), true);
            s.setString(QStringLiteral("userName"), QStringLiteral("Jane Doe"));
        });
        // The Presets tab with one stored preset, as the application shows it.
        XdgFolders xdg;
        xdg.reset();
        XdgWorkspace workspace;
        AppPresetManager presets(f.defaults.get(), &workspace);
        AppPreset preset;
        preset.id = QUuid::createUuid();
        preset.bundleIdentifier = QStringLiteral("org.example.Writer");
        preset.appName = QStringLiteral("Writer");
        preset.action = QStringLiteral("grammar");
        presets.addOrUpdatePreset(preset);
        ManualClock clock;
        ModelService models(nullptr, f.defaults.get(), &clock);
        // The Team tab of a team's owner whose own keys are active, from a
        // loopback backend.
        TestBackendServer server;
        // The replies are in place before the window opens, because opening it starts the team
        // check. The owner role and the validated key decide which rows the Team tab shows further
        // down.
        server.script("GET", "/team",
            {ScriptedResponse::json(200,
                R"({"id":"t","name":"Acme","seats":5,"usedSeats":2,"pendingInvites":0,"role":"owner"})")});
        server.script("GET", "/team/byok/keys",
            {ScriptedResponse::json(200,
                R"({"enabled":true,"providers":{"openai":{"hasKey":true,"validated":true}},"enabledModels":[]})")});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("token"));
        TeamService teams(server.url(QStringLiteral("/team")), &api);
        SettingsView::Hooks hooks;
        hooks.presetsTab = [&](QWidget *parent) { return new PresetsTab(&presets, &models, parent); };
        hooks.teamTab = [&](QWidget *parent) {
            return new TeamTabView(
                f.languages.get(), [](QWidget *) {}, &teams, parent);
        };
        // The hook is given the widget that teamTab made, so the cast finds a TeamTabView.
        hooks.checkTeamStatus = [](QWidget *tab) { qobject_cast<TeamTabView *>(tab)->checkTeamStatus(); };
        QWidget *window = openSettingsWindow(f.services(), hooks);
        auto *view = window->findChild<SettingsView *>();
        auto *team = qobject_cast<TeamTabView *>(view->tabContent(SettingsTab::team));
        // Both answers must have arrived before the first picture; otherwise it could show the tab
        // while still loading, and the check of its rows would come too early.
        QTRY_VERIFY(!team->isLoadingTeamStatus());
        QTRY_VERIFY(team->byokStatus().has_value());

        QList<QImage> tabs;
        // A failed check leaves only this lambda and the picture is then not added, so the test
        // asks currentTestFailed() after calling it.
        const auto picture = [&](QWidget *shown, const QString &name) {
            const QImage image = shot(shown, name);
            // The image counts device pixels: at a ratio of 2, the window of 560 by 450 must give
            // 1120 by 900.
            QCOMPARE(image.size(), shown->size() * shown->devicePixelRatioF());
            const QStringList cut = cutTexts(shown);
            QVERIFY2(cut.isEmpty(), qPrintable(name + QStringLiteral(": ") + cut.join(QStringLiteral(", "))));
            tabs << image;
        };
        for (const AppLanguage language : allCases<AppLanguage>()) {
            // The system choice has no language of its own: its texts would depend on the machine
            // the test runs on.
            if (language == AppLanguage::system)
                continue;
            f.languages->setSelectedLanguage(language);
            const QString code = rawValue(language);
            // Starts afresh for each language. The pictures of the scrolled tab and the sheet join
            // the same list later, after the tabs have been compared with one another.
            tabs.clear();
            for (const SettingsTab tab : allCases<SettingsTab>()) {
                view->setSelectedTab(tab);
                settle(window);
                QVERIFY(view->tabContent(tab)->isVisible());
                if (tab == SettingsTab::general) {
                    // The settled tab shows the timeout with its number.
                    const QLabel *minutes = child<MinuteStepper>(view, "SpeechModelTimeout")->label();
                    QVERIFY(!minutes->visibleRegion().isEmpty());
                    // Nothing is seeded for the timeout, so it shows its default of 2. Only the
                    // start is compared, which leaves the unit free to differ between languages.
                    QVERIFY(minutes->text().startsWith(u'2'));
                }
                picture(window, QStringLiteral("settings-%1-%2").arg(rawValue(tab).toLower(), code));
                if (QTest::currentTestFailed())
                    return;
            }
            // Six different pictures: each tab drew its own content.
            for (int i = 0; i < tabs.size(); ++i)
                for (int j = i + 1; j < tabs.size(); ++j)
                    QVERIFY(tabs.at(i) != tabs.at(j));
            // The owner's Team tab: both of its sections and the badge.
            QStringList teamRows;
            for (const char *row : {"teamManagementRow", "joinTeamRow", "byokRow", "activeBadge"})
                if (child<QWidget>(team, row)->isVisibleTo(team))
                    teamRows << QLatin1String(row);
            // The row for joining is looked up like the others but must be hidden for an owner, so
            // it is missing from this list.
            QCOMPARE(teamRows, (QStringList {"teamManagementRow", "byokRow", "activeBadge"}));

            // The General tab scrolled to its end, where the reset button is.
            view->setSelectedTab(SettingsTab::general);
            auto *general = qobject_cast<QAbstractScrollArea *>(view->tabContent(SettingsTab::general));
            general->verticalScrollBar()->setValue(general->verticalScrollBar()->maximum());
            settle(window);
            QVERIFY(!child<QPushButton>(view, "ResetToDefaults")->visibleRegion().isEmpty());
            picture(window, QStringLiteral("settings-general-end-%1").arg(code));
            QVERIFY(!QTest::currentTestFailed());
            // Back to the top, because the next language's picture of this tab expects the timeout
            // row in sight.
            general->verticalScrollBar()->setValue(0);

            view->showWhitelistEditor();
            QWidget *sheet = view->whitelistSheet();
            settle(sheet);
            auto *editor = sheet->findChild<WhitelistEditorView *>();
            QCOMPARE(editor->shownWords(), (QStringList {"GitHub", "iOS", "JSON"}));
            picture(sheet, QStringLiteral("settings-protectedwords-%1").arg(code));
            QVERIFY(!QTest::currentTestFailed());
            // None of the three words contains this text, so the list empties and the message for
            // no match takes its place.
            editor->searchField()->setText(QStringLiteral("zzz"));
            settle(sheet);
            QVERIFY(editor->emptyText()->isVisible());
            QVERIFY(editor->shownWords().isEmpty());
            picture(sheet, QStringLiteral("settings-protectedwords-nomatch-%1").arg(code));
            QVERIFY(!QTest::currentTestFailed());
            // The sheet must be gone before the next language, so that showWhitelistEditor() makes
            // a new one with an empty search and all three words.
            sheet->close();
            QTRY_VERIFY(!view->whitelistSheet());
        }
        f.languages->setSelectedLanguage(AppLanguage::english);
        // Before the presets, the catalogue and the team client it shows go.
        delete window;
    }
};

// Supplies a main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"

#pragma once

#include "platform/InputMonitor.h"
#include "settings/SettingsView.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMessageBox;
class QSoundEffect;
class QSystemTrayIcon;
class QTimer;
class QWidget;

namespace tovella {

class Accessibility;
class AuthClient;
class ClipboardInsertion;
class Clock;
class ControlTapMachine;
class DeepLinkHandler;
class KeySynthesizer;
class Pasteboard;
class QuickRewrite;
class RunningApplications;
class SelectionMonitor;
class TextInsertion;
class TextOutput;

// The application shell: the tray icon and its popover, the keyboard monitors
// and the roads from a Control tap to the other applications. It calls into
// every other part; nothing calls into it.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    static constexpr int startupDelayMs = 500;
    static constexpr int signInPopoverDelayMs = 300;
    static constexpr int prefetchTokenPauseMs = 100;
    static constexpr int prefetchTokenPauses = 30;
    // How long the start-up step waits for the keyring to give the stored
    // session back before it decides whether anyone is signed in.
    static constexpr int restoreWaitPauseMs = 100;
    static constexpr int restoreWaitPauses = 100;

    // The desktop the shell works on; the application passes the Linux
    // implementations, tests their fakes.
    struct Platform
    {
        InputMonitor *inputMonitor = nullptr;
        KeySynthesizer *keys = nullptr;
        Pasteboard *pasteboard = nullptr;
        Accessibility *accessibility = nullptr;
        RunningApplications *running = nullptr;
        AuthClient *authClient = nullptr;
        Clock *clock = nullptr;
    };

    explicit AppDelegate(Platform platform, QObject *parent = nullptr);
    ~AppDelegate() override;

    void finishLaunching();
    // The keyboard monitors alone (finishLaunching installs them too).
    void installMonitors();
    void tearDown();
    void togglePopover();
    void handleReopen();
    bool isPopoverShown() const;
    // The settings window, as the popover's settings button opens it; the
    // hooks give it the Presets and Team tabs' content and the team check
    // (the Presets tab is there from the start).
    void setSettingsHooks(SettingsView::Hooks hooks);
    QWidget *openSettings();
    // The sign-in state as the subscription sees it: a sign-in brings the
    // popover back shortly after, unless the user signed in from it.
    void handleSignInChange(bool authenticated);

    // Text into the frontmost application.
    void pasteText(const QString &text);
    void insertTranscript(const QString &text);
    bool isFocusedElementEditable() const;
    void showToast(const QString &message, const QString &symbolName, double seconds);

    // A link of Tovella's scheme, as text from another process.
    void handleURLEvent(const QString &text);
    DeepLinkHandler *deepLinks() const { return m_deepLinks.get(); }
    // The release notes of a new version, once the user is signed in.
    void showWhatsNewIfNeeded();

    ControlTapMachine *tapMachine() const { return m_tapMachine.get(); }
    QuickRewrite *quickRewrite() const { return m_quickRewrite.get(); }
    TextOutput *textOutput() const { return m_output.get(); }
    QSystemTrayIcon *statusItem() const { return m_statusItem; }

    // Widens an alert so that the window manager has room for its whole title.
    static void fitAlertToTitle(QMessageBox *alert);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void performStartupStep();
    QCoro::Task<> startSignedInWork();
    QCoro::Task<> prefetchModels();
    void startVoiceRecording();
    void showPopoverWith(const QString &initialText, bool autoReplace);
    void showErrorAlert(const QString &description);
    // Tells the user, once a run, why the keyboard shortcuts cannot work.
    void reportShortcutsUnavailable(const QString &why);
    void showProcessingIndicator();
    void hideProcessingIndicator();
    void checkForUpdates();
    void translateMenu();
    bool hasCurrentUser() const;

    class AgentState;
    class DesktopFocus;

    Platform m_platform;
    QSystemTrayIcon *m_statusItem = nullptr;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_checkForUpdatesAction = nullptr;
    QAction *m_quitAction = nullptr;
    QPointer<QWidget> m_popover;
    QIcon m_originalIcon;
    QTimer *m_spinner = nullptr;
    QSoundEffect *m_notificationSound = nullptr;
    int m_spinnerFrame = 0;
    bool m_wasAuthenticated = false;
    bool m_toldShortcutsUnavailable = false;
    std::unique_ptr<TextInsertion> m_textInsertion;
    std::unique_ptr<TextOutput> m_output;
    std::unique_ptr<SelectionMonitor> m_selectionMonitor;
    std::unique_ptr<ClipboardInsertion> m_insertion;
    std::unique_ptr<AgentState> m_agentState;
    std::unique_ptr<DesktopFocus> m_focus;
    std::unique_ptr<ControlTapMachine> m_tapMachine;
    std::unique_ptr<QuickRewrite> m_quickRewrite;
    std::unique_ptr<DeepLinkHandler> m_deepLinks;
    SettingsView::Hooks m_settingsHooks;
};

} // namespace tovella

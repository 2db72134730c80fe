#include "AppDelegate.h"

#include "account/AccountScreens.h"
#include "agent/AgentOverlayWindowController.h"
#include "agent/AgentService.h"
#include "app/AccessibilityPermissionHelper.h"
#include "app/ClipboardInsertion.h"
#include "app/ControlTapMachine.h"
#include "app/DeepLinks.h"
#include "app/QuickRewrite.h"
#include "app/SelectionMonitor.h"
#include "app/Toast.h"
#include "app/TrayIcon.h"
#include "app/WhatsNewManager.h"
#include "app/WhatsNewWindow.h"
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/TextInsertion.h"
#include "model/TextOutput.h"
#include "model/TokenWait.h"
#include "model/TovellaViewModel.h"
#include "panel/FloatingPanelController.h"
#include "platform/Accessibility.h"
#include "platform/AuthClient.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"
#include "platform/desktop/ScreenGeometry.h"
#include "popover/ContentView.h"
#include "popover/RootView.h"
#include "settings/AppPicker.h"
#include "settings/PresetEditor.h"
#include "settings/PresetsTab.h"
#include "settings/SettingsWindow.h"
#include "teams/TeamTabView.h"
#include "teams/TeamView.h"
#include "ui/Symbols.h"
#include "voice/ParakeetService.h"
#include "voice/VoiceOverlayWindowController.h"
#include "voice/VoiceService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSoundEffect>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace tovella {

namespace {

// The window manager's buttons and margins beside a title.
constexpr int titleBarButtonsWidth = 140;

// The popover: a frameless window under the tray icon that closes when the
// user clicks elsewhere.
class Popover : public QWidget
{
public:
    Popover()
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("Popover"));
        setAccessibleName(QStringLiteral("Tovella"));
        setWindowTitle(QStringLiteral("Tovella"));
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(RootView::popoverSize);
        new QVBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
    }
    void setContent(QWidget *content)
    {
        while (QLayoutItem *item = layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout()->addWidget(content);
    }
};

// Closes Tovella's open popups, innermost first.
void closeOpenPopups()
{
    while (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            popup->hide();
        if (QApplication::activePopupWidget() == popup)
            return;
    }
}

} // namespace

// Whether the agent is in a conversation, for the tap machine.
class AppDelegate::AgentState : public ControlTapMachine::Agent
{
public:
    bool isIdle() const override { return AgentService::shared()->state().isIdle(); }
};

// What the quick rewrite asks of the desktop, from the accessibility services
// and the pointer.
class AppDelegate::DesktopFocus : public QuickRewrite::Desktop
{
public:
    DesktopFocus(TextInsertion *insertion, SelectionMonitor *selection)
        : m_insertion(insertion)
        , m_selection(selection)
    { }
    bool isFocusedElementEditable() const override { return m_insertion->isFocusedElementEditable(); }
    std::optional<QString> captureWindowContext() override { return m_selection->captureWindowContext(); }
    QPointF mouseLocation() const override { return ScreenGeometry::mouseLocation(); }

private:
    TextInsertion *m_insertion;
    SelectionMonitor *m_selection;
};

AppDelegate::AppDelegate(Platform platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{
    if (!m_platform.clock)
        m_platform.clock = Clock::system();
    m_settingsHooks.presetsTab = [](QWidget *parent) { return new PresetsTab(parent); };
    Pasteboard *pasteboard = m_platform.pasteboard;
    m_settingsHooks.teamTab = [pasteboard](QWidget *parent) -> QWidget * {
        return new TeamTabView(
            LanguageManager::shared(),
            [pasteboard](QWidget *owner) { TeamView::present(owner, LanguageManager::shared(), pasteboard); },
            nullptr, parent);
    };
    m_settingsHooks.checkTeamStatus = [](QWidget *teamTab) {
        if (auto *tab = qobject_cast<TeamTabView *>(teamTab))
            tab->checkTeamStatus();
    };
    m_textInsertion = std::make_unique<TextInsertion>(*m_platform.accessibility);
    m_selectionMonitor = std::make_unique<SelectionMonitor>(*m_platform.accessibility);
    // Every road in and out of other applications' text goes through one output.
    m_output = std::make_unique<TextOutput>(m_platform.pasteboard, m_platform.keys, m_platform.clock,
        m_platform.running, m_platform.accessibility);
    connect(m_output.get(), &TextOutput::keystrokeFailed, this, [this] {
        reportShortcutsUnavailable(tr("Tovella cannot type the copy and paste keystrokes on this desktop: it "
                                      "needs an X11 session with the XTest extension."));
    });
    m_insertion = std::make_unique<ClipboardInsertion>(m_output.get(),
        [this](const QString &text) { return m_textInsertion->insertTextViaAccessibility(text); });

    m_agentState = std::make_unique<AgentState>();
    m_tapMachine = std::make_unique<ControlTapMachine>(
        m_platform.clock, ShortcutSettings::shared(), m_agentState.get());
    connect(m_tapMachine.get(), &ControlTapMachine::doubleTapped, this,
        [this] { m_quickRewrite->handleDoubleTap(); });
    connect(m_tapMachine.get(), &ControlTapMachine::tripleTapped, this,
        [this] { m_quickRewrite->handleTripleTap(); });
    connect(m_tapMachine.get(), &ControlTapMachine::voiceRecordingStarted, this,
        &AppDelegate::startVoiceRecording);
    connect(m_tapMachine.get(), &ControlTapMachine::voiceRecordingStopped, this,
        [] { VoiceService::shared()->stopRecording(); });
    connect(m_tapMachine.get(), &ControlTapMachine::voiceActionCycled, this,
        [] { VoiceService::shared()->cycleActionRight(); });
    connect(m_tapMachine.get(), &ControlTapMachine::agentStartRequested, this, [] {
        // An open popup of ours (the popover, a menu) holds the keyboard and
        // the pointer: it closes first, so the agent's field gets the keys.
        closeOpenPopups();
        AgentService::shared()->startConversation();
    });
    connect(m_tapMachine.get(), &ControlTapMachine::agentEndRequested, this,
        [] { AgentService::shared()->endConversation(); });

    m_focus = std::make_unique<DesktopFocus>(m_textInsertion.get(), m_selectionMonitor.get());
    QuickRewrite::Services services {m_output.get(), m_platform.clock, DefaultsStore::shared(),
        ShortcutSettings::shared(), APIService::shared(), AppPresetManager::shared(), m_platform.running,
        m_focus.get(), ModelService::shared()};
    m_quickRewrite = std::make_unique<QuickRewrite>(services);
    QuickRewrite *quick = m_quickRewrite.get();
    connect(quick, &QuickRewrite::panelRequested, this, [](const QString &text, QPointF point) {
        FloatingPanelController::shared()->showPanelDirectly(text, point);
    });
    connect(quick, &QuickRewrite::contextPanelRequested, this, [](const QString &context, QPointF point) {
        FloatingPanelController::shared()->showContextModePanel(context, point);
    });
    connect(quick, &QuickRewrite::processingStarted, this, &AppDelegate::showProcessingIndicator);
    connect(quick, &QuickRewrite::processingEnded, this, &AppDelegate::hideProcessingIndicator);
    connect(quick, &QuickRewrite::startSoundDue, this, [this] {
        if (m_notificationSound)
            m_notificationSound->play();
    });
    connect(quick, &QuickRewrite::notice, this, &AppDelegate::showToast);
    connect(quick, &QuickRewrite::failed, this, &AppDelegate::showErrorAlert);
    connect(quick, &QuickRewrite::signInNeeded, this,
        [this](const QString &text) { showPopoverWith(text, true); });
    connect(quick, &QuickRewrite::rewritten, this, [](const QString &before, const QString &after) {
        auto *model = TovellaViewModel::shared();
        model->setLastBeforeText(before);
        model->setLastAfterText(after);
        model->setOutputText(after);
    });
    m_deepLinks = std::make_unique<DeepLinkHandler>(LanguageManager::shared());
}

AppDelegate::~AppDelegate()
{
    delete m_popover;
}

void AppDelegate::finishLaunching()
{
    // The status item: left click toggles the popover, right click the menu.
    m_statusItem = new QSystemTrayIcon(makeTrayIcon(), this);
    m_statusItem->setToolTip(QStringLiteral("Tovella"));
    m_menu = std::make_unique<QMenu>();
    m_checkForUpdatesAction = m_menu->addAction(QString(), this, &AppDelegate::checkForUpdates);
    m_menu->addSeparator();
    m_quitAction = m_menu->addAction(QString(), qApp, &QCoreApplication::quit);
    m_quitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    translateMenu();
    // The menu is a hidden top-level widget: it hears of a language switch
    // like every other widget, through the application-wide filter below.
    m_statusItem->setContextMenu(m_menu.get());
    connect(
        m_statusItem, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                togglePopover();
        });
    m_statusItem->show();
    m_originalIcon = m_statusItem->icon();
    // Settings that cannot be saved this session are worth one notice.
    if (const QString problem = DefaultsStore::shared()->storageProblem(); !problem.isEmpty())
        m_statusItem->showMessage(QStringLiteral("Tovella"), problem, QSystemTrayIcon::Warning);

    installMonitors();

    // The sound a quick rewrite starts with; without the file there is none.
    if (QFile::exists(QStringLiteral(":/sounds/notification.wav"))) {
        m_notificationSound = new QSoundEffect(this);
        m_notificationSound->setSource(QUrl(QStringLiteral("qrc:/sounds/notification.wav")));
    }

    if (m_platform.accessibility && !m_platform.accessibility->isTrusted())
        AccessibilityPermissionHelper::shared()->showPermissionPrompt();

    VoiceOverlayWindowController::shared();
    // The panel gives the keyboard back to the window that had it.
    AgentOverlayWindowController::shared()->setRunningApplications(m_platform.running);

    NotificationCenter::shared()->observe(
        QStringLiteral("accessibilityPermissionGranted"), this, [] { QApplication::beep(); });

    m_wasAuthenticated = hasCurrentUser();
    auto *auth = AuthService::shared();
    connect(
        auth, &AuthService::isAuthenticatedChanged, this,
        [this, auth] { handleSignInChange(auth->isAuthenticated()); }, Qt::QueuedConnection);
    handleSignInChange(auth->isAuthenticated());

    m_platform.clock->singleShot(startupDelayMs, this, [this] { performStartupStep(); });
}

void AppDelegate::installMonitors()
{
    if (InputMonitor *monitor = m_platform.inputMonitor) {
        connect(
            monitor, &InputMonitor::flagsChanged, m_tapMachine.get(), &ControlTapMachine::handleFlagsChanged);
        connect(monitor, &InputMonitor::buttonDown, m_tapMachine.get(), &ControlTapMachine::handleChordInput);
        connect(monitor, &InputMonitor::keyDown, this, [this](const KeyEvent &event) {
            m_tapMachine->handleChordInput();
            m_tapMachine->handleVoiceSpaceKey(event);
            m_tapMachine->handleAgentHotkey(event);
            m_tapMachine->handleEscapeKey(event);
        });
        if (!monitor->start())
            reportShortcutsUnavailable(
                tr("Tovella cannot watch the Control key on this desktop: it needs an X11 session with the "
                   "XInput 2.1 extension (Wayland sessions do not allow it)."));
    }
    // The local monitor: Control+Space in Tovella's own windows toggles the
    // agent and goes no further.
    qApp->installEventFilter(this);
}

void AppDelegate::translateMenu()
{
    m_checkForUpdatesAction->setText(tr("Check for Updates..."));
    m_quitAction->setText(tr("Quit Tovella"));
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_menu && watched == m_menu.get())
        translateMenu();
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
            quint32 flags = 0;
            const Qt::KeyboardModifiers mods = key->modifiers();
            if (mods & Qt::ControlModifier)
                flags |= ModifierFlag::control;
            if (mods & Qt::ShiftModifier)
                flags |= ModifierFlag::shift;
            if (mods & Qt::AltModifier)
                flags |= ModifierFlag::option;
            if (mods & Qt::MetaModifier)
                flags |= ModifierFlag::command;
            // The global monitor does not see our own windows' keys, so this
            // is the only place they are handled.
            if (m_tapMachine->handleAgentHotkey(KeyEvent {KeyCode::space, flags}))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::handleSignInChange(bool authenticated)
{
    if (authenticated && !m_wasAuthenticated) {
        // Signed in from the open popover, it needs no bringing back; and if
        // it has closed by the time the delay is up, it closed on purpose (its
        // handed-over rewrite pasting into the source window, or the user):
        // opening it again would take the keyboard from where the paste goes.
        const bool shownAtSignIn = isPopoverShown();
        m_platform.clock->singleShot(signInPopoverDelayMs, this, [this, shownAtSignIn] {
            if (!shownAtSignIn && !isPopoverShown())
                togglePopover();
        });
    }
    m_wasAuthenticated = authenticated;
}

bool AppDelegate::hasCurrentUser() const
{
    return m_platform.authClient ? bool(m_platform.authClient->currentUser())
                                 : bool(AuthService::shared()->currentUser());
}

void AppDelegate::performStartupStep()
{
    togglePopover();
    startSignedInWork();
}

QCoro::Task<> AppDelegate::startSignedInWork()
{
    // A keyring may take its time to give the stored session back; deciding
    // before it has would treat a signed-in user as signed out for this run.
    QPointer<AppDelegate> self(this);
    for (int pauses = 0; m_platform.authClient && !m_platform.authClient->isRestored(); ++pauses) {
        if (pauses == restoreWaitPauses)
            break;
        co_await m_platform.clock->sleep(restoreWaitPauseMs);
        if (!self)
            co_return;
    }
    if (!hasCurrentUser())
        co_return;
    prefetchModels();
    showWhatsNewIfNeeded();
}

void AppDelegate::showWhatsNewIfNeeded()
{
    tovella::showWhatsNewIfNeeded(*WhatsNewManager::shared(), LanguageManager::shared());
}

void AppDelegate::handleURLEvent(const QString &text)
{
    m_deepLinks->handleURLEvent(text);
}

QCoro::Task<> AppDelegate::prefetchModels()
{
    QPointer<AppDelegate> self(this);
    const TokenWaitResult wait = co_await waitForIdToken(
        *APIService::shared(), *m_platform.clock, {prefetchTokenPauseMs, prefetchTokenPauses});
    if (!self || !wait.hasToken)
        co_return;
    co_await ModelService::shared()->fetchModels();
    if (ParakeetService::shared()->isModelDownloaded())
        co_await ParakeetService::shared()->loadModel();
}

void AppDelegate::setSettingsHooks(SettingsView::Hooks hooks)
{
    m_settingsHooks = std::move(hooks);
}

QWidget *AppDelegate::openSettings()
{
    // A popup would stay above a window that already existed and is only
    // raised; the settings take the front, as the agent does.
    closeOpenPopups();
    return openSettingsWindow(SettingsView::Services::shared(), m_settingsHooks);
}

bool AppDelegate::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void AppDelegate::togglePopover()
{
    if (isPopoverShown()) {
        m_popover->close();
        return;
    }
    showPopoverWith(QString(), false);
}

void AppDelegate::handleReopen()
{
    togglePopover();
}

void AppDelegate::showPopoverWith(const QString &initialText, bool autoReplace)
{
    if (!m_popover)
        m_popover = new Popover;
    // Handed-over text belongs to the application in front when the road began.
    std::optional<QString> sourceApp;
    if (!initialText.isEmpty() && m_platform.running)
        if (const auto front = m_platform.running->frontmostApplication(); front && !front->id.isEmpty())
            sourceApp = front->id;
    ContentView::Services services = ContentView::Services::shared(m_output.get());
    services.openSettings = [this] { openSettings(); };
    auto *root = new RootView(initialText, autoReplace, false, sourceApp, AccountScreens::shared(),
        LanguageManager::shared(), nullptr, services);
    // Closed before a result is pasted back, so the keys reach the application underneath.
    connect(root, &RootView::closeRequested, m_popover.data(), &QWidget::close);
    static_cast<Popover *>(m_popover.data())->setContent(root);

    // Under the tray icon; where the tray host does not tell, at the top middle
    // of the screen, 10 points below its top.
    QRect anchor = m_statusItem ? m_statusItem->geometry() : QRect();
    QPoint topLeft;
    const QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize size = RootView::popoverSize;
    if (anchor.isValid() && anchor.width() > 0) {
        const bool below = anchor.center().y() < available.center().y();
        topLeft = QPoint(anchor.center().x() - size.width() / 2,
            below ? anchor.bottom() + 1 : anchor.top() - size.height());
    } else {
        topLeft = QPoint(available.center().x() - size.width() / 2, available.top() + 10);
    }
    topLeft.setX(std::clamp(topLeft.x(), available.left(), available.right() - size.width()));
    m_popover->move(topLeft);
    m_popover->show();
    m_popover->activateWindow();
}

void AppDelegate::tearDown()
{
    if (m_platform.inputMonitor)
        m_platform.inputMonitor->stop();
    FloatingPanelController::shared()->hideAll();
    // A quick rewrite's copy may still wait to read the selection: the user's
    // clipboard must not go down with it.
    m_output->restoreClipboard();
}

void AppDelegate::pasteText(const QString &text)
{
    m_quickRewrite->pasteText(text);
}

void AppDelegate::insertTranscript(const QString &text)
{
    m_insertion->insertTranscript(text);
}

bool AppDelegate::isFocusedElementEditable() const
{
    return m_textInsertion->isFocusedElementEditable();
}

void AppDelegate::showToast(const QString &message, const QString &symbolName, double seconds)
{
    Toast::show(message, symbolName, seconds, QCursor::pos(), m_platform.clock);
}

void AppDelegate::startVoiceRecording()
{
    VoiceOverlayWindowController::shared();
    QPointer<AppDelegate> self(this);
    auto *voice = VoiceService::shared();
    voice->onTranscriptReady = [self](const QString &text) {
        if (self)
            self->insertTranscript(text);
    };
    voice->onError = [](const QString &) {};
    voice->captureWindowContext = [self]() -> std::optional<QString> {
        return self ? self->m_selectionMonitor->captureWindowContext() : std::nullopt;
    };
    voice->startRecording();
}

void AppDelegate::showErrorAlert(const QString &description)
{
    QApplication::beep();
    QMessageBox alert(QMessageBox::Warning, tr("Tovella Error"), tr("Tovella Error"), QMessageBox::Ok);
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(description);
    alert.button(QMessageBox::Ok)->setText(tr("OK"));
    fitAlertToTitle(&alert);
    alert.activateWindow();
    alert.exec();
}

void AppDelegate::fitAlertToTitle(QMessageBox *alert)
{
    // A message box sizes itself to its text alone; the title bar, drawn by
    // the window manager in a bolder font and with its buttons beside, then
    // cuts the title short. Room for the title in bold plus the buttons.
    QFont titleFont = alert->font();
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(alert->windowTitle()) + titleBarButtonsWidth;
    if (auto *grid = qobject_cast<QGridLayout *>(alert->layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
}

void AppDelegate::reportShortcutsUnavailable(const QString &why)
{
    if (m_toldShortcutsUnavailable)
        return;
    m_toldShortcutsUnavailable = true;
    // Not modal: Tovella keeps running and its tray icon still works.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tovella"),
        tr("Tovella's keyboard shortcuts cannot work here"), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(
        why + QLatin1Char(' ') + tr("Tovella keeps running; you can still use it from its tray icon."));
    box->setObjectName(QStringLiteral("shortcutsUnavailable"));
    fitAlertToTitle(box);
    box->show();
}

void AppDelegate::showProcessingIndicator()
{
    if (!m_statusItem)
        return;
    m_originalIcon = m_statusItem->icon();
    if (!m_spinner) {
        m_spinner = new QTimer(this);
        m_spinner->setInterval(80);
        connect(m_spinner, &QTimer::timeout, this,
            [this] { m_statusItem->setIcon(trayBusyFrame(++m_spinnerFrame)); });
    }
    m_statusItem->setIcon(trayBusyFrame(m_spinnerFrame));
    m_spinner->start();
}

void AppDelegate::hideProcessingIndicator()
{
    if (!m_statusItem)
        return;
    if (m_spinner)
        m_spinner->stop();
    m_statusItem->setIcon(m_originalIcon.isNull() ? makeTrayIcon() : m_originalIcon);
}

void AppDelegate::checkForUpdates()
{
    QMessageBox::information(
        nullptr, tr("Check for Updates..."), tr("Tovella is updated through your system's package manager."));
}

} // namespace tovella

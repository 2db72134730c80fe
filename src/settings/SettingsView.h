#pragma once

#include "settings/SettingsTab.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tovella {

class AudioDeviceManager;
class LabelBlock;
class LanguageManager;
class MinuteStepper;
class SettingsList;
class SettingsSection;
class SettingsTabBar;
class ShortcutSettings;
class ToggleSwitch;
class WhitelistEditorView;
class WhitelistManager;

// The settings window's content: the tab bar, the selected tab's list and the
// "Done" footer. Every control writes its setting the moment the user changes
// it; nothing is written for a value the user did not touch.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 560;
    static constexpr int contentHeight = 450;

    struct Services
    {
        ShortcutSettings *settings = nullptr;
        LanguageManager *languages = nullptr;
        AudioDeviceManager *audioDevices = nullptr;
        WhitelistManager *whitelist = nullptr;

        static Services shared();
    };

    // The tabs whose content comes from other parts of the application, and
    // the team check that runs each time the window appears.
    struct Hooks
    {
        std::function<QWidget *(QWidget *parent)> presetsTab;
        std::function<QWidget *(QWidget *parent)> teamTab;
        // Given the team tab's content (null while there is none); runs after
        // the microphone list was refreshed.
        std::function<void(QWidget *teamTab)> checkTeamStatus;
    };

    explicit SettingsView(
        Services services = Services::shared(), Hooks hooks = {}, QWidget *parent = nullptr);

    SettingsTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(SettingsTab tab, bool animated = false);
    // The next or previous tab, wrapping around (Control+Tab, Control+Page Down).
    void selectAdjacentTab(int step);
    QWidget *tabContent(SettingsTab tab) const;
    SettingsTabBar *tabBar() const { return m_tabBar; }
    QPushButton *doneButton() const { return m_done; }

    // Sound on, memory management on, a timeout of two minutes and the task
    // bar entry shown, in that order; nothing else changes.
    void resetToDefaults();

    // Opens the protected-words sheet over the window.
    void showWhitelistEditor();
    QWidget *whitelistSheet() const { return m_whitelistSheet; }

Q_SIGNALS:
    void doneClicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    SettingsList *generalTab();
    SettingsList *soundTab();
    SettingsList *voiceTab();
    SettingsList *grammarTab();
    QWidget *toggleRow(LabelBlock **block, ToggleSwitch **toggle, const QString &objectName,
        std::function<void(bool)> write);
    void refreshSettings();
    void refreshMicrophones();
    void refreshLanguage();
    void refreshWordCount();
    void retranslate();

    Services m_s;
    Hooks m_hooks;
    bool m_appeared = false;
    SettingsTab m_selectedTab = SettingsTab::general;
    SettingsTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QWidget *m_teamContent = nullptr;
    QPushButton *m_done;
    QPointer<QWidget> m_whitelistSheet;

    // General
    LabelBlock *m_nameBlock = nullptr;
    QLineEdit *m_name = nullptr;
    SettingsSection *m_memorySection = nullptr;
    LabelBlock *m_memoryBlock = nullptr;
    ToggleSwitch *m_memory = nullptr;
    QWidget *m_timeoutRow = nullptr;
    LabelBlock *m_timeoutBlock = nullptr;
    QLabel *m_idleAfter = nullptr;
    MinuteStepper *m_timeout = nullptr;
    SettingsSection *m_languageSection = nullptr;
    LabelBlock *m_languageTitle = nullptr;
    QComboBox *m_language = nullptr;
    SettingsSection *m_dockSection = nullptr;
    LabelBlock *m_dockBlock = nullptr;
    ToggleSwitch *m_dock = nullptr;
    QPushButton *m_reset = nullptr;
    // Sound
    LabelBlock *m_soundBlock = nullptr;
    ToggleSwitch *m_sound = nullptr;
    LabelBlock *m_voiceSoundBlock = nullptr;
    ToggleSwitch *m_voiceSound = nullptr;
    // Voice
    LabelBlock *m_microphoneBlock = nullptr;
    QComboBox *m_microphone = nullptr;
    LabelBlock *m_hotkeyBlock = nullptr;
    QComboBox *m_hotkey = nullptr;
    // Grammar
    QPushButton *m_protectedWords = nullptr;
    LabelBlock *m_protectedBlock = nullptr;
};

} // namespace tovella

/*
 * Builds the settings window's pages and keeps their controls in step with the services behind
 * them. A user's change goes from a control's signal straight to a service; the services' change
 * signals lead to the refresh methods, which copy the stored values back into the controls. Texts
 * are set apart from construction, in retranslate, so that they can be replaced when the language
 * changes. The constructor must build every page before the first refresh, because the refresh
 * methods use the controls without checking for null.
 */
#include "SettingsView.h"

#include "model/AudioDeviceManager.h"
#include "model/LanguageManager.h"
#include "model/ShortcutSettings.h"
#include "model/WhitelistManager.h"
#include "settings/MinuteStepper.h"
#include "settings/SettingsList.h"
#include "settings/SettingsTabBar.h"
#include "settings/WhitelistEditorView.h"
#include "ui/Divider.h"
#include "ui/ScreenStyle.h"
#include "ui/Sheet.h"
#include "ui/Symbols.h"
#include "ui/ToggleSwitch.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tovella {

using ScreenStyle::TextStyle;

namespace {
// The common width of the right-hand controls: fixed for the name field and the language menu, a
// lower limit for the two voice menus.
constexpr int menuWidth = 160;

QComboBox *menu(const QString &objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}
} // namespace

// The values are matched to the fields of Services by position, so their order must follow the
// struct. The view keeps plain pointers and never deletes them, so the services have to outlive
// it.
SettingsView::Services SettingsView::Services::shared()
{
    return {ShortcutSettings::shared(), LanguageManager::shared(), AudioDeviceManager::shared(),
        WhitelistManager::shared()};
}

SettingsView::SettingsView(Services services, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_s(services)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("SettingsView"));
    setFixedSize(contentWidth, contentHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabBar = new SettingsTabBar(this);
    column->addWidget(m_tabBar);
    column->addWidget(divider(this, Divider::sunken));

    m_pages = new QStackedWidget(this);
    // Pages are found by the position of their tab among the enum's cases, so they must be added
    // in that same order.
    m_pages->addWidget(generalTab());
    m_pages->addWidget(soundTab());
    m_pages->addWidget(voiceTab());
    m_pages->addWidget(grammarTab());
    // Until the application hands over their content, these two tabs show an
    // empty list.
    m_pages->addWidget(m_hooks.presetsTab ? m_hooks.presetsTab(m_pages) : new SettingsList(m_pages));
    // Remembered apart from the page itself: without team content the stack gets an empty list,
    // while checkTeamStatus is still given null.
    m_teamContent = m_hooks.teamTab ? m_hooks.teamTab(m_pages) : nullptr;
    m_pages->addWidget(m_teamContent ? m_teamContent : new SettingsList(m_pages));
    column->addWidget(m_pages, 1);
    column->addWidget(divider(this, Divider::sunken));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 14, 20, 14);
    footer->addStretch();
    m_done = ScreenStyle::prominentButton(this);
    m_done->setObjectName(QStringLiteral("Done"));
    footer->addWidget(m_done);
    column->addLayout(footer);
    connect(m_done, &QPushButton::clicked, this, &SettingsView::doneClicked);

    connect(
        m_tabBar, &SettingsTabBar::tabClicked, this, [this](SettingsTab tab) { setSelectedTab(tab, true); });
    // The tab buttons take no keyboard focus; these reach the tabs instead.
    const auto shortcut = [this](const QKeySequence &keys, int step) {
        auto *s = new QShortcut(keys, this);
        // The keys work while the focus is on this view or on one of its children, such as the
        // name field.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, step] { selectAdjacentTab(step); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    // Qt reports Shift+Tab as Backtab, with or without the Shift modifier, so both forms are
    // registered for going back.
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Backtab), -1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);

    connect(m_s.settings, &ShortcutSettings::changed, this, &SettingsView::refreshSettings);
    connect(m_s.audioDevices, &AudioDeviceManager::availableDevicesChanged, this,
        &SettingsView::refreshMicrophones);
    connect(m_s.languages, &LanguageManager::languageChanged, this, &SettingsView::refreshLanguage);
    connect(m_s.whitelist, &WhitelistManager::whitelistWordsChanged, this, &SettingsView::refreshWordCount);

    // The microphone menu is still empty when refreshSettings looks up the stored device, so that
    // lookup selects nothing; refreshMicrophones then fills the menu and selects again.
    retranslate();
    refreshSettings();
    refreshMicrophones();
    refreshLanguage();
    setSelectedTab(SettingsTab::general);
}

// The one place where the remembered tab, the bar and the visible page change together. The bar
// does not send tabClicked for this call, so answering a click by coming here cannot loop.
void SettingsView::setSelectedTab(SettingsTab tab, bool animated)
{
    m_selectedTab = tab;
    m_tabBar->setSelectedTab(tab, animated);
    m_pages->setCurrentIndex(int(allCases<SettingsTab>().indexOf(tab)));
}

void SettingsView::selectAdjacentTab(int step)
{
    const QList<SettingsTab> tabs = allCases<SettingsTab>();
    const int count = int(tabs.size());
    const int index = int(tabs.indexOf(m_selectedTab));
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With six tabs, going back from index 0 gives -1, then 5, the last tab; going
    // forward from 5 gives 6, then 0.
    setSelectedTab(tabs.at(((index + step) % count + count) % count), true);
}

// For a tab without content of its own this is the empty list that stands in for it, not null.
QWidget *SettingsView::tabContent(SettingsTab tab) const
{
    return m_pages->widget(int(allCases<SettingsTab>().indexOf(tab)));
}

// Builds a switch row and hands its label block and switch back through the two pointers, so that
// retranslate and refreshSettings can reach them later. write gets the new state on each click;
// the connection ends with the view.
QWidget *SettingsView::toggleRow(
    LabelBlock **block, ToggleSwitch **toggle, const QString &objectName, std::function<void(bool)> write)
{
    auto *row = new QWidget(this);
    *block = new LabelBlock(4, row);
    *toggle = new ToggleSwitch(row);
    (*toggle)->setObjectName(objectName);
    // clicked comes from the user only; showing a stored value sends nothing.
    connect(*toggle, &ToggleSwitch::clicked, this, std::move(write));
    return settingsRow(row, *block, {*toggle});
}

// Builds the controls without their translated texts or stored values, which retranslate and the
// refresh methods fill in. The order of the addSection calls is the order on the page.
SettingsList *SettingsView::generalTab()
{
    auto *list = new SettingsList(this);
    list->setObjectName(QStringLiteral("GeneralTab"));

    auto *nameRow = new QWidget(this);
    m_nameBlock = new LabelBlock(4, nameRow);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("UserName"));
    m_name->setFixedWidth(menuWidth);
    // Stored as typed: neither trimmed nor checked.
    connect(m_name, &QLineEdit::textEdited, m_s.settings, &ShortcutSettings::setUserName);
    // The buddy link gives the field its label on the accessibility bus.
    m_nameBlock->title()->setBuddy(m_name);
    list->addSection()->addRow(settingsRow(nameRow, m_nameBlock, {m_name}));

    m_memorySection = list->addSection();
    m_memorySection->addRow(toggleRow(&m_memoryBlock, &m_memory, QStringLiteral("AutoReleaseMemory"),
        [this](bool on) { m_s.settings->setMemoryManagementEnabled(on); }));
    auto *timeoutRow = new QWidget(this);
    m_timeoutBlock = new LabelBlock(2, timeoutRow);
    m_idleAfter = ScreenStyle::label(TextStyle::body, this, true);
    m_idleAfter->setWordWrap(false);
    m_timeout = new MinuteStepper(this);
    m_timeout->setObjectName(QStringLiteral("SpeechModelTimeout"));
    connect(m_timeout, &MinuteStepper::stepped, m_s.settings, &ShortcutSettings::setSpeechModelTimeout);
    // The holder is kept, not the row itself, because hiding the holder also removes the dividing
    // line when memory management is off.
    m_timeoutRow = m_memorySection->addRow(settingsRow(timeoutRow, m_timeoutBlock, {m_idleAfter, m_timeout}));

    m_languageSection = list->addSection();
    auto *languageRow = new QWidget(this);
    m_languageTitle = new LabelBlock(4, languageRow);
    m_language = menu(QStringLiteral("AppLanguage"), this);
    m_language->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_language->setFixedWidth(menuWidth);
    // Each item shows a readable name and carries the raw value as its data. Lookups go by the
    // data, so a translated name cannot break them.
    for (const AppLanguage language : allCases<AppLanguage>())
        m_language->addItem(displayName(language), rawValue(language));
    // activated is sent for the user's choice only, so refreshLanguage can select an item without
    // writing it back. Data that matches no language is ignored.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        if (const auto language = fromRawValue<AppLanguage>(m_language->itemData(index).toString()))
            m_s.languages->setSelectedLanguage(*language);
    });
    m_languageTitle->title()->setBuddy(m_language);
    m_languageSection->addRow(settingsRow(languageRow, m_languageTitle, {m_language}));

    m_dockSection = list->addSection();
    m_dockSection->addRow(toggleRow(&m_dockBlock, &m_dock, QStringLiteral("ShowInTaskBar"),
        [this](bool on) { m_s.settings->setShowDockIcon(on); }));

    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("ResetToDefaults"));
    // In a dialog an auto-default button can be pressed by Return; turned off, Return in the name
    // field cannot reset the settings.
    m_reset->setAutoDefault(false);
    // The palette is copied and changed in one role, so the button's other colours stay as they
    // were.
    QPalette secondary = m_reset->palette();
    secondary.setColor(QPalette::ButtonText, ScreenStyle::secondaryColor());
    m_reset->setPalette(secondary);
    connect(m_reset, &QPushButton::clicked, this, &SettingsView::resetToDefaults);
    // With no label block the row holds just the button, at the right.
    list->addSection()->addRow(settingsRow(new QWidget(this), nullptr, {m_reset}));
    return list;
}

SettingsList *SettingsView::soundTab()
{
    auto *list = new SettingsList(this);
    list->setObjectName(QStringLiteral("SoundTab"));
    list->addSection()->addRow(toggleRow(&m_soundBlock, &m_sound, QStringLiteral("SoundFeedback"),
        [this](bool on) { m_s.settings->setSoundEnabled(on); }));
    list->addSection()->addRow(toggleRow(&m_voiceSoundBlock, &m_voiceSound,
        QStringLiteral("SpeechToTextSound"), [this](bool on) { m_s.settings->setVoiceSoundEnabled(on); }));
    return list;
}

SettingsList *SettingsView::voiceTab()
{
    auto *list = new SettingsList(this);
    list->setObjectName(QStringLiteral("VoiceTab"));

    auto *microphoneRow = new QWidget(this);
    m_microphoneBlock = new LabelBlock(4, microphoneRow);
    m_microphone = menu(QStringLiteral("Microphone"), this);
    m_microphone->setMinimumWidth(menuWidth);
    // The menu grows with the device names, but only from 160 to 240, so a long name cannot crowd
    // out the labels.
    m_microphone->setMaximumWidth(240);
    // activated comes from the user only: an unknown stored id stays as it is
    // until the user picks a device.
    connect(m_microphone, &QComboBox::activated, this, [this](int index) {
        m_s.settings->setSelectedMicrophoneId(m_microphone->itemData(index).toString());
    });
    // Menus are named on the accessibility bus by the label they belong to.
    m_microphoneBlock->title()->setBuddy(m_microphone);
    list->addSection()->addRow(settingsRow(microphoneRow, m_microphoneBlock, {m_microphone}));

    auto *hotkeyRow = new QWidget(this);
    m_hotkeyBlock = new LabelBlock(4, hotkeyRow);
    m_hotkey = menu(QStringLiteral("VoiceHotkey"), this);
    m_hotkey->setMinimumWidth(menuWidth);
    // The keys' names are the same in every language.
    m_hotkey->addItem(QStringLiteral("Hold Control"), rawValue(VoiceHotkey::controlHold));
    // The raw value is stored as a string, the form in which refreshSettings looks the hotkey up.
    m_hotkey->addItem(QStringLiteral("Fn (Globe) Key"), rawValue(VoiceHotkey::fnKey));
    connect(m_hotkey, &QComboBox::activated, this, [this](int index) {
        if (const auto key = fromRawValue<VoiceHotkey>(m_hotkey->itemData(index).toString()))
            m_s.settings->setVoiceHotkey(*key);
    });
    m_hotkeyBlock->title()->setBuddy(m_hotkey);
    list->addSection()->addRow(settingsRow(hotkeyRow, m_hotkeyBlock, {m_hotkey}));
    return list;
}

// The whole row is one flat button with a layout inside it, so a click anywhere on it opens the
// editor and the keyboard can reach it as a single control.
SettingsList *SettingsView::grammarTab()
{
    auto *list = new SettingsList(this);
    list->setObjectName(QStringLiteral("GrammarTab"));
    m_protectedWords = new QPushButton(this);
    m_protectedWords->setObjectName(QStringLiteral("ProtectedWords"));
    m_protectedWords->setFlat(true);
    m_protectedWords->setAutoDefault(false);
    m_protectedWords->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(m_protectedWords);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSizeConstraint(QLayout::SetMinimumSize); // a button's own size hint knows no layout
    m_protectedBlock = new LabelBlock(2, m_protectedWords);
    // Child labels lie on top of the button; letting the mouse through them means a click on the
    // text still presses it.
    m_protectedBlock->title()->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_protectedBlock->subtitle()->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addLayout(m_protectedBlock, 1);
    auto *chevron = new QLabel(m_protectedWords);
    // The pixel ratio is passed along so that the arrow can be drawn sharply on a high-density
    // screen.
    chevron->setPixmap(symbolPixmap(
        QStringLiteral("chevron.right"), 12, ScreenStyle::secondaryColor(), devicePixelRatioF()));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(chevron);
    connect(m_protectedWords, &QPushButton::clicked, this, &SettingsView::showWhitelistEditor);
    list->addSection()->addRow(m_protectedWords);
    return list;
}

// Only the stored settings are written here. The controls follow through refreshSettings when
// ShortcutSettings sends changed.
void SettingsView::resetToDefaults()
{
    m_s.settings->setSoundEnabled(true);
    m_s.settings->setMemoryManagementEnabled(true);
    m_s.settings->setSpeechModelTimeout(2);
    m_s.settings->setShowDockIcon(true);
}

void SettingsView::showWhitelistEditor()
{
    // The guarded pointer becomes null by itself when the sheet is destroyed. Until then a second
    // request brings the existing sheet forward instead of stacking another editor on it.
    if (m_whitelistSheet) {
        m_whitelistSheet->raise();
        m_whitelistSheet->activateWindow();
        return;
    }
    auto *editor = new WhitelistEditorView(m_s.whitelist);
    QDialog *sheet = makeSheet(this, editor);
    new LanguageEnvironmentModifier(m_s.languages, sheet, [sheet](const std::optional<QLocale> &locale) {
        sheet->setLocale(locale.value_or(QLocale::system()));
    });
    // open returns at once, unlike exec, so the lines below run while the sheet is already up.
    sheet->open();
    sheet->setObjectName(QStringLiteral("WhitelistSheet"));
    // The editor knows nothing of the dialog around it; its own signal closes the sheet.
    connect(editor, &WhitelistEditorView::doneClicked, sheet, &QDialog::accept);
    m_whitelistSheet = sheet;
}

// Copies every stored setting into its control, whichever one changed. Setting the text, a switch
// or a menu index from code does not send the signals that write settings, so this cannot feed
// back into itself.
void SettingsView::refreshSettings()
{
    const ShortcutSettings *s = m_s.settings;
    // Only a real difference is shown, so the caret stays where the user types.
    if (m_name->text() != s->userName())
        m_name->setText(s->userName());
    m_memory->setChecked(s->memoryManagementEnabled());
    m_timeoutRow->setVisible(s->memoryManagementEnabled());
    m_timeout->setValue(s->speechModelTimeout());
    m_dock->setChecked(s->showDockIcon());
    m_sound->setChecked(s->soundEnabled());
    m_voiceSound->setChecked(s->voiceSoundEnabled());
    // findData gives -1 for a value that is not in the menu, and index -1 shows no selection
    // rather than a wrong one.
    m_hotkey->setCurrentIndex(m_hotkey->findData(rawValue(s->voiceHotkey())));
    m_microphone->setCurrentIndex(m_microphone->findData(s->selectedMicrophoneId()));
}

// Rebuilds the menu from scratch, which also drops the selection, so it is looked up again by id.
// If the chosen microphone is unplugged the menu goes blank; when a device with that id returns,
// it is selected again.
void SettingsView::refreshMicrophones()
{
    m_microphone->clear();
    for (const AudioInputDevice &device : m_s.audioDevices->availableDevices())
        m_microphone->addItem(device.name, device.id);
    // A stored id that no device has selects nothing; it is kept as it is.
    m_microphone->setCurrentIndex(m_microphone->findData(m_s.settings->selectedMicrophoneId()));
}

void SettingsView::refreshLanguage()
{
    // Only the first entry is renamed, so AppLanguage::system has to stay the first case; the
    // others keep the names they got when the menu was filled.
    m_language->setItemText(0, displayName(AppLanguage::system));
    m_language->setCurrentIndex(m_language->findData(rawValue(m_s.languages->selectedLanguage())));
}

void SettingsView::refreshWordCount()
{
    const int count = int(m_s.whitelist->whitelistWords().size());
    // The count is passed to tr, which puts it in place of %n and lets a translation choose the
    // plural form: 3 words read "3 words won't be modified" when no translation is loaded.
    m_protectedBlock->setTexts(tr("Protected Words"), tr("%n words won't be modified", nullptr, count));
    m_protectedWords->setAccessibleName(tr("Protected Words"));
    // Read back from the label, so it must come after setTexts; screen readers then get the same
    // sentence as the eye.
    m_protectedWords->setAccessibleDescription(m_protectedBlock->subtitle()->text());
}

// Sets every translatable text, first from the constructor and then on each language change. A new
// control with a translated text needs its line here, or it stays in the old language.
void SettingsView::retranslate()
{
    m_done->setText(tr("Done"));
    m_nameBlock->setTexts(tr("Your Name"), tr("Auto-replace [Your Name] in AI outputs"));
    m_name->setPlaceholderText(tr("Enter your name"));
    m_name->setAccessibleName(tr("Your Name"));
    m_memorySection->setHeader(tr("Memory Management"));
    m_memoryBlock->setTexts(tr("Auto-Release Memory"), tr("Unload idle models to free memory"));
    m_memory->setAccessibleName(tr("Auto-Release Memory"));
    m_timeoutBlock->setTexts(tr("Speech-to-Text Model"), tr("~3-5 sec to restart"));
    m_idleAfter->setText(tr("idle after"));
    m_timeout->setAccessibleName(tr("Speech-to-Text Model"));
    m_languageSection->setHeader(tr("Language"));
    // The empty subtitle hides the second line of this row.
    m_languageTitle->setTexts(tr("App Language"), QString());
    m_language->setAccessibleName(tr("App Language"));
    // Linux has no dock: the switch shows or hides Tovella in the task bar
    // and the window switcher.
    m_dockSection->setHeader(tr("Task Bar"));
    m_dockBlock->setTexts(tr("Show in Task Bar"), tr("Show Tovella in the task bar and window switcher"));
    m_dock->setAccessibleName(tr("Show in Task Bar"));
    m_reset->setText(tr("Reset to Defaults"));
    m_soundBlock->setTexts(tr("Sound Feedback"), tr("Play a sound when rewriting starts"));
    m_sound->setAccessibleName(tr("Sound Feedback"));
    m_voiceSoundBlock->setTexts(tr("Speech-to-Text Sound"), tr("Play a sound when voice recording starts"));
    m_voiceSound->setAccessibleName(tr("Speech-to-Text Sound"));
    m_microphoneBlock->setTexts(tr("Microphone"), tr("Select audio input for voice-to-text"));
    m_microphone->setAccessibleName(tr("Microphone"));
    m_hotkeyBlock->setTexts(tr("Voice Hotkey"), tr("Key to start speech-to-text"));
    m_hotkey->setAccessibleName(tr("Voice Hotkey"));
    // These two texts depend on data as well as on the language, so their own methods build them
    // again.
    refreshWordCount();
    refreshLanguage();
}

void SettingsView::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. The base class still gets
    // every event, this one included.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times, for instance when its window is restored; the work below
    // is done on the first show only.
    if (m_appeared)
        return;
    m_appeared = true;
    // The device list is fresh before the team check goes out; the check
    // starts once this returns.
    m_s.audioDevices->refreshDevices();
    // A zero timer runs on the next pass of the event loop, so the window is not held up by the
    // check. Tying it to this view cancels the call if the view is destroyed first.
    if (m_hooks.checkTeamStatus)
        QTimer::singleShot(0, this, [this] { m_hooks.checkTeamStatus(m_teamContent); });
}

} // namespace tovella

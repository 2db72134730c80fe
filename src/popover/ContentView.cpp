/*
 * Shows the rewrite popover's choices and carries an automatic rewrite from its start to the
 * paste. User choices go into PopoverChoicesModel or ShortcutSettings, and their change signals
 * come back through rebuildMenus() and refresh(), so the widgets hold copies of state kept
 * elsewhere. Showing the view may start a rewrite. Its end is noticed through the view model's
 * loading flag, which leads to applyResult() and closeRequested(). The language browser is a
 * second page of the same stack, made on demand and destroyed on closing.
 */
#include "ContentView.h"

#include "model/AppPresetManager.h"
#include "model/ModelService.h"
#include "model/PopoverChoicesModel.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "model/TovellaViewModel.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "popover/LanguageBrowserView.h"
#include "popover/LanguageInfo.h"
#include "ui/ModelMenu.h"
#include "ui/ScreenStyle.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tovella {

using namespace ScreenStyle;

namespace {

// Stands in for the fixed model's catalogue name while the catalogue has no entry for it, so that
// the label is not blank.
QString fastModelFallbackName()
{
    return QStringLiteral("GPT-5 nano");
}

} // namespace

// The values are matched to the struct's fields by position, so their order must follow the
// declaration. No openSettings callback is given here; without one openSettingsWindow() does
// nothing.
ContentView::Services ContentView::Services::shared(TextOutput *output)
{
    return {TovellaViewModel::shared(), ModelService::shared(), AppPresetManager::shared(),
        ShortcutSettings::shared(), DefaultsStore::shared(), output, Clock::system()};
}

// The order matters: the choices are seeded first, then the widgets are built, then the signals
// connected, and retranslate() last fills in texts, menus and state. A signal handled before the
// build would reach widgets that do not exist yet.
ContentView::ContentView(QString initialText, bool autoReplace, bool autoAppend,
    std::optional<QString> sourceAppBundleId, Services services, QWidget *parent)
    : QWidget(parent)
    , m_s(services)
    , m_inputText(std::move(initialText))
    , m_autoReplace(autoReplace)
    , m_autoAppend(autoAppend)
    , m_sourceAppBundleId(std::move(sourceAppBundleId))
    , m_choices(m_s.viewModel->choices())
{
    if (!m_s.clock)
        m_s.clock = Clock::system();
    m_choices->seed(m_s.defaults, *m_s.presets, m_sourceAppBundleId);
    // Taken from the view model rather than assumed false: a view made while a rewrite is running
    // must see its end as a change from true to false.
    m_lastLoading = m_s.viewModel->isLoading();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);
    m_main = new QWidget(m_pages);
    m_pages->addWidget(m_main);

    auto *column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 8, 0, 6);
    column->setSpacing(6);
    buildHeader(column);
    buildPresetRow(column);
    buildOptionsCard(column);
    buildHowToCard(column);
    buildNotes(column);
    column->addStretch();
    buildFooter(column);

    followServices();
    setFocusPolicy(Qt::NoFocus);
    retranslate();
}

// The screen follows the view model, the catalogue, the presets and the voice
// settings as they change.
void ContentView::followServices()
{
    // Signals that can alter a menu's entries or its check mark go through rebuild; the others
    // change only what refresh() draws. With this view as the context object, the connections end
    // when it is destroyed.
    TovellaViewModel *vm = m_s.viewModel;
    connect(vm, &TovellaViewModel::userEmailChanged, this, &ContentView::refresh);
    connect(vm, &TovellaViewModel::teamNameChanged, this, &ContentView::refresh);
    connect(vm, &TovellaViewModel::errorMessageChanged, this, &ContentView::refresh);
    // The signal brings only the new value, so the previous one is kept here. It is updated before
    // the handler runs, which may close the popover.
    connect(vm, &TovellaViewModel::isLoadingChanged, this, [this](bool value) {
        const bool old = m_lastLoading;
        m_lastLoading = value;
        handleLoadingChange(old, value);
    });
    const auto rebuild = [this] {
        rebuildMenus();
        refresh();
    };
    connect(m_choices, &PopoverChoicesModel::changed, this, rebuild);
    connect(m_s.models, &ModelService::modelsChanged, this, rebuild);
    connect(m_s.models, &ModelService::byokEnabledChanged, this, &ContentView::refresh);
    connect(m_s.presets, &AppPresetManager::presetsChanged, this, &ContentView::refresh);
    connect(m_s.presets, &AppPresetManager::overridePresetsChanged, this, &ContentView::refresh);
    connect(m_s.settings, &ShortcutSettings::changed, this, rebuild);
}

namespace {

// Fills a menu with one checkable entry for each value of E and ticks the current one. The old
// entries are cleared first, so repeated calls do not pile up duplicates. The setter and value are
// captured by copy because they outlive this call.
template<typename E, typename NameFn, typename Setter>
void fillMenu(QMenu *menu, E current, NameFn name, Setter set)
{
    menu->clear();
    for (E value : allCases<E>()) {
        QAction *item = menu->addAction(name(value));
        item->setCheckable(true);
        item->setChecked(value == current);
        QObject::connect(item, &QAction::triggered, menu, [set, value] { set(value); });
    }
}

} // namespace

// Rebuilds the entries with their check marks and translated names, but not the text on the
// buttons: refresh() has to follow, as it does in both callers.
void ContentView::rebuildMenus()
{
    const PopoverChoices &chosen = m_choices->choices();
    fillMenu<TovellaAction>(
        m_actionMenu->menu(), chosen.action, [](TovellaAction a) { return displayName(a); },
        [this](TovellaAction a) { setSelectedAction(a); });
    fillMenu<WritingTone>(
        m_toneMenu->menu(), chosen.tone, [](WritingTone t) { return displayName(t); },
        [this](WritingTone t) { setSelectedTone(t); });
    fillMenu<TargetLanguage>(
        m_languageMenu->menu(), chosen.language, [](TargetLanguage l) { return displayName(l); },
        [this](TargetLanguage l) { setSelectedLanguage(l); });
    fillMenu<VoiceInputLanguage>(
        m_voiceInMenu->menu(), m_s.settings->voiceInputLanguage(),
        [](VoiceInputLanguage l) { return displayName(l); },
        [this](VoiceInputLanguage l) {
            // The setting is stored before the browser opens, so leaving the browser without a
            // pick still keeps "other" as the language.
            m_s.settings->setVoiceInputLanguage(l);
            if (l == VoiceInputLanguage::other)
                showLanguageBrowser();
        });
    fillMenu<VoiceOutputLanguage>(
        m_voiceOutMenu->menu(), m_s.settings->voiceOutputLanguage(),
        [](VoiceOutputLanguage l) { return displayName(l); },
        [this](VoiceOutputLanguage l) { m_s.settings->setVoiceOutputLanguage(l); });

    ModelMenu::fill(m_modelMenu->menu(), m_s.models->models(), chosen.model, ModelMenu::DefaultEntry::none,
        [this](const QString &id) { setSelectedModelId(id); });
}

PopoverChoices ContentView::choices() const
{
    return m_choices->choices();
}

// This and the three setters below touch no widget. The screen catches up when the choices model
// emits changed, which runs rebuildMenus() and refresh().
void ContentView::setSelectedAction(TovellaAction action)
{
    m_choices->setAction(action);
}

void ContentView::setSelectedModelId(const QString &model)
{
    m_choices->setModel(model);
}

void ContentView::setSelectedTone(WritingTone tone)
{
    m_choices->setTone(tone);
}

void ContentView::setSelectedLanguage(TargetLanguage language)
{
    m_choices->setLanguage(language);
}

bool ContentView::showsPresetRow() const
{
    return !m_s.presets->presets().isEmpty();
}

bool ContentView::showsToneRow() const
{
    return m_choices->showsToneRow();
}

bool ContentView::showsLanguageRow() const
{
    return m_choices->showsLanguageRow();
}

bool ContentView::showsFixedModel() const
{
    return m_choices->showsFixedModel();
}

// An action with a fixed model shows that model whatever the user has selected. Otherwise the
// selected id is looked up in the catalogue, and an id it does not list gives the "Select Model"
// prompt.
QString ContentView::modelLabel() const
{
    if (showsFixedModel()) {
        const auto fixed = m_s.models->modelWithId(RewritePolicy::fastModel());
        return fixed ? fixed->displayName : fastModelFallbackName();
    }
    const auto entry = m_s.models->modelWithId(choices().model);
    if (!entry)
        return tr("Select Model");
    return entry->displayName;
}

// A custom language is shown by its own name only when "other" is selected and a code is stored. A
// code that LanguageInfo does not know gives "Other"; with no code at all, the enum's display name
// is used.
QString ContentView::voiceInputLabel() const
{
    const VoiceInputLanguage language = m_s.settings->voiceInputLanguage();
    const std::optional<QString> custom = m_s.settings->customLanguageCode();
    if (language == VoiceInputLanguage::other && custom) {
        const LanguageInfo *info = LanguageInfo::withCode(*custom);
        return info ? info->name : QStringLiteral("Other");
    }
    return displayName(language);
}

// Without an email the text is empty even if a team is known, and refresh() then hides the label.
QString ContentView::headerAccountText() const
{
    const std::optional<QString> email = m_s.viewModel->userEmail();
    if (!email)
        return {};
    const std::optional<QString> team = m_s.viewModel->teamName();
    return team ? *email + QStringLiteral(" - ") + *team : *email;
}

QMenu *ContentView::modelMenu() const
{
    return m_modelMenu->menu();
}

QMenu *ContentView::voiceInputMenu() const
{
    return m_voiceInMenu->menu();
}

// Draws the whole screen from current state, so it may be called at any time after the build and
// as often as needed. It leaves the menu entries alone.
void ContentView::refresh()
{
    m_account->setText(headerAccountText());
    m_account->setVisible(!m_account->text().isEmpty());

    m_presetRow->setVisible(showsPresetRow());
    const bool override = m_s.presets->overridePresets();
    {
        // Setting the switch from code would emit the same signals as a click; blocking them keeps
        // a redraw from being taken for a user's change.
        const QSignalBlocker block(m_presetSwitch);
        m_presetSwitch->setChecked(override);
    }
    m_presetIcon->setText(override ? QStringLiteral("▣") : QStringLiteral("▢"));
    QPalette iconPalette = m_presetIcon->palette();
    iconPalette.setColor(QPalette::WindowText, override ? accentColor() : secondaryColor());
    m_presetIcon->setPalette(iconPalette);

    m_actionMenu->setText(displayName(choices().action));
    m_toneRow->setVisible(showsToneRow());
    m_toneMenu->setText(displayName(choices().tone));
    m_languageRow->setVisible(showsLanguageRow());
    m_languageMenu->setText(displayName(choices().language));

    const bool fixed = showsFixedModel();
    m_fixedModel->setVisible(fixed);
    m_modelMenu->setVisible(!fixed);
    // The entry is that of the selected model, which is not the one in use when the action fixes
    // its model. The deprecation mark is therefore hidden in that case, and also when the
    // catalogue lacks the id.
    const auto entry = m_s.models->modelWithId(choices().model);
    m_deprecated->setVisible(!fixed && entry && entry->isDeprecated);
    if (entry && entry->isDeprecated)
        m_deprecated->setToolTip(
            plainToolTip(entry->deprecationMessage.value_or(tr("This model is deprecated"))));
    if (fixed) {
        m_fixedModel->setText(modelLabel());
        m_fixedModel->setAccessibleName(modelLabel());
    } else {
        // A missing entry counts as not premium, so the "Select Model" prompt gets no sparkle.
        const bool premium = entry && entry->tier == QStringLiteral("premium");
        m_modelMenu->setText(
            (premium ? QStringLiteral("✨ ") : QString()) + ModelMenu::entryText(modelLabel()));
    }

    m_voiceInMenu->setText(voiceInputLabel());
    m_voiceOutMenu->setText(displayName(m_s.settings->voiceOutputLanguage()));
    showError(m_error, m_s.viewModel->errorMessage());

    // A menu button is read by its row's title and its current value.
    m_actionMenu->setAccessibleName(m_actionTitle->text());
    m_toneMenu->setAccessibleName(m_toneTitle->text());
    m_languageMenu->setAccessibleName(m_languageTitle->text());
    m_modelMenu->setAccessibleName(m_modelTitle->text());
    m_voiceInMenu->setAccessibleName(m_voiceInTitle->text());
    m_voiceOutMenu->setAccessibleName(m_voiceOutTitle->text());
    // Must stay after the setText() calls above, since it copies each button's current text.
    for (QPushButton *b :
        {m_actionMenu, m_toneMenu, m_languageMenu, m_modelMenu, m_voiceInMenu, m_voiceOutMenu})
        b->setAccessibleDescription(b->text());
}

// Serves both the first fill, from the constructor, and later language changes. The titles have to
// be set before refresh(), which copies them into the menu buttons' accessible names.
void ContentView::retranslate()
{
    m_presetText->setText(tr("Override app presets"));
    m_presetSwitch->setAccessibleName(tr("Override app presets"));
    m_actionTitle->setText(tr("Action"));
    m_toneTitle->setText(tr("Tone"));
    m_languageTitle->setText(tr("Language"));
    m_modelTitle->setText(tr("Model"));
    m_voiceInTitle->setText(tr("Voice Input"));
    m_voiceOutTitle->setText(tr("Voice Output"));
    m_fixedModel->setToolTip(tr("This action uses GPT-5 nano for fast processing"));
    m_fixedModel->setAccessibleDescription(m_fixedModel->toolTip());
    m_howToTitle->setText(tr("How to use Tovella"));
    m_howToSubtitle->setText(tr("Select any text in any app, then use shortcuts below:"));
    // Builds rich text for one shortcut: a bold title, a grey note if there is one, then each line
    // in grey after a break. The parts are escaped because translations are plain text, and a "<"
    // or "&" in one would otherwise be read as markup.
    const auto shortcut = [](const QString &title, const QString &note, const QStringList &lines) {
        QString html = QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>");
        if (!note.isEmpty())
            html += QStringLiteral(" <span style='color:gray'>") + note.toHtmlEscaped()
                + QStringLiteral("</span>");
        for (const QString &line : lines)
            html += QStringLiteral("<br><span style='color:gray'>") + line.toHtmlEscaped()
                + QStringLiteral("</span>");
        return html;
    };
    m_shortcutTexts[0]->setText(shortcut(tr("Double-tap Control"), {},
        {tr("→ Quick rewrite (replaces text if input field available)"),
            tr("→ Opens rewrite panel if no input field available")}));
    m_shortcutTexts[1]->setText(shortcut(tr("Triple-tap Control"), {}, {tr("→ Open rewrite panel")}));
    m_shortcutTexts[2]->setText(shortcut(tr("Double-tap Control"), tr("(no text selected)"),
        {tr("→ Context Mode: smart replies for emails")}));
    m_shortcutTexts[3]->setText(shortcut(tr("Hold Control"), tr("(0.5s)"),
        {tr("→ Voice-to-text: speak and release to transcribe"),
            tr("→ Press Space to switch actions before release")}));
    m_privacy->setText(tr("Your text is never stored outside your computer"));
    // Menu entries and button texts hold translated names too, so both are made anew after the
    // fixed texts.
    rebuildMenus();
    refresh();
}

void ContentView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Runs on each show, not just the first. The automatic rewrite is held to once by its own flag,
// while the user's details and the catalogue are loaded again. The task from startUp() is dropped
// on purpose: a QCoro task starts at once and runs on without its handle.
void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    handleAppear();
    startUp();
}

// While the language browser is open, Escape closes only that page. Otherwise the key goes to the
// base class, which leaves it for the parent, so the window around this view can still act on it.
void ContentView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_browserPage && m_pages->currentWidget() == m_browserPage) {
        closeLanguageBrowser();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Creates the page if there is none and brings it to the front with an empty search. The browser
// reads and writes the custom language code through two callbacks that capture the settings
// object, not this view.
void ContentView::showLanguageBrowser()
{
    if (!m_browser) {
        ShortcutSettings *settings = m_s.settings;
        m_browser = new LanguageBrowserView([settings] { return settings->customLanguageCode(); },
            [settings](const std::optional<QString> &code) { settings->setCustomLanguageCode(code); },
            m_pages);
        connect(m_browser, &LanguageBrowserView::dismissed, this, &ContentView::closeLanguageBrowser);
        // Shown like a sheet: centred over the main screen.
        m_browserPage = new QWidget(m_pages);
        auto *centre = new QGridLayout(m_browserPage);
        // Makes the page the browser's owner, so that deleting the page in closeLanguageBrowser()
        // deletes the browser as well.
        m_browser->setParent(m_browserPage);
        centre->addWidget(m_browser, 0, 0, Qt::AlignCenter);
        m_pages->addWidget(m_browserPage);
    }
    m_browser->setSearchText(QString());
    m_pages->setCurrentWidget(m_browserPage);
    m_browser->setFocus(Qt::OtherFocusReason);
}

void ContentView::closeLanguageBrowser()
{
    // The main page is made current before the other is removed, so the stack never has to pick a
    // successor itself.
    m_pages->setCurrentWidget(m_main);
    if (m_browserPage) {
        m_pages->removeWidget(m_browserPage);
        // Deletion waits for the event loop because this can run inside the browser's own
        // dismissed signal. Both pointers are cleared at once, so a browser opened before the
        // deletion happens gets a new page.
        m_browserPage->deleteLater();
        m_browserPage = nullptr;
        m_browser = nullptr;
    }
    // Focus returns to the button whose menu led to the browser, so keyboard users carry on where
    // they left off.
    m_voiceInMenu->setFocus(Qt::OtherFocusReason);
}

// Behaviour

void ContentView::openSettingsWindow()
{
    if (m_s.openSettings)
        m_s.openSettings();
}

void ContentView::handleAppear()
{
    // Needs text, one of the automatic modes and no earlier start. The flag is set before the call
    // because the coroutine runs at once up to its first suspension.
    if (!m_inputText.isEmpty() && (m_autoReplace || m_autoAppend) && !m_hasStartedAutoRewrite) {
        m_hasStartedAutoRewrite = true;
        startRewrite();
    }
    // An empty view takes up the view model's last source text. Coming after the check above, this
    // does not start a rewrite during the same show.
    if (m_inputText.isEmpty() && !m_s.viewModel->lastBeforeText().isEmpty())
        m_inputText = m_s.viewModel->lastBeforeText();
}

QCoro::Task<> ContentView::startUp()
{
    // The view may be destroyed while the loads are pending. The guard is tested after both
    // awaits, before the choices model is touched.
    QPointer<ContentView> self(this);
    PopoverChoicesModel *choices = m_choices;
    // Both loads are started before either is awaited, so they overlap and the wait is about that
    // of the slower one, not their sum.
    QCoro::Task<> user = m_s.viewModel->loadUserInfo();
    QCoro::Task<> catalogue = m_s.models->fetchModels();
    co_await std::move(user);
    co_await std::move(catalogue);
    if (!self)
        co_return;
    choices->keepModelOffered();
}

// Choices, request and view model are read before the await, and no member is used after it, so
// the view may go away meanwhile. The result is not taken here: it arrives through
// isLoadingChanged.
QCoro::Task<> ContentView::startRewrite()
{
    const PopoverChoices chosen = m_choices->choices();
    const PopoverRequest request = m_choices->request();
    TovellaViewModel *vm = m_s.viewModel;
    co_await vm->rewrite(
        m_inputText, chosen.action, request.model, request.tone, request.language, request.fallbacks);
}

// Acts only on the step from true to false: (false, true) is a start and is ignored, (true, false)
// is an end and goes on. With an error or an empty output nothing is pasted and the popover stays
// open, leaving the message readable. If both modes are set, replace wins.
void ContentView::handleLoadingChange(bool oldValue, bool newValue)
{
    if (!(oldValue && !newValue))
        return;
    if (!m_autoReplace && !m_autoAppend)
        return;
    if (m_s.viewModel->outputText().isEmpty() || m_s.viewModel->errorMessage())
        return;
    applyResult(m_autoReplace ? Keystrokes::replace : Keystrokes::append);
}

void ContentView::applyResult(Keystrokes keystrokes)
{
    // The keys follow after the popover has closed, from the output's
    // lifetime, not this view's, which may be gone with the popover.
    const TextOutput::PasteKeys keys = keystrokes == Keystrokes::replace
        ? TextOutput::PasteKeys {TextOutput::Placement::replace, 50, 0, 0}
        : TextOutput::PasteKeys {TextOutput::Placement::append, 50, 30, 30};
    // The text is handed over before the close request, whose receiver may destroy this view;
    // nothing here may use a member after that signal. Without an output nothing is pasted, but
    // the popover is still asked to close.
    if (m_s.output)
        m_s.output->pasteText(m_s.viewModel->outputText(), pasteDelayMs, keys);
    Q_EMIT closeRequested();
}

} // namespace tovella

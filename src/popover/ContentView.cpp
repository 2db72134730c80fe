#include "ContentView.h"

#include "model/AppPresetManager.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "model/TovellaViewModel.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "popover/LanguageBrowserView.h"
#include "popover/LanguageInfo.h"
#include "popover/PopoverButtons.h"
#include "popover/SettingsView.h"
#include "ui/ScreenStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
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

TextOutput *g_output = nullptr;

QString actionName(TovellaAction action)
{
    switch (action) {
    case TovellaAction::rewrite:
        return QStringLiteral("Rewrite");
    case TovellaAction::grammar:
        return QStringLiteral("Grammar Check");
    case TovellaAction::concise:
        return QStringLiteral("Make Concise");
    case TovellaAction::expand:
        return QStringLiteral("Expand");
    case TovellaAction::summarize:
        return QStringLiteral("Summarize");
    case TovellaAction::translate:
        return QStringLiteral("Translate");
    case TovellaAction::prompt:
        return QStringLiteral("Prompt");
    }
    return {};
}

QString fastModelFallbackName()
{
    return QStringLiteral("GPT-5 nano");
}

QFrame *card(QWidget *parent, double opacity, int radius)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    QColor background = QApplication::palette().color(QPalette::Button);
    background.setAlphaF(opacity);
    frame->setStyleSheet(QStringLiteral("#card { background: %1; border-radius: %2px; }")
                             .arg(background.name(QColor::HexArgb))
                             .arg(radius));
    return frame;
}

QFrame *rowDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(128,128,128,60); margin-left: 44px;"));
    return line;
}

QLabel *symbol(const QString &glyph, QWidget *parent)
{
    QLabel *l = label(TextStyle::body, parent, true);
    l->setFont(systemFont(13));
    l->setText(glyph);
    l->setFixedWidth(20);
    return l;
}

} // namespace

ContentView::Services ContentView::Services::shared()
{
    return {TovellaViewModel::shared(), ModelService::shared(), AppPresetManager::shared(),
        ShortcutSettings::shared(), DefaultsStore::shared(), g_output, Clock::system()};
}

void ContentView::Services::setDesktop(TextOutput *output)
{
    g_output = output;
}

ContentView::ContentView(QString initialText, bool autoReplace, bool autoAppend,
    std::optional<QString> sourceAppBundleId, Services services, QWidget *parent)
    : QWidget(parent)
    , m_s(services)
    , m_inputText(std::move(initialText))
    , m_autoReplace(autoReplace)
    , m_autoAppend(autoAppend)
    , m_sourceAppBundleId(std::move(sourceAppBundleId))
{
    if (!m_s.clock)
        m_s.clock = Clock::system();
    m_choices = PopoverChoices::initial(*m_s.defaults, *m_s.presets, m_sourceAppBundleId);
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
    constexpr int side = 16;

    // Header
    auto *header = new QHBoxLayout;
    header->setContentsMargins(side, 0, side, 0);
    m_appTitle = label(TextStyle::headline, m_main);
    m_appTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_appTitle->setText(QStringLiteral("Tovella"));
    header->addWidget(m_appTitle);
    header->addStretch();
    m_account = label(TextStyle::caption, m_main, true);
    m_account->setWordWrap(false);
    m_account->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(m_account);
    column->addLayout(header);

    // Preset switch
    m_presetRow = card(m_main, 0.5, 6);
    auto *presetRow = new QHBoxLayout(m_presetRow);
    presetRow->setContentsMargins(12, 6, 12, 6);
    presetRow->setSpacing(8);
    m_presetIcon = symbol(QStringLiteral("▣"), m_presetRow);
    presetRow->addWidget(m_presetIcon);
    m_presetText = label(TextStyle::body, m_presetRow, true);
    m_presetText->setFont(systemFont(12));
    m_presetText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    presetRow->addWidget(m_presetText, 1);
    m_presetSwitch = new QCheckBox(m_presetRow);
    connect(
        m_presetSwitch, &QCheckBox::toggled, this, [this](bool on) { m_s.presets->setOverridePresets(on); });
    presetRow->addWidget(m_presetSwitch);
    auto *presetWrap = new QHBoxLayout;
    presetWrap->setContentsMargins(side, 0, side, 0);
    presetWrap->addWidget(m_presetRow);
    column->addLayout(presetWrap);

    // Options card
    auto *options = card(m_main, 0.5, 8);
    auto *rows = new QVBoxLayout(options);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_actionMenu = choiceButton(QStringLiteral("actionMenu"));
    rows->addWidget(optionRow(QStringLiteral("✦"), &m_actionTitle, m_actionMenu));
    rows->addWidget(rowDivider(options));
    m_toneMenu = choiceButton(QStringLiteral("toneMenu"));
    m_toneRow = new QWidget(options);
    auto *toneRow = new QVBoxLayout(m_toneRow);
    toneRow->setContentsMargins(0, 0, 0, 0);
    toneRow->setSpacing(0);
    toneRow->addWidget(optionRow(QStringLiteral("☺"), &m_toneTitle, m_toneMenu));
    toneRow->addWidget(rowDivider(m_toneRow));
    rows->addWidget(m_toneRow);
    m_languageMenu = choiceButton(QStringLiteral("languageMenu"));
    m_languageRow = new QWidget(options);
    auto *languageRow = new QVBoxLayout(m_languageRow);
    languageRow->setContentsMargins(0, 0, 0, 0);
    languageRow->setSpacing(0);
    languageRow->addWidget(optionRow(QStringLiteral("🌐"), &m_languageTitle, m_languageMenu));
    languageRow->addWidget(rowDivider(m_languageRow));
    rows->addWidget(m_languageRow);

    auto *modelControl = new QWidget(options);
    auto *modelControls = new QHBoxLayout(modelControl);
    modelControls->setContentsMargins(0, 0, 0, 0);
    modelControls->setSpacing(6);
    m_deprecated = label(TextStyle::body, modelControl);
    m_deprecated->setText(QStringLiteral("⚠"));
    m_deprecated->setFont(systemFont(12));
    QPalette orange = m_deprecated->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 149, 0));
    m_deprecated->setPalette(orange);
    modelControls->addWidget(m_deprecated);
    m_modelMenu = choiceButton(QStringLiteral("modelMenu"));
    modelControls->addWidget(m_modelMenu);
    m_fixedModel = label(TextStyle::body, modelControl, true);
    m_fixedModel->setFont(systemFont(13));
    m_fixedModel->setFixedWidth(175);
    m_fixedModel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_fixedModel->setFocusPolicy(Qt::TabFocus); // reachable, so its explanation can be read
    m_fixedModel->setStyleSheet(
        QStringLiteral("background: rgba(128,128,128,40); border-radius: 6px; padding: 5px 10px;"));
    modelControls->addWidget(m_fixedModel);
    rows->addWidget(optionRow(QStringLiteral("▤"), &m_modelTitle, modelControl));
    rows->addWidget(rowDivider(options));

    m_voiceInMenu = choiceButton(QStringLiteral("voiceInputMenu"));
    rows->addWidget(optionRow(QStringLiteral("♪"), &m_voiceInTitle, m_voiceInMenu));
    rows->addWidget(rowDivider(options));
    m_voiceOutMenu = choiceButton(QStringLiteral("voiceOutputMenu"));
    rows->addWidget(optionRow(QStringLiteral("✎"), &m_voiceOutTitle, m_voiceOutMenu));
    auto *optionsWrap = new QHBoxLayout;
    optionsWrap->setContentsMargins(side, 0, side, 0);
    optionsWrap->addWidget(options);
    column->addLayout(optionsWrap);

    // How-to card
    auto *howTo = card(m_main, 0.3, 8);
    auto *howToColumn = new QVBoxLayout(howTo);
    howToColumn->setContentsMargins(12, 6, 12, 6);
    howToColumn->setSpacing(3);
    auto *howToHeader = new QHBoxLayout;
    auto *keyboard = label(TextStyle::body, howTo);
    keyboard->setText(QStringLiteral("⌨"));
    keyboard->setFont(systemFont(24));
    QPalette accent = keyboard->palette();
    accent.setColor(QPalette::WindowText, accentColor());
    keyboard->setPalette(accent);
    howToHeader->addWidget(keyboard);
    auto *howToTexts = new QVBoxLayout;
    howToTexts->setSpacing(2);
    m_howToTitle = label(TextStyle::headline, howTo);
    m_howToTitle->setAlignment(Qt::AlignLeft);
    m_howToSubtitle = label(TextStyle::caption, howTo, true);
    m_howToSubtitle->setAlignment(Qt::AlignLeft);
    howToTexts->addWidget(m_howToTitle);
    howToTexts->addWidget(m_howToSubtitle);
    howToHeader->addLayout(howToTexts, 1);
    howToColumn->addLayout(howToHeader);
    const QString keys[]
        = {QStringLiteral("⌃⌃"), QStringLiteral("⌃⌃⌃"), QStringLiteral("⌃⌃"), QStringLiteral("⌃")};
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *badge = label(TextStyle::body, howTo);
        QFont mono = systemFont(12, QFont::Bold);
        mono.setStyleHint(QFont::Monospace);
        badge->setFont(mono);
        badge->setText(keys[i]);
        badge->setFixedWidth(44);
        badge->setStyleSheet(
            QStringLiteral("background: rgba(128,128,128,50); border-radius: 6px; padding: 2px 4px;"));
        row->addWidget(badge, 0, Qt::AlignTop);
        auto *text = label(TextStyle::caption, howTo);
        text->setTextFormat(Qt::RichText); // our own fixed texts, for the title's weight
        text->setAlignment(Qt::AlignLeft);
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        row->addWidget(text, 1);
        m_shortcutTexts.append(text);
        howToColumn->addLayout(row);
    }
    auto *howToWrap = new QHBoxLayout;
    howToWrap->setContentsMargins(side, 0, side, 0);
    howToWrap->addWidget(howTo);
    column->addLayout(howToWrap);

    m_privacy = label(TextStyle::caption2, m_main, true);
    m_privacy->setAlignment(Qt::AlignLeft);
    m_privacy->setContentsMargins(side, 0, side, 0);
    column->addWidget(m_privacy);
    m_error = errorLabel(m_main);
    m_error->setAlignment(Qt::AlignLeft);
    m_error->setContentsMargins(side, 0, side, 0);
    column->addWidget(m_error);
    column->addStretch();

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(side, 0, side, 0);
    footer->addWidget(new SettingsButton([] { openSettingsWindow(); }, m_main));
    footer->addStretch();
    QPointer<TovellaViewModel> model(m_s.viewModel);
    footer->addWidget(new SignOutButton(
        [model] {
            if (model)
                model->signOut();
        },
        m_main));
    column->addLayout(footer);

    TovellaViewModel *vm = m_s.viewModel;
    connect(vm, &TovellaViewModel::userEmailChanged, this, &ContentView::refresh);
    connect(vm, &TovellaViewModel::teamNameChanged, this, &ContentView::refresh);
    connect(vm, &TovellaViewModel::errorMessageChanged, this, &ContentView::refresh);
    connect(vm, &TovellaViewModel::isLoadingChanged, this, [this](bool value) {
        const bool old = m_lastLoading;
        m_lastLoading = value;
        handleLoadingChange(old, value);
    });
    connect(m_s.models, &ModelService::modelsChanged, this, [this] {
        rebuildMenus();
        refresh();
    });
    connect(m_s.models, &ModelService::byokEnabledChanged, this, &ContentView::refresh);
    connect(m_s.presets, &AppPresetManager::presetsChanged, this, &ContentView::refresh);
    connect(m_s.presets, &AppPresetManager::overridePresetsChanged, this, &ContentView::refresh);
    connect(m_s.settings, &ShortcutSettings::changed, this, [this] {
        rebuildMenus();
        refresh();
    });

    setFocusPolicy(Qt::NoFocus);
    retranslate();
}

QPushButton *ContentView::choiceButton(const QString &objectName)
{
    auto *button = new QPushButton(m_main);
    button->setObjectName(objectName);
    button->setFixedWidth(175);
    button->setFont(systemFont(13));
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    QColor background = QApplication::palette().color(QPalette::Base);
    button->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 5px 10px; border-radius: 6px; "
                       "border: 1px solid rgba(128,128,128,50); background: %1; }"
                       "QPushButton:focus { border: 1px solid palette(highlight); }"
                       "QPushButton::menu-indicator { subcontrol-position: right center; "
                       "right: 6px; }")
            .arg(background.name()));
    button->setMenu(new QMenu(button));
    return button;
}

QWidget *ContentView::optionRow(const QString &glyph, QLabel **title, QWidget *control)
{
    auto *row = new QWidget(m_main);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 3, 12, 3);
    layout->addWidget(symbol(glyph, row));
    *title = label(TextStyle::body, row);
    (*title)->setFont(systemFont(13));
    (*title)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    (*title)->setWordWrap(false);
    layout->addWidget(*title);
    layout->addStretch();
    layout->addWidget(control);
    return row;
}

namespace {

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

void ContentView::rebuildMenus()
{
    fillMenu<TovellaAction>(m_actionMenu->menu(), m_choices.action, actionName,
        [this](TovellaAction a) { setSelectedAction(a); });
    fillMenu<WritingTone>(
        m_toneMenu->menu(), m_choices.tone, [](WritingTone t) { return displayName(t); },
        [this](WritingTone t) { setSelectedTone(t); });
    fillMenu<TargetLanguage>(
        m_languageMenu->menu(), m_choices.language, [](TargetLanguage l) { return displayName(l); },
        [this](TargetLanguage l) { setSelectedLanguage(l); });
    fillMenu<VoiceInputLanguage>(
        m_voiceInMenu->menu(), m_s.settings->voiceInputLanguage(),
        [](VoiceInputLanguage l) { return displayName(l); },
        [this](VoiceInputLanguage l) {
            m_s.settings->setVoiceInputLanguage(l);
            if (l == VoiceInputLanguage::other)
                showLanguageBrowser();
        });
    fillMenu<VoiceOutputLanguage>(
        m_voiceOutMenu->menu(), m_s.settings->voiceOutputLanguage(),
        [](VoiceOutputLanguage l) { return displayName(l); },
        [this](VoiceOutputLanguage l) { m_s.settings->setVoiceOutputLanguage(l); });

    // Models by tier: fast (none or "standard"), advanced ("premium"); others in neither.
    QMenu *models = m_modelMenu->menu();
    models->clear();
    QList<RemoteModel> fast, advanced;
    for (const RemoteModel &m : m_s.models->models()) {
        if (!m.tier || *m.tier == QLatin1String("standard"))
            fast.append(m);
        else if (*m.tier == QLatin1String("premium"))
            advanced.append(m);
    }
    const auto addSection = [&](const QString &title, const QList<RemoteModel> &group) {
        if (group.isEmpty())
            return;
        models->addSection(title);
        for (const RemoteModel &m : group) {
            QAction *item
                = models->addAction(m.displayName + (m.isDeprecated ? QStringLiteral(" ⚠️") : QString()));
            item->setCheckable(true);
            item->setChecked(m.id == m_choices.model);
            const QString id = m.id;
            connect(item, &QAction::triggered, this, [this, id] { setSelectedModelId(id); });
        }
    };
    addSection(QStringLiteral("⚡ Fast Models"), fast);
    addSection(QStringLiteral("🧠 Advanced Models"), advanced);
}

void ContentView::setSelectedAction(TovellaAction action)
{
    const bool changed = action != m_choices.action;
    m_choices.action = action;
    if (changed)
        m_s.defaults->setString(QString::fromLatin1(SavedChoices::actionKey), rawValue(action));
    rebuildMenus();
    refresh();
}

void ContentView::setSelectedModelId(const QString &model)
{
    const bool changed = model != m_choices.model;
    m_choices.model = model;
    if (changed)
        m_s.defaults->setString(QString::fromLatin1(SavedChoices::modelKey), model);
    rebuildMenus();
    refresh();
}

void ContentView::setSelectedTone(WritingTone tone)
{
    const bool changed = tone != m_choices.tone;
    m_choices.tone = tone;
    if (changed)
        m_s.defaults->setString(QString::fromLatin1(SavedChoices::toneKey), rawValue(tone));
    rebuildMenus();
    refresh();
}

void ContentView::setSelectedLanguage(TargetLanguage language)
{
    const bool changed = language != m_choices.language;
    m_choices.language = language;
    if (changed)
        m_s.defaults->setString(QString::fromLatin1(SavedChoices::languageKey), rawValue(language));
    rebuildMenus();
    refresh();
}

bool ContentView::showsPresetRow() const
{
    return !m_s.presets->presets().isEmpty();
}

bool ContentView::showsToneRow() const
{
    switch (m_choices.action) {
    case TovellaAction::rewrite:
    case TovellaAction::concise:
    case TovellaAction::expand:
    case TovellaAction::summarize:
        return true;
    default:
        return false;
    }
}

bool ContentView::showsLanguageRow() const
{
    return m_choices.action == TovellaAction::translate;
}

bool ContentView::showsFixedModel() const
{
    return RewritePolicy::usesFastModel(
        m_choices.action, RewritePolicy::FastModelRule::unlessTeamKeys, m_s.models->byokEnabled());
}

QString ContentView::modelLabel() const
{
    if (showsFixedModel()) {
        const auto fixed = m_s.models->modelWithId(RewritePolicy::fastModel());
        return fixed ? fixed->displayName : fastModelFallbackName();
    }
    const auto entry = m_s.models->modelWithId(m_choices.model);
    if (!entry)
        return tr("Select Model");
    return entry->displayName;
}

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

void ContentView::refresh()
{
    m_account->setText(headerAccountText());
    m_account->setVisible(!m_account->text().isEmpty());

    m_presetRow->setVisible(showsPresetRow());
    const bool override = m_s.presets->overridePresets();
    {
        const QSignalBlocker block(m_presetSwitch);
        m_presetSwitch->setChecked(override);
    }
    m_presetIcon->setText(override ? QStringLiteral("▣") : QStringLiteral("▢"));
    QPalette iconPalette = m_presetIcon->palette();
    iconPalette.setColor(QPalette::WindowText, override ? accentColor() : secondaryColor());
    m_presetIcon->setPalette(iconPalette);

    m_actionMenu->setText(actionName(m_choices.action));
    m_toneRow->setVisible(showsToneRow());
    m_toneMenu->setText(displayName(m_choices.tone));
    m_languageRow->setVisible(showsLanguageRow());
    m_languageMenu->setText(displayName(m_choices.language));

    const bool fixed = showsFixedModel();
    m_fixedModel->setVisible(fixed);
    m_modelMenu->setVisible(!fixed);
    const auto entry = m_s.models->modelWithId(m_choices.model);
    m_deprecated->setVisible(!fixed && entry && entry->isDeprecated);
    if (entry && entry->isDeprecated)
        m_deprecated->setToolTip(
            plainToolTip(entry->deprecationMessage.value_or(tr("This model is deprecated"))));
    if (fixed) {
        m_fixedModel->setText(modelLabel());
        m_fixedModel->setAccessibleName(modelLabel());
    } else {
        const bool premium = entry && entry->tier == QStringLiteral("premium");
        m_modelMenu->setText((premium ? QStringLiteral("✨ ") : QString()) + modelLabel());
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
    for (QPushButton *b :
        {m_actionMenu, m_toneMenu, m_languageMenu, m_modelMenu, m_voiceInMenu, m_voiceOutMenu})
        b->setAccessibleDescription(b->text());
}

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
    rebuildMenus();
    refresh();
}

void ContentView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    handleAppear();
    startUp();
}

void ContentView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_browserPage && m_pages->currentWidget() == m_browserPage) {
        closeLanguageBrowser();
        return;
    }
    QWidget::keyPressEvent(event);
}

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
    m_pages->setCurrentWidget(m_main);
    if (m_browserPage) {
        m_pages->removeWidget(m_browserPage);
        m_browserPage->deleteLater();
        m_browserPage = nullptr;
        m_browser = nullptr;
    }
    m_voiceInMenu->setFocus(Qt::OtherFocusReason);
}

// Behaviour

void ContentView::handleAppear()
{
    if (!m_inputText.isEmpty() && (m_autoReplace || m_autoAppend) && !m_hasStartedAutoRewrite) {
        m_hasStartedAutoRewrite = true;
        startRewrite();
    }
    if (m_inputText.isEmpty() && !m_s.viewModel->lastBeforeText().isEmpty())
        m_inputText = m_s.viewModel->lastBeforeText();
}

QCoro::Task<> ContentView::startUp()
{
    QPointer<ContentView> self(this);
    TovellaViewModel *vm = m_s.viewModel;
    ModelService *models = m_s.models;
    QCoro::Task<> user = vm->loadUserInfo();
    QCoro::Task<> catalogue = models->fetchModels();
    co_await std::move(user);
    co_await std::move(catalogue);
    if (!self)
        co_return;
    // A remembered model the catalogue no longer offers is replaced, and remembered.
    const QString valid = models->validModelId(m_choices.model);
    if (valid != m_choices.model)
        setSelectedModelId(valid);
}

QCoro::Task<> ContentView::startRewrite()
{
    const PopoverRequest request = PopoverRequest::forChoices(m_choices, m_s.models->byokEnabled());
    TovellaViewModel *vm = m_s.viewModel;
    co_await vm->rewrite(
        m_inputText, m_choices.action, request.model, request.tone, request.language, request.fallbacks);
}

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
    if (m_s.output)
        m_s.output->pasteText(m_s.viewModel->outputText(), pasteDelayMs, keys);
    // Close the popover so the keys reach the application underneath.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName().contains(QLatin1String("Popover"))) {
            top->close();
            break;
        }
    }
}

} // namespace tovella

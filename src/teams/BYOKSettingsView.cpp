#include "BYOKSettingsView.h"

#include "model/LanguageManager.h"
#include "model/UnicodeText.h"
#include "platform/DescribedError.h"
#include "teams/BYOKLimitText.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/ScreenStyle.h"
#include "ui/Sheet.h"
#include "ui/SymbolGlyphs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tovella {

namespace {

using ScreenStyle::TextStyle;

constexpr std::array<BYOKSettingsView::LimitRow, 4> limitRows {BYOKSettingsView::LimitRow::maxWords,
    BYOKSettingsView::LimitRow::rate, BYOKSettingsView::LimitRow::actions,
    BYOKSettingsView::LimitRow::context};

// A rounded box in the control background colour.
QFrame *box(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("box"));
    frame->setStyleSheet(QStringLiteral("QFrame#box { background: palette(base); border-radius: 8px; }"));
    return frame;
}

QLabel *symbolLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void setSymbol(QLabel *label, const QString &name, int size, const QColor &tint)
{
    label->setPixmap(glyphSymbol(name, size, tint, label->devicePixelRatioF()));
    label->setProperty("symbol", name);
}

void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A small button whose label gives way to a spinner while busy.
QPushButton *smallButton(QWidget *parent, BusyIndicator **spinner = nullptr)
{
    auto *button = new QPushButton(parent);
    button->setFont(ScreenStyle::font(TextStyle::caption));
    if (spinner) {
        auto *layout = new QHBoxLayout(button);
        layout->setContentsMargins(0, 0, 0, 0);
        *spinner = new BusyIndicator(button, 12);
        layout->addWidget(*spinner, 0, Qt::AlignCenter);
        (*spinner)->hide();
    }
    return button;
}

void showBusy(QPushButton *button, BusyIndicator *spinner, bool busy, const QString &title)
{
    const QSize size = button->sizeHint();
    button->setText(busy ? QString() : title);
    if (busy)
        button->setMinimumSize(size);
    spinner->setVisible(busy);
}

} // namespace

BYOKSettingsView::BYOKSettingsView(
    LanguageManager *languageManager, TeamService *teamService, QWidget *parent)
    : QWidget(parent)
    , m_teamService(teamService ? teamService : TeamService::shared())
    , m_languageManager(languageManager)
{
    setFixedSize(viewSize);
    setAutoFillBackground(true);
    buildContent();
    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
    refresh();
}

BYOKSettingsView::~BYOKSettingsView()
{
    // The key sheet and its field go with the view, and no copy of the key stays.
    clearKeyFromPrimary();
    delete m_keySheet.data();
}

QString BYOKSettingsView::providerDisplayName(const QString &provider)
{
    if (const std::optional<BYOKProvider> known = BYOKProviders::fromRawValue(provider))
        return BYOKProviders::displayName(*known);
    // A provider this client does not know: its identifier, every word capitalised.
    return unicode::capitalizedWords(provider);
}

void BYOKSettingsView::buildContent()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    m_title = ScreenStyle::label(TextStyle::headline, this);
    header->addWidget(m_title);
    header->addStretch(1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setIcon(
        QIcon(glyphSymbol(QStringLiteral("xmark.circle.fill"), 20, ScreenStyle::secondaryColor())));
    m_close->setIconSize(QSize(20, 20));
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    header->addWidget(m_close);
    column->addLayout(header);
    column->addWidget(divider(this, Divider::sunken));
    connect(m_close, &QToolButton::clicked, this, &BYOKSettingsView::dismiss);

    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);

    // Loading.
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    m_spinner = new BusyIndicator(loading, 24);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    // The error view.
    m_errorView = new QWidget(m_body);
    m_errorView->setObjectName(QStringLiteral("errorView"));
    auto *errorLayout = new QVBoxLayout(m_errorView);
    errorLayout->setSpacing(12);
    errorLayout->addStretch(1);
    auto *warning = symbolLabel(m_errorView);
    setSymbol(warning, QStringLiteral("exclamationmark.triangle"), 32, ScreenStyle::secondaryColor());
    errorLayout->addWidget(warning);
    m_errorText = ScreenStyle::label(TextStyle::body, m_errorView, true);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorText);
    m_retry = new QPushButton(m_errorView);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    errorLayout->addWidget(m_retry, 0, Qt::AlignCenter);
    errorLayout->addStretch(1);
    m_body->addWidget(m_errorView);
    connect(m_retry, &QPushButton::clicked, this, &BYOKSettingsView::reloadStatus);

    // The content.
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("content"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(20);
    m_description = ScreenStyle::label(TextStyle::caption, content, true);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    stack->addWidget(m_description);

    auto *rows = new QVBoxLayout;
    rows->setSpacing(12);
    const QList<BYOKProvider> providers = BYOKProviders::allCases();
    for (int i = 0; i < providers.size(); ++i) {
        const BYOKProvider provider = providers[i];
        QFrame *frame = box(content);
        frame->setObjectName(QStringLiteral("box"));
        frame->setProperty("provider", BYOKProviders::rawValue(provider));
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(12);
        ProviderRow &r = m_rows[i];
        r.symbol = symbolLabel(frame);
        row->addWidget(r.symbol);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        r.name = ScreenStyle::label(TextStyle::body, frame);
        QFont medium = r.name->font();
        medium.setWeight(QFont::Medium);
        r.name->setFont(medium);
        r.name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        r.name->setText(BYOKProviders::displayName(provider));
        r.state = ScreenStyle::label(TextStyle::caption, frame);
        r.state->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        texts->addWidget(r.name);
        texts->addWidget(r.state);
        row->addLayout(texts, 1);
        r.button = smallButton(frame);
        r.button->setObjectName(QStringLiteral("keyButton_") + BYOKProviders::rawValue(provider));
        row->addWidget(r.button);
        rows->addWidget(frame);
        connect(r.button, &QPushButton::clicked, this, [this, provider] {
            const BYOKProviderStatus entry = m_byokStatus
                ? m_byokStatus->providers.value(BYOKProviders::rawValue(provider))
                : BYOKProviderStatus();
            if (entry.hasKey)
                requestRemove(provider);
            else
                openAddKey(provider);
        });
    }
    stack->addLayout(rows);

    // Models and limits, once a key is validated.
    m_lowerSections = new QWidget(content);
    auto *lower = new QVBoxLayout(m_lowerSections);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    lower->addSpacing(8);
    lower->addWidget(divider(m_lowerSections, Divider::sunken));
    lower->addSpacing(8);
    auto *models = new QVBoxLayout;
    models->setSpacing(12);
    auto *modelsHeader = new QHBoxLayout;
    m_modelsTitle = ScreenStyle::label(TextStyle::headline, m_lowerSections);
    modelsHeader->addWidget(m_modelsTitle);
    modelsHeader->addStretch(1);
    BusyIndicator *modelsSpinner = nullptr;
    m_saveModels = smallButton(m_lowerSections, &modelsSpinner);
    m_saveModels->setObjectName(QStringLiteral("saveModels"));
    m_saveModels->setProperty("spinner", QVariant::fromValue<QObject *>(modelsSpinner));
    modelsHeader->addWidget(m_saveModels);
    models->addLayout(modelsHeader);
    m_modelsCaption = ScreenStyle::label(TextStyle::caption, m_lowerSections, true);
    m_modelsCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    models->addWidget(m_modelsCaption);
    m_modelGroups = new QVBoxLayout;
    m_modelGroups->setSpacing(8);
    models->addLayout(m_modelGroups);
    m_emptyWarning = ScreenStyle::label(TextStyle::caption, m_lowerSections);
    m_emptyWarning->setObjectName(QStringLiteral("emptyWarning"));
    m_emptyWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_emptyWarning->setContentsMargins(0, 4, 0, 0);
    setColor(m_emptyWarning, ScreenStyle::attentionOrange());
    models->addWidget(m_emptyWarning);
    lower->addLayout(models);
    connect(m_saveModels, &QPushButton::clicked, this, &BYOKSettingsView::saveModelsClicked);

    lower->addSpacing(8);
    lower->addWidget(divider(m_lowerSections, Divider::sunken));
    lower->addSpacing(8);
    auto *limits = new QVBoxLayout;
    limits->setSpacing(12);
    auto *limitsHeader = new QHBoxLayout;
    m_limitsTitle = ScreenStyle::label(TextStyle::headline, m_lowerSections);
    limitsHeader->addWidget(m_limitsTitle);
    limitsHeader->addStretch(1);
    BusyIndicator *limitsSpinner = nullptr;
    m_saveLimits = smallButton(m_lowerSections, &limitsSpinner);
    m_saveLimits->setObjectName(QStringLiteral("saveLimits"));
    m_saveLimits->setProperty("spinner", QVariant::fromValue<QObject *>(limitsSpinner));
    limitsHeader->addWidget(m_saveLimits);
    limits->addLayout(limitsHeader);
    m_limitsCaption = ScreenStyle::label(TextStyle::caption, m_lowerSections, true);
    m_limitsCaption->setWordWrap(true);
    m_limitsCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    limits->addWidget(m_limitsCaption);
    QFrame *limitBox = box(m_lowerSections);
    auto *limitLayout = new QVBoxLayout(limitBox);
    limitLayout->setContentsMargins(12, 12, 12, 12);
    limitLayout->setSpacing(12);
    for (LimitRow row : limitRows) {
        LimitControls &c = m_limitRows[int(row)];
        auto *rowStack = new QVBoxLayout;
        rowStack->setSpacing(6);
        c.title = ScreenStyle::label(TextStyle::subheadline, limitBox);
        QFont medium = c.title->font();
        medium.setWeight(QFont::Medium);
        c.title->setFont(medium);
        c.title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        c.title->setText(limitTitle(row));
        rowStack->addWidget(c.title);
        auto *controls = new QHBoxLayout;
        controls->setSpacing(12);
        c.unlimited = new QCheckBox(limitBox);
        c.unlimited->setObjectName(QStringLiteral("unlimited%1").arg(int(row)));
        controls->addWidget(c.unlimited);
        c.field = new QLineEdit(limitBox);
        c.field->setObjectName(QStringLiteral("limit%1").arg(int(row)));
        c.field->setFixedWidth(100);
        c.field->setPlaceholderText(QString::number(limitDefaults[int(row)]));
        controls->addWidget(c.field);
        controls->addStretch(1);
        rowStack->addLayout(controls);
        limitLayout->addLayout(rowStack);
        connect(c.unlimited, &QCheckBox::clicked, this, [this, row](bool on) { setUnlimited(row, on); });
        connect(c.field, &QLineEdit::textEdited, this,
            [this, row](const QString &text) { editLimit(row, text); });
        // Text that is no number gives way to the value again.
        connect(c.field, &QLineEdit::editingFinished, this, [this, row] {
            const auto &value = limitField(row);
            m_limitRows[int(row)].field->setText(
                BYOKLimitText::format(value.value_or(limitDefaults[int(row)]), QLocale()));
        });
    }
    limits->addWidget(limitBox);
    lower->addLayout(limits);
    connect(m_saveLimits, &QPushButton::clicked, this, &BYOKSettingsView::saveLimitsClicked);
    stack->addWidget(m_lowerSections);
    stack->addStretch(1);
    m_scroll->setWidget(content);
    m_body->addWidget(m_scroll);

    m_footer = new QWidget(this);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(0);
    footer->addWidget(divider(m_footer, Divider::sunken));
    auto *footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(16, 16, 16, 16);
    footerRow->addStretch(1);
    m_done = new QPushButton(m_footer);
    m_done->setObjectName(QStringLiteral("doneButton"));
    // Return in a limit field presses nothing.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    footerRow->addWidget(m_done);
    footer->addLayout(footerRow);
    column->addWidget(m_footer);
    connect(m_done, &QPushButton::clicked, this, &BYOKSettingsView::handleDone);
}

QString BYOKSettingsView::limitTitle(LimitRow row) const
{
    // Shown as they stand, like the provider and model names.
    switch (row) {
    case LimitRow::maxWords:
        return QStringLiteral("Max Words per Grammar Check");
    case LimitRow::rate:
        return QStringLiteral("Requests per Minute");
    case LimitRow::actions:
        return QStringLiteral("Actions per User per Month");
    case LimitRow::context:
        return QStringLiteral("Context Window (chars)");
    }
    return QString();
}

std::optional<qint64> &BYOKSettingsView::limitField(LimitRow row)
{
    switch (row) {
    case LimitRow::maxWords:
        return m_limits.maxWordsPerCheck;
    case LimitRow::rate:
        return m_limits.ratePerMinute;
    case LimitRow::actions:
        return m_limits.maxActionsPerUserPerMonth;
    case LimitRow::context:
        break;
    }
    return m_limits.contextMaxChars;
}

bool BYOKSettingsView::hasValidatedKey() const
{
    if (!m_byokStatus)
        return false;
    return std::any_of(m_byokStatus->providers.cbegin(), m_byokStatus->providers.cend(),
        [](const BYOKProviderStatus &entry) { return entry.hasKey && entry.validated; });
}

void BYOKSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        reloadStatus();
    }
}

void BYOKSettingsView::reloadStatus()
{
    m_isLoading = true;
    m_errorMessage.reset();
    refresh();
    loadStatus();
}

QCoro::Task<> BYOKSettingsView::loadStatus()
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        const BYOKStatus status = co_await service->getBYOKKeys();
        if (!self)
            co_return;
        m_byokStatus = status;
        m_enabledModelIds = QSet<QString>(status.enabledModels.cbegin(), status.enabledModels.cend());
        if (hasValidatedKey()) {
            const QList<BYOKProviderModel> models = co_await service->getBYOKModels();
            if (!self)
                co_return;
            const BYOKLimits limits = co_await service->getBYOKLimits();
            if (!self)
                co_return;
            m_availableModels = models;
            m_limits = limits;
            for (LimitRow row : limitRows)
                m_unlimited[int(row)] = !limitField(row).has_value();
            rebuildModelGroups();
        }
        m_isLoading = false;
    } catch (...) {
        if (!self)
            co_return;
        m_errorMessage = describeError(std::current_exception());
        m_isLoading = false;
    }
    refresh();
}

void BYOKSettingsView::showError(const std::exception_ptr &error)
{
    m_errorMessage = describeError(error);
}

void BYOKSettingsView::dismiss()
{
    Q_EMIT dismissRequested();
}

void BYOKSettingsView::handleDone()
{
    if (m_isSavingModels)
        return;
    if (m_hasUnsavedModelChanges && !m_enabledModelIds.isEmpty())
        beginModelSave(true);
    else
        dismiss();
}

// The key sheet.

void BYOKSettingsView::openAddKey(BYOKProvider provider)
{
    if (m_keySheet)
        closeKeySheet();
    ++m_keySheetGeneration;
    m_selectedProvider = provider;
    m_validationError.reset();
    m_showApiKey = false;
    m_isValidating = false;

    QDialog *sheet = makeSheet(this, buildKeySheet());
    sheet->setObjectName(QStringLiteral("keySheet"));
    new LanguageEnvironmentModifier(
        m_languageManager, sheet, [this, sheet](const std::optional<QLocale> &locale) {
            sheet->setLocale(locale.value_or(QLocale::system()));
            if (m_keySheet == sheet)
                refreshKeySheet();
        });
    // Escape and the window's close button are "Cancel".
    connect(sheet, &QDialog::rejected, this, [this, sheet] {
        if (m_keySheet == sheet)
            cancelAddKey();
    });
    m_keySheet = sheet;
    refreshKeySheet();
    sheet->open();
    m_keyField->setFocus();
    Q_EMIT stateChanged();
}

QWidget *BYOKSettingsView::buildKeySheet()
{
    auto *content = new QWidget;
    content->setFixedWidth(keySheetWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    m_keyTitle = ScreenStyle::label(TextStyle::headline, content);
    m_keyTitle->setObjectName(QStringLiteral("keyTitle"));
    column->addWidget(m_keyTitle);

    auto *keyBlock = new QVBoxLayout;
    keyBlock->setSpacing(8);
    auto *labelRow = new QHBoxLayout;
    m_keyLabel = ScreenStyle::label(TextStyle::caption, content, true);
    labelRow->addWidget(m_keyLabel);
    labelRow->addStretch(1);
    m_eye = new QToolButton(content);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
    m_eye->setAutoRaise(true);
    m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    labelRow->addWidget(m_eye);
    keyBlock->addLayout(labelRow);
    m_keyField = new QLineEdit(content);
    m_keyField->setObjectName(QStringLiteral("keyField"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(9);
    m_keyField->setFont(mono);
    // The key stays inside the field: no copying, dragging or context menu
    // while hidden, and no input method that could keep what was typed.
    m_keyField->setEchoMode(QLineEdit::Password);
    m_keyField->setContextMenuPolicy(Qt::NoContextMenu);
    m_keyField->setDragEnabled(false);
    m_keyField->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Selecting the shown key puts it on the X selection (PRIMARY); note
    // whether what the selection holds now came from this field.
    if (QClipboard *clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection()) {
        QLineEdit *field = m_keyField;
        connect(clipboard, &QClipboard::selectionChanged, field, [this, field, clipboard] {
            m_primaryFromKeyField = clipboard->ownsSelection() && field->hasSelectedText()
                && clipboard->text(QClipboard::Selection) == field->selectedText();
        });
    }
    keyBlock->addWidget(m_keyField);
    m_pasteHint = ScreenStyle::label(TextStyle::caption2, content, true);
    m_pasteHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    keyBlock->addWidget(m_pasteHint);
    column->addLayout(keyBlock);

    QFrame *note = box(content);
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 12, 12, 12);
    noteRow->setSpacing(8);
    auto *lock = symbolLabel(note);
    setSymbol(lock, QStringLiteral("lock.shield"), 14, ScreenStyle::secondaryColor());
    noteRow->addWidget(lock);
    m_lockNote = ScreenStyle::label(TextStyle::caption, note, true);
    m_lockNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noteRow->addWidget(m_lockNote, 1);
    column->addWidget(note);

    m_keyErrorRow = new QWidget(content);
    auto *errorRow = new QHBoxLayout(m_keyErrorRow);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(8);
    auto *errorSymbol = symbolLabel(m_keyErrorRow);
    setSymbol(errorSymbol, QStringLiteral("exclamationmark.triangle.fill"), 12, ScreenStyle::errorColor());
    errorRow->addWidget(errorSymbol, 0, Qt::AlignTop);
    m_keyError = ScreenStyle::label(TextStyle::caption, m_keyErrorRow);
    m_keyError->setObjectName(QStringLiteral("keyError"));
    m_keyError->setWordWrap(true);
    m_keyError->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setColor(m_keyError, ScreenStyle::errorColor());
    errorRow->addWidget(m_keyError, 1);
    column->addWidget(m_keyErrorRow);

    auto *buttons = new QHBoxLayout;
    m_cancelKey = new QPushButton(content);
    m_cancelKey->setObjectName(QStringLiteral("cancelKey"));
    m_cancelKey->setAutoDefault(false);
    buttons->addWidget(m_cancelKey);
    buttons->addStretch(1);
    m_saveKey = smallButton(content, &m_saveKeySpinner);
    m_saveKey->setObjectName(QStringLiteral("saveKey"));
    m_saveKey->setFont(font());
    m_saveKey->setDefault(true);
    buttons->addWidget(m_saveKey);
    column->addLayout(buttons);

    connect(m_eye, &QToolButton::clicked, this, &BYOKSettingsView::toggleShowApiKey);
    connect(m_keyField, &QLineEdit::textChanged, this, [this] { refreshKeySheet(); });
    connect(m_keyField, &QLineEdit::returnPressed, this, &BYOKSettingsView::validateAndSave);
    connect(m_cancelKey, &QPushButton::clicked, this, &BYOKSettingsView::cancelAddKey);
    connect(m_saveKey, &QPushButton::clicked, this, &BYOKSettingsView::validateAndSave);
    return content;
}

void BYOKSettingsView::closeKeySheet()
{
    QDialog *sheet = m_keySheet;
    m_keySheet = nullptr;
    ++m_keySheetGeneration;
    m_isValidating = false;
    m_validationError.reset();
    m_showApiKey = false;
    if (sheet) {
        // Empty the field (and its undo history) before the sheet goes.
        clearKeyFromPrimary();
        m_keyField->setText(QString());
        m_keyField = nullptr;
        sheet->close();
        sheet->deleteLater();
    }
    Q_EMIT stateChanged();
}

void BYOKSettingsView::cancelAddKey()
{
    closeKeySheet();
}

void BYOKSettingsView::toggleShowApiKey()
{
    m_showApiKey = !m_showApiKey;
    if (!m_showApiKey)
        clearKeyFromPrimary();
    refreshKeySheet();
}

void BYOKSettingsView::clearKeyFromPrimary()
{
    if (!m_primaryFromKeyField)
        return;
    m_primaryFromKeyField = false;
    // Only while the selection is still ours: another application's is left alone.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
}

void BYOKSettingsView::validateAndSave()
{
    if (!m_keySheet || !m_selectedProvider || m_isValidating || m_keyField->text().isEmpty())
        return;
    m_isValidating = true;
    m_validationError.reset();
    refreshKeySheet();
    saveKey(*m_selectedProvider, m_keyField->text(), m_keySheetGeneration);
}

QCoro::Task<> BYOKSettingsView::saveKey(BYOKProvider provider, QString apiKey, quint64 sheet)
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    std::optional<BYOKValidationResult> result;
    std::exception_ptr error;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        result = co_await service->setBYOKKey(BYOKProviders::rawValue(provider), std::move(apiKey));
    } catch (...) {
        error = std::current_exception();
    }
    apiKey.clear();
    if (!self)
        co_return;
    // A sheet cancelled meanwhile, or one opened after it, is not this request's.
    const bool ownSheet = m_keySheet && sheet == m_keySheetGeneration;
    if (result && result->success) {
        if (ownSheet)
            closeKeySheet();
        reloadStatus();
        co_return;
    }
    if (!ownSheet)
        co_return;
    m_isValidating = false;
    if (result)
        m_validationError = result->error.value_or(QStringLiteral("Validation failed"));
    else
        m_validationError = describeError(error);
    refreshKeySheet();
}

void BYOKSettingsView::refreshKeySheet()
{
    if (!m_keySheet || !m_selectedProvider)
        return;
    const QString name = BYOKProviders::displayName(*m_selectedProvider);
    m_keyTitle->setText(tr("Add %1 API Key").arg(name));
    m_keyLabel->setText(tr("API Key"));
    m_eye->setIcon(QIcon(glyphSymbol(m_showApiKey ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 12,
        ScreenStyle::secondaryColor())));
    m_eye->setProperty("symbol", m_showApiKey ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_eye->setToolTip(m_showApiKey ? tr("Hide API key") : tr("Show API key"));
    m_keyField->setEchoMode(m_showApiKey ? QLineEdit::Normal : QLineEdit::Password);
    m_keyField->setPlaceholderText(BYOKProviders::keyPlaceholder(*m_selectedProvider));
    m_pasteHint->setText(tr("Paste your full API key here"));
    m_lockNote->setText(tr("Your key will be encrypted and stored securely."));
    m_keyErrorRow->setVisible(m_validationError.has_value());
    m_keyError->setText(m_validationError.value_or(QString()));
    m_cancelKey->setText(tr("Cancel"));
    // "&" would mark a shortcut letter on a button.
    showBusy(m_saveKey, m_saveKeySpinner, m_isValidating,
        tr("Validate & Save").replace(QLatin1Char('&'), QLatin1String("&&")));
    m_saveKey->setEnabled(!m_isValidating && !m_keyField->text().isEmpty());
    Q_EMIT stateChanged();
}

// Removing a key.

void BYOKSettingsView::requestRemove(BYOKProvider provider)
{
    m_providerToRemove = provider;
    delete m_removeConfirm.data();
    const QString name = BYOKProviders::displayName(provider);
    auto *box = new QMessageBox(
        QMessageBox::Warning, tr("Remove API Key?"), tr("Remove API Key?"), QMessageBox::NoButton, this);
    box->setInformativeText(
        tr("This will remove your %1 API key. Your team will no longer be able to use %1 models.").arg(name));
    box->setObjectName(QStringLiteral("removeConfirm"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = box->addButton(tr("Remove"), QMessageBox::DestructiveRole);
    cancel->setObjectName(QStringLiteral("cancelRemove"));
    remove->setObjectName(QStringLiteral("confirmRemove"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton *clicked) {
        if (clicked == remove)
            confirmRemove();
        else
            cancelRemove();
    });
    m_removeConfirm = box;
    box->open();
    Q_EMIT stateChanged();
}

void BYOKSettingsView::cancelRemove()
{
    m_providerToRemove.reset();
    if (m_removeConfirm)
        m_removeConfirm->close();
    Q_EMIT stateChanged();
}

void BYOKSettingsView::confirmRemove()
{
    if (m_removeConfirm)
        m_removeConfirm->close();
    if (m_providerToRemove)
        removeKey(*m_providerToRemove);
    Q_EMIT stateChanged();
}

QCoro::Task<> BYOKSettingsView::removeKey(BYOKProvider provider)
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    std::exception_ptr error;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        co_await service->deleteBYOKKey(BYOKProviders::rawValue(provider));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    // A removal asked for while this one ran keeps its provider until its question is answered.
    if (!m_removeConfirm || !m_removeConfirm->isVisible())
        m_providerToRemove.reset();
    if (error) {
        showError(error);
        refresh();
    } else {
        reloadStatus();
    }
}

// Models.

void BYOKSettingsView::toggleModel(const QString &id)
{
    if (m_enabledModelIds.contains(id))
        m_enabledModelIds.remove(id);
    else
        m_enabledModelIds.insert(id);
    m_hasUnsavedModelChanges = true;
    ++m_modelEdits;
    refresh();
}

void BYOKSettingsView::saveModelsClicked()
{
    if (!m_hasUnsavedModelChanges || m_enabledModelIds.isEmpty() || m_isSavingModels)
        return;
    beginModelSave(false);
}

void BYOKSettingsView::beginModelSave(bool dismissAfter)
{
    m_isSavingModels = true;
    refresh();
    saveModels(dismissAfter);
}

QCoro::Task<> BYOKSettingsView::saveModels(bool dismissAfter)
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    const QList<QString> ids = m_enabledModelIds.values();
    const quint64 edits = m_modelEdits;
    std::exception_ptr error;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        co_await service->setBYOKModels(ids);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_isSavingModels = false;
    if (error) {
        showError(error);
        refresh();
        co_return;
    }
    // A toggle made while the save ran is still unsaved: the sheet stays
    // open with it and its "Save" rather than close and lose it.
    const bool current = edits == m_modelEdits;
    if (current)
        m_hasUnsavedModelChanges = false;
    refresh();
    if (dismissAfter && current)
        dismiss();
}

void BYOKSettingsView::rebuildModelGroups()
{
    while (QLayoutItem *item = m_modelGroups->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_modelButtons.clear();
    // Groups by provider identifier as plain text; models keep the backend's order.
    std::map<QString, QList<BYOKProviderModel>> groups;
    for (const BYOKProviderModel &model : std::as_const(m_availableModels))
        groups[model.provider].append(model);
    for (const auto &[provider, models] : groups) {
        auto *group = new QWidget(m_lowerSections);
        auto *column = new QVBoxLayout(group);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(8);
        QLabel *name = ScreenStyle::label(TextStyle::subheadline, group);
        QFont medium = name->font();
        medium.setWeight(QFont::Medium);
        name->setFont(medium);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setText(providerDisplayName(provider));
        column->addWidget(name);
        QFrame *frame = box(group);
        auto *rows = new QVBoxLayout(frame);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < models.size(); ++i) {
            const BYOKProviderModel &model = models[i];
            auto *row = new QPushButton(frame);
            row->setObjectName(QStringLiteral("model_") + model.id);
            row->setFlat(true);
            row->setAutoDefault(false);
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(
                QStringLiteral("QPushButton { border: none; text-align: left; padding: 10px 16px; }"));
            // The name is data: a label keeps it plain text, mnemonics and all.
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(16, 10, 16, 10);
            auto *check = symbolLabel(row);
            check->setObjectName(QStringLiteral("check"));
            line->addWidget(check);
            QLabel *title = ScreenStyle::label(TextStyle::body, row);
            title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            title->setText(model.displayName);
            line->addWidget(title, 1);
            row->setMinimumHeight(line->sizeHint().height());
            rows->addWidget(row);
            // No line under the group's last model, nor under a row that shares its id.
            if (model.id != models.last().id) {
                auto *rule = new QWidget(frame);
                auto *ruleLayout = new QHBoxLayout(rule);
                ruleLayout->setContentsMargins(16, 0, 16, 0);
                ruleLayout->addWidget(divider(rule, Divider::gray));
                rows->addWidget(rule);
            }
            const QString id = model.id;
            connect(row, &QPushButton::clicked, this, [this, id] { toggleModel(id); });
            m_modelButtons.append({model.id, row});
        }
        column->addWidget(frame);
        m_modelGroups->addWidget(group);
    }
}

// Limits.

void BYOKSettingsView::setUnlimited(LimitRow row, bool unlimited)
{
    m_unlimited[int(row)] = unlimited;
    m_hasUnsavedLimitsChanges = true;
    ++m_limitEdits;
    refresh();
}

void BYOKSettingsView::editLimit(LimitRow row, const QString &text)
{
    if (m_unlimited[int(row)])
        return;
    const std::optional<qint64> value = BYOKLimitText::parse(text, QLocale());
    if (!value)
        return;
    limitField(row) = *value;
    m_hasUnsavedLimitsChanges = true;
    ++m_limitEdits;
    refresh();
}

void BYOKSettingsView::saveLimitsClicked()
{
    if (!m_hasUnsavedLimitsChanges || m_isSavingLimits)
        return;
    BYOKLimits record;
    BYOKLimits current = m_limits;
    const auto pick = [&](LimitRow row, std::optional<qint64> BYOKLimits::*field) {
        if (!m_unlimited[int(row)])
            record.*field = (current.*field).value_or(limitDefaults[int(row)]);
    };
    pick(LimitRow::maxWords, &BYOKLimits::maxWordsPerCheck);
    pick(LimitRow::rate, &BYOKLimits::ratePerMinute);
    pick(LimitRow::actions, &BYOKLimits::maxActionsPerUserPerMonth);
    pick(LimitRow::context, &BYOKLimits::contextMaxChars);
    m_isSavingLimits = true;
    refresh();
    saveLimits(record);
}

QCoro::Task<> BYOKSettingsView::saveLimits(BYOKLimits limits)
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    const quint64 edits = m_limitEdits;
    std::exception_ptr error;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        co_await service->setBYOKLimits(limits);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_isSavingLimits = false;
    if (error) {
        showError(error);
    } else if (edits == m_limitEdits) {
        // Values typed while the save ran stay, and so does "Save".
        m_hasUnsavedLimitsChanges = false;
        m_limits = limits;
    }
    refresh();
}

// Showing the state.

void BYOKSettingsView::refresh()
{
    m_body->setCurrentIndex(m_isLoading ? 0 : m_errorMessage ? 1 : 2);
    m_footer->setVisible(!m_isLoading && !m_errorMessage);
    m_errorText->setText(m_errorMessage.value_or(QString()));
    m_done->setEnabled(!m_isSavingModels);

    const QList<BYOKProvider> providers = BYOKProviders::allCases();
    for (int i = 0; i < providers.size(); ++i) {
        const BYOKProviderStatus entry = m_byokStatus
            ? m_byokStatus->providers.value(BYOKProviders::rawValue(providers[i]))
            : BYOKProviderStatus();
        ProviderRow &r = m_rows[i];
        if (!entry.hasKey) {
            setSymbol(r.symbol, QStringLiteral("circle"), 20, ScreenStyle::secondaryColor());
            setColor(r.state, ScreenStyle::secondaryColor());
        } else if (entry.validated) {
            setSymbol(r.symbol, QStringLiteral("checkmark.circle.fill"), 20, ScreenStyle::successGreen());
            setColor(r.state, ScreenStyle::successGreen());
        } else {
            setSymbol(r.symbol, QStringLiteral("xmark.circle.fill"), 20, ScreenStyle::errorColor());
            setColor(r.state, ScreenStyle::errorColor());
        }
        r.state->setProperty("hasKey", entry.hasKey);
        r.state->setProperty("validated", entry.validated);
    }

    m_lowerSections->setVisible(hasValidatedKey());
    for (const auto &[id, button] : std::as_const(m_modelButtons)) {
        const bool on = m_enabledModelIds.contains(id);
        auto *check = button->findChild<QLabel *>(QStringLiteral("check"));
        setSymbol(check, on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"), 16,
            on ? ScreenStyle::accentColor() : ScreenStyle::secondaryColor());
    }
    m_emptyWarning->setVisible(m_enabledModelIds.isEmpty());
    m_saveModels->setVisible(m_hasUnsavedModelChanges);
    m_saveModels->setEnabled(!m_enabledModelIds.isEmpty() && !m_isSavingModels);
    m_saveLimits->setVisible(m_hasUnsavedLimitsChanges);
    m_saveLimits->setEnabled(!m_isSavingLimits);

    for (LimitRow row : limitRows) {
        LimitControls &c = m_limitRows[int(row)];
        c.unlimited->setChecked(m_unlimited[int(row)]);
        c.field->setVisible(!m_unlimited[int(row)]);
        // Leave the text alone while the user is typing into it.
        if (!c.field->hasFocus())
            c.field->setText(
                BYOKLimitText::format(limitField(row).value_or(limitDefaults[int(row)]), QLocale()));
    }
    retranslate();
    Q_EMIT stateChanged();
}

void BYOKSettingsView::retranslate()
{
    m_title->setText(tr("API Keys"));
    m_close->setToolTip(tr("Close"));
    m_retry->setText(tr("Retry"));
    m_description->setText(tr("Use your own API keys for AI providers. This replaces all default models with "
                              "models from your keys."));
    for (ProviderRow &r : m_rows) {
        const bool hasKey = r.state->property("hasKey").toBool();
        const bool validated = r.state->property("validated").toBool();
        r.state->setText(!hasKey ? tr("No API key configured")
                : validated      ? tr("Key validated")
                                 : tr("Key validation failed"));
        r.button->setText(hasKey ? tr("Remove") : tr("Add Key"));
    }
    m_modelsTitle->setText(tr("Enabled Models"));
    m_modelsCaption->setText(tr("Select which models your team can use:"));
    m_emptyWarning->setText(tr("Select at least one model for your team to use."));
    showBusy(m_saveModels,
        qobject_cast<BusyIndicator *>(m_saveModels->property("spinner").value<QObject *>()), m_isSavingModels,
        tr("Save"));
    m_limitsTitle->setText(tr("Usage Limits"));
    m_limitsCaption->setText(
        tr("Set limits for team members using BYOK. Leave unlimited for no restrictions."));
    showBusy(m_saveLimits,
        qobject_cast<BusyIndicator *>(m_saveLimits->property("spinner").value<QObject *>()), m_isSavingLimits,
        tr("Save"));
    for (LimitControls &c : m_limitRows)
        c.unlimited->setText(tr("Unlimited"));
    m_done->setText(tr("Done"));
    refreshKeySheet();
}

} // namespace tovella

#include "BYOKSettingsView.h"

#include "model/LanguageManager.h"
#include "model/UnicodeText.h"
#include "platform/DescribedError.h"
#include "teams/BYOKViewParts.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/FocusInSight.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"
#include "ui/SymbolWidgets.h"

#include <QCheckBox>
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

namespace tovella {

using ScreenStyle::TextStyle;
using namespace byok;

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
    m_close = symbolButton(QStringLiteral("xmark.circle.fill"), 20, ScreenStyle::secondaryColor(), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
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
    keepFocusInSight(m_scroll);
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
    lower->addLayout(buildModelsSection());

    lower->addSpacing(8);
    lower->addWidget(divider(m_lowerSections, Divider::sunken));
    lower->addSpacing(8);
    lower->addLayout(buildLimitsSection());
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
            setSymbol(r.symbol, QStringLiteral("checkmark.circle.fill"), 20, GlassStyle::green());
            setColor(r.state, GlassStyle::green());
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

/*
 * Opens, fills and closes the dialog in which a provider's API key is entered, and sends the key
 * to the team service. openAddKey() resets the state and builds the widgets; after that
 * refreshKeySheet() redraws them from the members, so handlers change the members first and call
 * it last. m_keySheet is null while no sheet is open. m_keySheetGeneration changes at each opening
 * and closing, which lets a reply in saveKey() be matched to the sheet that asked for it. Closing
 * empties the field and, if the key was selected there, the X selection.
 */
#include "BYOKSettingsView.h"

#include "model/LanguageManager.h"
#include "platform/DescribedError.h"
#include "teams/BYOKViewParts.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/ScreenStyle.h"
#include "ui/Sheet.h"
#include "ui/SymbolWidgets.h"

#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The provider-key sheet's key sheet: the field a key is pasted into, shown
// or hidden, and the one request that carries it to the backend.

namespace tovella {

using ScreenStyle::TextStyle;
using namespace byok;

void BYOKSettingsView::openAddKey(BYOKProvider provider)
{
    if (m_keySheet)
        closeKeySheet();
    ++m_keySheetGeneration;
    m_selectedProvider = provider;
    m_validationError.reset();
    m_showApiKey = false;
    m_isValidating = false;

    // buildKeySheet() sets m_keyField and the other widget pointers, so from here on they point
    // into the new sheet. m_keySheet is still null meanwhile, so a refresh triggered this early
    // returns at once.
    QDialog *sheet = makeSheet(this, buildKeySheet());
    sheet->setObjectName(QStringLiteral("keySheet"));
    new LanguageEnvironmentModifier(
        m_languageManager, sheet, [this, sheet](const std::optional<QLocale> &locale) {
            sheet->setLocale(locale.value_or(QLocale::system()));
            // A closed sheet lives on until its deferred deletion, so a language change may still
            // arrive for it; the comparison ignores that one.
            if (m_keySheet == sheet)
                refreshKeySheet();
        });
    // Escape and the window's close button are "Cancel".
    connect(sheet, &QDialog::rejected, this, [this, sheet] {
        // closeKeySheet() nulls m_keySheet before it closes the dialog, so the rejected signal
        // from that close stops here instead of closing twice.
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
    m_eye = symbolButton(QStringLiteral("eye"), 12, ScreenStyle::secondaryColor(), content);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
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
        // ownsSelection() is also true for text selected in another widget of this application, so
        // the texts are compared too. With the field as context object, the connection ends when
        // the field is destroyed.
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
    // m_keySheet is cleared first, because emptying the field and closing the dialog both emit
    // signals whose handlers test it: textChanged then finds nothing to refresh, and rejected
    // doesn't come back here. The new generation number disowns a save still under way, but its
    // request isn't cancelled. With no sheet open, only the state is reset.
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
        // Deletion waits for the event loop, since this can run from a signal of one of the
        // sheet's own buttons.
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
    // Hiding the key drops a selection of its plain text too, or a middle click could still paste
    // it elsewhere.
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
    // Return in the field arrives through returnPressed and can reach the default button as well,
    // so m_isValidating lets just one request start. m_keySheet is tested before m_keyField is
    // used, because the field pointer is null once a sheet has closed.
    if (!m_keySheet || !m_selectedProvider || m_isValidating || m_keyField->text().isEmpty())
        return;
    m_isValidating = true;
    m_validationError.reset();
    refreshKeySheet();
    saveKey(*m_selectedProvider, m_keyField->text(), m_keySheetGeneration);
}

QCoro::Task<> BYOKSettingsView::saveKey(BYOKProvider provider, QString apiKey, quint64 sheet)
{
    // The view may be destroyed while the request is pending. A QPointer turns null then, and self
    // is tested before any member is touched after the wait.
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    std::optional<BYOKValidationResult> result;
    std::exception_ptr error;
    try {
        // A missing service takes the same path as a failed request, so the sheet shows it as an
        // error text.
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
        // The key was accepted even if its sheet is gone, so the status is reloaded in both cases.
        reloadStatus();
        co_return;
    }
    // A failure whose sheet is gone is dropped: m_isValidating and m_validationError now belong to
    // another sheet, or to none.
    if (!ownSheet)
        co_return;
    m_isValidating = false;
    // A result without success means the service refused the key, with its reason or else a
    // general text. No result means an exception was caught, so error is set.
    if (result)
        m_validationError = result->error.value_or(QStringLiteral("Validation failed"));
    else
        m_validationError = describeError(error);
    refreshKeySheet();
}

// Sets the texts as well as the state, because a language change comes through here too. It leaves
// the key in the field alone, so the call from textChanged doesn't trigger itself again.
void BYOKSettingsView::refreshKeySheet()
{
    if (!m_keySheet || !m_selectedProvider)
        return;
    const QString name = BYOKProviders::displayName(*m_selectedProvider);
    m_keyTitle->setText(tr("Add %1 API Key").arg(name));
    m_keyLabel->setText(tr("API Key"));
    setButtonSymbol(m_eye, m_showApiKey ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 12,
        ScreenStyle::secondaryColor());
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

} // namespace tovella

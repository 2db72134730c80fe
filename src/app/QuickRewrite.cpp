#include "QuickRewrite.h"

#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/Errors.h"
#include "model/RewritePolicy.h"
#include "model/SavedChoices.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "model/TokenWait.h"
#include "model/UnicodeText.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace tovella {

QuickRewrite::QuickRewrite(Services services, Shell shell, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shell(std::move(shell))
{ }

void QuickRewrite::takeSelection(std::function<void(const std::optional<QString> &)> secondHalf)
{
    // The saved clipboard is given back after the second half has run.
    m_services.output->copySelection({copyKeyPauseMs, copyReadDelayMs}, this, std::move(secondHalf));
}

void QuickRewrite::pasteText(const QString &text)
{
    m_services.output->pasteText(text, pasteDelayMs);
}

void QuickRewrite::handleDoubleTap()
{
    takeSelection([this](const std::optional<QString> &copied) {
        if (copied && !copied->isEmpty()) {
            if (!m_shell.isFocusedElementEditable || m_shell.isFocusedElementEditable())
                performQuickRewrite(*copied);
            else
                m_shell.showPanelDirectly(*copied, m_shell.mouseLocation());
            return;
        }
        const QPointF mouse = m_shell.mouseLocation();
        const auto context = m_shell.captureWindowContext ? m_shell.captureWindowContext() : std::nullopt;
        if (context && !context->isEmpty())
            m_shell.showContextModePanel(*context, mouse);
    });
}

void QuickRewrite::handleTripleTap()
{
    takeSelection([this](const std::optional<QString> &copied) {
        const QPointF mouse = m_shell.mouseLocation();
        if (copied && !copied->isEmpty()) {
            m_shell.showPanelDirectly(*copied, mouse);
            return;
        }
        const auto context = m_shell.captureWindowContext ? m_shell.captureWindowContext() : std::nullopt;
        if (context && !context->isEmpty())
            m_shell.showContextModePanel(*context, mouse);
    });
}

QuickRewrite::Request QuickRewrite::requestFor(
    const QString &text, const std::optional<QString> &bundleId) const
{
    std::optional<AppPreset> preset;
    if (m_services.presets && !m_services.presets->overridePresets())
        preset = m_services.presets->presetForBundleId(bundleId);

    const SavedChoices saved = SavedChoices::read(*m_services.defaults);
    Request request;
    request.text = text;
    request.action = preset && preset->action ? *preset->action
                                              : saved.action.value_or(rawValue(TovellaAction::rewrite));
    request.model
        = preset && preset->modelId ? *preset->modelId : saved.model.value_or(RewritePolicy::defaultModel());
    request.tone = preset && preset->tone ? preset->tone : saved.tone;
    request.language = saved.language.value_or(rawValue(TargetLanguage::english));
    if (RewritePolicy::usesFastModel(request.action, RewritePolicy::FastModelRule::always, false))
        request.model = RewritePolicy::fastModel();
    return request;
}

void QuickRewrite::performQuickRewrite(const QString &text)
{
    if (m_isProcessingQuickMode)
        return;
    m_isProcessingQuickMode = true;
    if (m_shell.showProcessingIndicator)
        m_shell.showProcessingIndicator();
    if (m_services.settings->soundEnabled() && m_shell.playStartSound)
        m_shell.playStartSound();

    // The window the text was just copied from: the answer goes back there.
    std::optional<FrontmostApplication> source;
    if (m_services.running)
        source = m_services.running->frontmostApplication();
    std::optional<QString> bundleId;
    if (source && !source->id.isEmpty())
        bundleId = source->id;
    runRewrite(requestFor(text, bundleId), source);
}

QCoro::Task<> QuickRewrite::runRewrite(Request request, std::optional<FrontmostApplication> source)
{
    QPointer<QuickRewrite> self(this);
    const TokenWaitResult wait = co_await waitForIdToken(*m_services.api, *m_services.clock, tokenWait);
    if (!self)
        co_return;
    if (!wait.hasToken) {
        if (m_shell.hideProcessingIndicator)
            m_shell.hideProcessingIndicator();
        m_isProcessingQuickMode = false;
        if (m_shell.showSignInPopover)
            m_shell.showSignInPopover(request.text);
        Q_EMIT rewriteEnded();
        co_return;
    }

    const QString model = m_shell.validModelId ? m_shell.validModelId(request.model) : request.model;
    const auto tone = RewritePolicy::sendsChosenTone(request.action, RewritePolicy::ToneRule::quickRewrite)
        ? request.tone
        : std::nullopt;
    const auto language = request.action == rawValue(TovellaAction::translate)
        ? std::optional<QString>(request.language)
        : std::nullopt;
    RewriteStream stream = m_services.api->streamRewrite(request.text, request.action, model, tone, language);
    QString result;
    std::exception_ptr failure;
    try {
        while (auto chunk = co_await stream.next())
            result += *chunk;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        handleQuickRewriteError(failure);
        co_return;
    }
    finishQuickRewrite(
        m_services.settings->replaceNamePlaceholders(result), request.text, request.action, source);
}

void QuickRewrite::finishQuickRewrite(const QString &result, const QString &text, const QString &action,
    const std::optional<FrontmostApplication> &source)
{
    if (m_shell.hideProcessingIndicator)
        m_shell.hideProcessingIndicator();
    m_isProcessingQuickMode = false;

    const QString trimmed = unicode::trimmedWhitespaceAndNewlines(result);
    const bool noChange
        = trimmed.toUpper() == noChangeSentinel || trimmed == unicode::trimmedWhitespaceAndNewlines(text);
    if (action == u"grammar" && noChange) {
        if (m_shell.showToast)
            m_shell.showToast(
                QStringLiteral("No changes needed"), QStringLiteral("checkmark.circle.fill"), 1.5);
    } else if (!trimmed.isEmpty()) {
        // A blank answer is no rewrite: pasting it would wipe the selection.
        if (m_shell.recordRewrite)
            m_shell.recordRewrite(text, result);
        pasteIntoSource(result, source);
    }
    Q_EMIT rewriteEnded();
}

QCoro::Task<> QuickRewrite::pasteIntoSource(QString result, std::optional<FrontmostApplication> source)
{
    RunningApplications *running = m_services.running;
    auto isFront = [&] {
        const auto front = running->frontmostApplication();
        return front && front->window == source->window;
    };
    if (!source || !source->window || !running || isFront()) {
        pasteText(result);
        co_return;
    }
    // The user moved on while the answer was being written: bring the window
    // back before pasting, and paste nothing when it is gone.
    QPointer<QuickRewrite> self(this);
    bool back = running->activate(*source);
    for (int pauses = 0; back && !isFront(); ++pauses) {
        if (pauses == sourceActivationPauses) {
            back = false;
            break;
        }
        co_await m_services.clock->sleep(sourceActivationPauseMs);
        if (!self)
            co_return;
    }
    if (back) {
        pasteText(result);
        co_return;
    }
    m_services.output->setText(result);
    if (m_shell.showToast)
        m_shell.showToast(tr("The window the text came from is gone. The rewrite is on the clipboard."),
            QStringLiteral("doc.on.clipboard"), 3.0);
}

void QuickRewrite::handleQuickRewriteError(const std::exception_ptr &error)
{
    if (m_shell.hideProcessingIndicator)
        m_shell.hideProcessingIndicator();
    m_isProcessingQuickMode = false;
    if (m_shell.showErrorAlert)
        m_shell.showErrorAlert(describeError(error));
    Q_EMIT rewriteEnded();
}

} // namespace tovella

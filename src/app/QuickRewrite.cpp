/*
 * Copies the selected text and either rewrites it in place or asks for a panel. A rewrite notes
 * the frontmost application, settles its choices in a Request and runs as a coroutine that waits
 * for a sign-in token, gathers the streamed answer and pastes it into the source.
 * m_isProcessingQuickMode allows one rewrite at a time. While this object lives, each outcome
 * clears that flag, then emits processingEnded and, last, rewriteEnded.
 */
#include "QuickRewrite.h"

#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/Errors.h"
#include "model/ModelService.h"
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

QuickRewrite::QuickRewrite(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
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

// Selected text is rewritten in place only when the focused element can be edited; otherwise it
// goes to the panel. Without a selection the window's context is offered, and when that is empty
// too nothing happens.
void QuickRewrite::handleDoubleTap()
{
    takeSelection([this](const std::optional<QString> &copied) {
        if (copied && !copied->isEmpty()) {
            if (m_services.desktop->isFocusedElementEditable())
                performQuickRewrite(*copied);
            else
                Q_EMIT panelRequested(*copied, m_services.desktop->mouseLocation());
            return;
        }
        const QPointF mouse = m_services.desktop->mouseLocation();
        const auto context = m_services.desktop->captureWindowContext();
        if (context && !context->isEmpty())
            Q_EMIT contextPanelRequested(*context, mouse);
    });
}

// Unlike a double tap, this opens the panel for selected text even in an editable field.
void QuickRewrite::handleTripleTap()
{
    takeSelection([this](const std::optional<QString> &copied) {
        const QPointF mouse = m_services.desktop->mouseLocation();
        if (copied && !copied->isEmpty()) {
            Q_EMIT panelRequested(*copied, mouse);
            return;
        }
        const auto context = m_services.desktop->captureWindowContext();
        if (context && !context->isEmpty())
            Q_EMIT contextPanelRequested(*context, mouse);
    });
}

QuickRewrite::Request QuickRewrite::requestFor(
    const QString &text, const std::optional<QString> &bundleId) const
{
    // Stays empty when there is no preset manager or presets are overridden, and the saved choices
    // then apply.
    std::optional<AppPreset> preset;
    if (m_services.presets && !m_services.presets->overridePresets())
        preset = m_services.presets->presetForBundleId(bundleId);

    const SavedChoices saved = SavedChoices::read(*m_services.defaults);
    Request request;
    request.text = text;
    // Each choice is settled by itself: the application's preset, then the saved choice, then a
    // default. A preset that sets only a model leaves action and tone to the saved choices. Tone
    // has no default and may stay empty; language never comes from the preset.
    request.action = preset && preset->action ? *preset->action
                                              : saved.action.value_or(rawValue(TovellaAction::rewrite));
    request.model
        = preset && preset->modelId ? *preset->modelId : saved.model.value_or(RewritePolicy::defaultModel());
    request.tone = preset && preset->tone ? preset->tone : saved.tone;
    request.language = saved.language.value_or(rawValue(TargetLanguage::english));
    // Must come last, as it replaces even a model set by the preset.
    if (RewritePolicy::usesFastModel(request.action, RewritePolicy::FastModelRule::always, false))
        request.model = RewritePolicy::fastModel();
    return request;
}

void QuickRewrite::performQuickRewrite(const QString &text)
{
    // A request made during a rewrite is dropped, not queued. The flag is set before the signals
    // go out, so a slot that calls back in is turned away as well.
    if (m_isProcessingQuickMode)
        return;
    m_isProcessingQuickMode = true;
    Q_EMIT processingStarted();
    if (m_services.settings->soundEnabled())
        Q_EMIT startSoundDue();

    // The window the text was just copied from: the answer goes back there.
    std::optional<FrontmostApplication> source;
    if (m_services.running)
        source = m_services.running->frontmostApplication();
    std::optional<QString> bundleId;
    // An empty id counts as no application, so the preset lookup gets none and not an empty
    // string.
    if (source && !source->id.isEmpty())
        bundleId = source->id;
    runRewrite(requestFor(text, bundleId), source);
}

// The parameters are taken by value because the coroutine outlives its caller's locals; references
// would dangle after the first suspension.
QCoro::Task<> QuickRewrite::runRewrite(Request request, std::optional<FrontmostApplication> source)
{
    // This object may be deleted while the coroutine is suspended, so self is checked after the
    // waits and before any member is touched.
    QPointer<QuickRewrite> self(this);
    const TokenWaitResult wait = co_await waitForIdToken(*m_services.api, *m_services.clock, tokenWait);
    if (!self)
        co_return;
    // The flag is cleared here too, or no later rewrite could start. The text travels with
    // signInNeeded, so its receiver still has it.
    if (!wait.hasToken) {
        m_isProcessingQuickMode = false;
        Q_EMIT processingEnded();
        Q_EMIT signInNeeded(request.text);
        Q_EMIT rewriteEnded();
        co_return;
    }

    const QString model = m_services.models ? m_services.models->validModelId(request.model) : request.model;
    // The request holds a tone and a language whatever the action; they are sent only where the
    // action uses them, the language for translate alone.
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
        // Kept and handled below, so one check of self covers both success and failure. When the
        // stream breaks off, the part already received is dropped and nothing is pasted.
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
    // Cleared before any signal, so a slot may start the next rewrite.
    m_isProcessingQuickMode = false;
    Q_EMIT processingEnded();

    const QString trimmed = unicode::trimmedWhitespaceAndNewlines(result);
    // The answer matches the sentinel in any letter case, and outer whitespace is ignored: "Hi
    // there" and "Hi there" with a final newline are the same. Only the grammar action acts on
    // this; for others an unchanged answer is pasted like any other.
    const bool noChange
        = trimmed.toUpper() == noChangeSentinel || trimmed == unicode::trimmedWhitespaceAndNewlines(text);
    if (action == u"grammar" && noChange) {
        Q_EMIT notice(QStringLiteral("No changes needed"), QStringLiteral("checkmark.circle.fill"), 1.5);
    } else if (!trimmed.isEmpty()) {
        // A blank answer is no rewrite: pasting it would wipe the selection.
        Q_EMIT rewritten(text, result);
        // The untrimmed result is pasted; the trimmed one serves only the comparisons.
        pasteIntoSource(result, source);
    }
    Q_EMIT rewriteEnded();
}

void QuickRewrite::pasteIntoSource(const QString &result, const std::optional<FrontmostApplication> &source)
{
    // A quick rewrite happens out of sight, so a result that could not go
    // back is told; the context panel's Replace, clicked while the user
    // watched the result, only leaves it on the clipboard.
    m_services.output->pasteIntoSource(result, source, {0, pasteDelayMs}, this, [this](bool pasted) {
        if (!pasted)
            Q_EMIT notice(tr("The window the text came from is gone. The rewrite is on the clipboard."),
                QStringLiteral("doc.on.clipboard"), 3.0);
    });
}

// Ends the rewrite in the same order as finishQuickRewrite, with the error's description in place
// of the result.
void QuickRewrite::handleQuickRewriteError(const std::exception_ptr &error)
{
    m_isProcessingQuickMode = false;
    Q_EMIT processingEnded();
    Q_EMIT failed(describeError(error));
    Q_EMIT rewriteEnded();
}

} // namespace tovella

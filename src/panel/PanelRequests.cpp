/*
 * Runs the panels' model requests as coroutines and reports their outcome through signals. A start
 * method first supersedes its slot, then launches a coroutine with the slot's new generation
 * number. The coroutine stores its stream in the slot, reads it chunk by chunk, and after each
 * wait checks that the object still exists and its number is still the newest; if not, it leaves
 * without a signal. Actions and context requests go through streamAnswer and forward chunks as
 * they arrive, while reply options are collected whole and parsed at the end.
 */
#include "PanelRequests.h"

#include "PanelPresentation.h"
#include "model/APIError.h"
#include "model/APIService.h"
#include "model/Errors.h"
#include "model/ModelService.h"
#include "model/RawEnum.h"
#include "model/RewriteFailure.h"
#include "model/RewritePolicy.h"
#include "model/SavedChoices.h"
#include "model/UnicodeText.h"
#include "platform/DefaultsStore.h"
#include "platform/net/HttpRules.h"

#include <QLoggingCategory>
#include <QPointer>

namespace tovella {

Q_DECLARE_LOGGING_CATEGORY(lcPanel)

namespace {

// Ends a stream its reader no longer wants: the reader resumes with a
// cancellation and writes nothing, and the transfer beneath it stops.
void cancelStream(std::optional<RewriteStream> &stream)
{
    // The slot holds a copy of the stream the coroutine is reading, so finishing it here wakes
    // that reader. An empty slot is fine, which makes repeated calls harmless.
    if (stream)
        stream->finish(
            std::make_exception_ptr(TransportError(net::transportFailure(net::TransportKind::Cancelled))));
    stream.reset();
}

bool isAPIError(const std::exception_ptr &failure)
{
    // Rethrowing is how the type behind an exception_ptr is found. The pointer must not be null,
    // so callers test the failure first.
    try {
        std::rethrow_exception(failure);
    } catch (const APIError &) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isRateLimit(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const APIError &error) {
        return error.kind() == APIError::Kind::rateLimited;
    } catch (...) {
        return false;
    }
}

} // namespace

PanelRequests::PanelRequests(APIService *api, ModelService *models, DefaultsStore *defaults, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_models(models)
    , m_defaults(defaults)
{ }

PanelRequests::~PanelRequests()
{
    // A reader woken here finds an outdated generation; one that resumes after destruction finds
    // its QPointer null. Either way it emits nothing.
    supersede();
    supersedeSuggestions();
}

QString PanelRequests::rememberedModelId() const
{
    // The saved id may have left the catalogue, so the requests here pass it through validModelId
    // before use.
    return SavedChoices::read(*m_defaults).model.value_or(RewritePolicy::defaultModel());
}

// The action and context requests share one answer: whatever starts a new
// one, or opens, collapses or hides a panel, ends the one running, which then
// reports nothing.
void PanelRequests::supersede()
{
    // The number must change before the stream is finished: a reader resumed by the cancellation
    // then sees it is outdated, instead of reporting the cancellation as a failed answer.
    ++m_generation;
    cancelStream(m_stream);
}

void PanelRequests::supersedeSuggestions()
{
    // A separate number lets reply options load while an answer runs, without either ending the
    // other.
    ++m_suggestionsGeneration;
    cancelStream(m_suggestionsStream);
}

// Leaving the loop because the request is outdated also returns no failure, which looks like
// success. Callers must therefore repeat the check before they report anything or touch a member.
QCoro::Task<PanelRequests::StreamEnd> PanelRequests::streamAnswer(RewriteStream stream, quint64 generation)
{
    QPointer<PanelRequests> self(this);
    std::exception_ptr failure;
    try {
        while (auto chunk = co_await stream.next()) {
            // self is tested first, since isCurrent reads a member of an object that may be gone.
            if (!self || !isCurrent(generation))
                break;
            Q_EMIT answerChunk(*chunk);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_return StreamEnd {failure};
}

// Requests of the floating panel.

void PanelRequests::startAction(
    const FloatingPanelAction &action, const QString &text, const QString &selectedModelId)
{
    supersede();
    // An explicit choice is used as given; only the remembered model is validated.
    QString model
        = !selectedModelId.isEmpty() ? selectedModelId : m_models->validModelId(rememberedModelId());
    // The request is built with an empty text just to learn its action name. When the rule picks
    // the fast model, it overrides even an explicit choice, and modelChosen tells the controller.
    if (RewritePolicy::usesFastModel(action.request(QString()).action,
            RewritePolicy::FastModelRule::unlessTeamKeys, m_models->byokEnabled())) {
        model = RewritePolicy::fastModel();
        Q_EMIT modelChosen(model);
    }
    runAction(m_generation, action, text, model);
}

// The parameters are taken by value because the coroutine outlives the call, and references to the
// caller's objects could dangle after the first wait.
QCoro::Task<> PanelRequests::runAction(
    quint64 generation, FloatingPanelAction action, QString text, QString model)
{
    QPointer<PanelRequests> self(this);
    const FloatingPanelAction::Request request = action.request(text);
    RewriteStream stream
        = m_api->streamRewrite(request.text, request.action, model, request.tone, request.language);
    m_stream = stream;
    const std::exception_ptr failure = (co_await streamAnswer(stream, generation)).failure;
    // Must come before the reset: once superseded, m_stream may already hold a newer request's
    // stream, which would be dropped here.
    if (!self || !isCurrent(generation))
        co_return;
    m_stream.reset();
    if (failure) {
        // A rate limit is left out of the log but still reported to the user like other failures.
        if (!isRateLimit(failure))
            qCDebug(lcPanel).noquote()
                << "DEBUG FloatingPanel: Model" << model << "failed:" << describeError(failure);
        Q_EMIT answerFailed(rewriteFailureMessage(failure));
        co_return;
    }
    Q_EMIT actionAnswered();
}

// Requests of the context-mode panel.

void PanelRequests::startContext(const ContextRequest &request)
{
    supersede();
    runContext(m_generation, request);
}

QCoro::Task<> PanelRequests::runContext(quint64 generation, ContextRequest request)
{
    QPointer<PanelRequests> self(this);
    // Unlike startAction, an explicit choice is validated here as well.
    const QString model = m_models->validModelId(
        !request.selectedModelId.isEmpty() ? request.selectedModelId : rememberedModelId());
    qCDebug(lcPanel).noquote() << "DEBUG ContextMode: Using model" << model
                               << QStringLiteral("(selectedModelId=%1)").arg(request.selectedModelId);
    QString text;
    switch (request.tab) {
    case ContextModeTab::rewrite:
    case ContextModeTab::prompt:
        text = request.input;
        break;
    case ContextModeTab::suggestReply:
        // A picked option "accept the invite" becomes "Write a reply that: accept the invite".
        // Without one, the general sentence is sent; the typed input is not used on this tab.
        text = request.suggestion
            ? QStringLiteral("Write a reply that: ") + *request.suggestion
            : QStringLiteral("Please suggest an appropriate reply based on the context.");
        break;
    }
    const QString action = rawValue(request.tab);
    // No tone is sent as an absent value, not as the word for none.
    const std::optional<QString> tone
        = request.tone == WritingTone::none ? std::nullopt : std::optional(rawValue(request.tone));
    // A disabled context is absent, which differs from an enabled but empty one.
    const std::optional<QString> context
        = request.contextEnabled ? std::optional(request.context) : std::nullopt;
    qCDebug(lcPanel).noquote() << QStringLiteral(
        "DEBUG ContextMode: action=%1, textLength=%2, contextEnabled=%3, contextLength=%4")
                                      .arg(action)
                                      .arg(unicode::graphemeCount(text))
                                      .arg(request.contextEnabled ? u"true" : u"false")
                                      .arg(context ? unicode::graphemeCount(*context) : 0);

    RewriteStream stream = m_api->streamRewrite(text, action, model, tone, std::nullopt, context);
    m_stream = stream;
    const std::exception_ptr failure = (co_await streamAnswer(stream, generation)).failure;
    // The same guard as in runAction, as both share the slot.
    if (!self || !isCurrent(generation))
        co_return;
    m_stream.reset();
    if (failure) {
        qCDebug(lcPanel).noquote() << "DEBUG ContextMode:"
                                   << (isAPIError(failure) ? QStringLiteral("APIError - ")
                                                           : QStringLiteral("Unexpected error - "))
                + describeError(failure);
        Q_EMIT answerFailed(rewriteFailureMessage(failure));
        co_return;
    }
    Q_EMIT contextAnswered();
}

void PanelRequests::startSuggestions(const QString &context)
{
    supersedeSuggestions();
    runSuggestions(m_suggestionsGeneration, context);
}

QCoro::Task<> PanelRequests::runSuggestions(quint64 generation, QString context)
{
    QPointer<PanelRequests> self(this);
    // Captures by reference are fine here: the lambda and what it refers to live in the same
    // coroutine frame.
    const auto current = [&] { return self && m_suggestionsGeneration == generation; };

    // Reply options use the remembered model, not the one selected in the panel.
    const QString model = m_models->validModelId(rememberedModelId());
    RewriteStream stream
        = m_api->streamRewrite(QStringLiteral("Analyze the context and suggest reply options."),
            QStringLiteral("suggestReplyOptions"), model, std::nullopt, std::nullopt, context);
    m_suggestionsStream = stream;
    QString answer;
    std::exception_ptr failure;
    try {
        // Chunks are gathered and not emitted, because a partial JSON array cannot be parsed.
        while (auto chunk = co_await stream.next()) {
            if (!current())
                co_return;
            answer += *chunk;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current())
        co_return;
    m_suggestionsStream.reset();
    // A stream failure discards whatever text had arrived. An answer of "[]" parses and is
    // reported as ready with an empty list; only an unreadable answer gets the parse message.
    if (failure) {
        Q_EMIT suggestionsFailed(rewriteFailureMessage(failure));
    } else if (auto suggestions = PanelPresentation::parseReplySuggestions(answer)) {
        Q_EMIT suggestionsReady(*suggestions);
    } else {
        Q_EMIT suggestionsFailed(QStringLiteral("Failed to parse suggestions"));
    }
}

} // namespace tovella

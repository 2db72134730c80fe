/*
 * Holds the state the popover shows and runs the work that changes it: loading the account,
 * following the user's document, signing out and streaming rewrites. The long jobs are coroutines,
 * so this object may be destroyed or a newer rewrite may start at any suspension; each job checks
 * for that before it touches members again. Loading the account ends by starting the document
 * listener, which fills in the team fields. A rewrite waits for the token, then tries its
 * candidate models in turn until one stream runs to its end.
 */
#include "TovellaViewModel.h"

#include "model/APIService.h"
#include "model/AuthService.h"
#include "model/ModelService.h"
#include "model/PopoverChoicesModel.h"
#include "model/RewriteFailure.h"
#include "model/TokenWait.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/DocumentListener.h"
#include "platform/FirestoreDocumentListener.h"

#include <QLoggingCategory>
#include <QPointer>

namespace tovella {

Q_LOGGING_CATEGORY(lcViewModel, "tovella.popover", QtInfoMsg)

TovellaViewModel::TovellaViewModel(APIService *api, AuthService *auth, ModelService *models,
    ListenerFactory db, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_auth(auth)
    , m_models(models)
    , m_dbFactory(std::move(db))
    , m_clock(clock ? clock : Clock::system())
    , m_choices(new PopoverChoicesModel(models, this))
{ }

TovellaViewModel::~TovellaViewModel()
{
    // Ends the listener and flags the running rewrite, whose coroutine may still be suspended. The
    // flag is shared, so that coroutine can read it after this object is gone.
    stopListeners();
    if (m_currentRewriteCancelled)
        *m_currentRewriteCancelled = true;
}

TovellaViewModel *TovellaViewModel::shared()
{
    // Built on the first call and kept for the life of the process. The listener factory is only
    // stored here; it runs when a user document is first to be followed.
    static auto *model
        = new TovellaViewModel(APIService::shared(), AuthService::shared(), ModelService::shared(), [] {
              auto *api = APIService::shared();
              auto *db = new FirestoreDocumentListener(
                  FirestoreDocumentListener::defaultBaseUrl(), AppConfig::load().firebaseProjectId,
                  [api] { return api->idToken(); }, [api] { return api->refreshToken(); });
              return static_cast<DocumentListener *>(db);
          });
    return model;
}

// Published state: signals fire only on a real change.

void TovellaViewModel::setOutputText(const QString &value)
{
    if (m_outputText == value)
        return;
    // Stored before the signal, so a slot that reads the property back sees the new value. The
    // setters below keep the same order.
    m_outputText = value;
    Q_EMIT outputTextChanged(m_outputText);
}

void TovellaViewModel::setLastBeforeText(const QString &value)
{
    if (m_lastBeforeText == value)
        return;
    m_lastBeforeText = value;
    Q_EMIT lastBeforeTextChanged(m_lastBeforeText);
}

void TovellaViewModel::setLastAfterText(const QString &value)
{
    if (m_lastAfterText == value)
        return;
    m_lastAfterText = value;
    Q_EMIT lastAfterTextChanged(m_lastAfterText);
}

void TovellaViewModel::setErrorMessage(const std::optional<QString> &value)
{
    // No message and an empty message are different values here, so going from one to the other
    // does signal.
    if (m_errorMessage == value)
        return;
    m_errorMessage = value;
    Q_EMIT errorMessageChanged();
}

void TovellaViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged(value);
}

void TovellaViewModel::setTeamName(const std::optional<QString> &value)
{
    if (m_teamName == value)
        return;
    m_teamName = value;
    Q_EMIT teamNameChanged();
}

void TovellaViewModel::setTeamRole(const std::optional<QString> &value)
{
    if (m_teamRole == value)
        return;
    m_teamRole = value;
    Q_EMIT teamRoleChanged();
}

void TovellaViewModel::setUserEmail(const std::optional<QString> &value)
{
    if (m_userEmail == value)
        return;
    m_userEmail = value;
    Q_EMIT userEmailChanged();
}

// Account

QCoro::Task<> TovellaViewModel::loadUserInfo()
{
    QPointer<TovellaViewModel> self(this);
    const auto [hasToken, pauses] = co_await waitForIdToken(*m_api, *m_clock, tokenWait);
    // Tested before any member is used, as the object may have gone during the wait.
    if (!self)
        co_return;
    qCDebug(lcViewModel).noquote() << QStringLiteral(
        "DEBUG ViewModel: Auth wait complete after %1 attempts, isAuthenticated=%2")
                                          .arg(pauses)
                                          .arg(hasToken ? QStringLiteral("true") : QStringLiteral("false"));
    if (!hasToken)
        co_return;

    const AuthUserPtr user = m_auth->currentUser();
    // An empty address is stored as no address, so readers have one missing case to handle.
    setUserEmail(user && !user->email.isEmpty() ? std::optional<QString>(user->email) : std::nullopt);
    qCDebug(lcViewModel).noquote() << QStringLiteral("DEBUG ViewModel: Authenticated, email=%1")
                                          .arg(m_userEmail.value_or(QStringLiteral("nil")));

    // Both calls start at once; the answers are taken in a fixed order.
    QCoro::Task<InitResponse> init = m_api->initUser();
    QCoro::Task<UserInfo> info = m_api->getUserInfo();
    QString status;
    // The failure is carried out of the handler as text because co_await is not allowed inside a
    // catch block, and the second call still has to be awaited.
    std::optional<QString> initFailure;
    try {
        const InitResponse answer = co_await std::move(init);
        status = answer.status;
    } catch (const std::exception &error) {
        initFailure = describeError(error);
    }
    if (initFailure) {
        // The record call is let run to its end before giving up.
        try {
            // Its result and its own failure are both dropped: the first failure has already
            // decided the outcome and is the one logged.
            co_await std::move(info);
        } catch (...) { }
        if (self)
            qCDebug(lcViewModel).noquote()
                << QStringLiteral("DEBUG ViewModel: Failed to load user info: ") + *initFailure;
        co_return;
    }
    try {
        co_await std::move(info);
    } catch (const std::exception &error) {
        if (self)
            qCDebug(lcViewModel).noquote()
                << QStringLiteral("DEBUG ViewModel: Failed to load user info: ") + describeError(error);
        co_return;
    }
    // Both calls succeeded, but the object may have gone during either of them.
    if (!self)
        co_return;
    qCDebug(lcViewModel).noquote() << QStringLiteral("User init result: ") + status;
    startUserListener();
}

void TovellaViewModel::startUserListener()
{
    const AuthUserPtr user = m_auth->currentUser();
    if (!user)
        return;
    // The earlier listener is removed first, so that calling this again, perhaps for another user,
    // does not leave two documents feeding the same fields.
    if (m_userListener)
        m_userListener->remove();
    // Created on first need and reused after that. A listener that comes without a parent is given
    // this one, so it is deleted along with the view model.
    if (!m_db && m_dbFactory) {
        m_db = m_dbFactory();
        if (m_db && !m_db->parent())
            m_db->setParent(this);
    }
    if (!m_db)
        return;
    // The callback may be called after this object has gone, so it holds a guarded pointer in
    // place of this.
    QPointer<TovellaViewModel> self(this);
    m_userListener
        = m_db->listen(QString::fromLatin1(usersCollection), user->uid, [self](const DocumentEvent &event) {
              if (self)
                  self->handleUserDocument(event);
          });
}

bool TovellaViewModel::isListening() const
{
    return m_userListener != nullptr;
}

void TovellaViewModel::handleUserDocument(const DocumentEvent &event)
{
    // An error or a missing document leaves the team fields as they were; only a document with
    // fields changes them.
    switch (event.kind) {
    case DocumentEvent::Kind::error:
        qCDebug(lcViewModel).noquote() << QStringLiteral("User listener error: ") + event.error;
        return;
    case DocumentEvent::Kind::noDocument:
        return;
    case DocumentEvent::Kind::fields:
        break;
    }
    // A field that is missing or not a string reads as no value. A document without teamName
    // therefore clears the name shown before.
    const auto text = [&event](const char *name) -> std::optional<QString> {
        const QVariant value = event.data.value(QString::fromLatin1(name));
        if (value.typeId() == QMetaType::QString)
            return value.toString();
        return std::nullopt;
    };
    setTeamName(text("teamName"));
    setTeamRole(text("teamRole"));
}

void TovellaViewModel::stopListeners()
{
    if (m_userListener)
        m_userListener->remove();
}

QCoro::Task<> TovellaViewModel::signOut()
{
    // The keyring answers in its own time: decide once the sign-in service has.
    QPointer<TovellaViewModel> self(this);
    co_await m_auth->signOut();
    if (!self)
        co_return;
    // A failed sign-out leaves the user signed in: the token and the document
    // listener stay, so the account keeps working.
    if (!m_auth->isAuthenticated()) {
        stopListeners();
        m_api->setIdToken(std::nullopt);
    }
    // Cleared whether or not the sign-out succeeded.
    setOutputText(QString());
}

// Rewrite

QCoro::Task<> TovellaViewModel::rewrite(QString text, TovellaAction action, QString model, WritingTone tone,
    std::optional<TargetLanguage> language, QStringList fallbackModels)
{
    // Returns before any state is touched, so an empty request neither cancels a running rewrite
    // nor clears its output.
    if (text.isEmpty())
        co_return;
    QPointer<TovellaViewModel> self(this);
    const QUuid requestId = QUuid::createUuid();
    // Names the newest request. Older coroutines compare their own id with it and stop when they
    // differ.
    m_lastRewriteRequestId = requestId;
    if (m_currentRewriteCancelled)
        *m_currentRewriteCancelled = true;
    // Each run gets a flag of its own. Setting a common flag back to false would revive the older
    // run that was just cancelled.
    auto cancelled = std::make_shared<bool>(false);
    m_currentRewriteCancelled = cancelled;

    // Reset before the first suspension, so the popover shows the new request at once and not the
    // previous result while the token is awaited.
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    setOutputText(QString());

    const TokenWaitResult wait = co_await waitForIdToken(*m_api, *m_clock, tokenWait);
    if (!self)
        co_return;
    if (!wait.hasToken) {
        // Only the newest request speaks: an older one's failed wait must not
        // end a newer request's loading or overwrite its state.
        if (m_lastRewriteRequestId == requestId) {
            setErrorMessage(QStringLiteral("Please sign in to continue"));
            setIsLoading(false);
        }
        co_return;
    }

    // The requested model, as validModelId returns it, goes first and the fallbacks follow in the
    // given order: A with fallbacks B and C is tried as A, B, C. The list therefore has at least
    // one entry.
    QStringList candidates {m_models->validModelId(model)};
    candidates += fallbackModels;
    co_await runCandidates(requestId, cancelled, text, action, candidates, tone, language);
}

QCoro::Task<> TovellaViewModel::runCandidates(QUuid requestId, std::shared_ptr<bool> cancelled, QString text,
    TovellaAction action, QStringList candidates, WritingTone tone, std::optional<TargetLanguage> language)
{
    QPointer<TovellaViewModel> self(this);
    // True while this run may still write state. self is tested first, because the request id
    // cannot be read from a destroyed object. It has to be asked again after each co_await.
    const auto current = [&] { return self && !*cancelled && self->m_lastRewriteRequestId == requestId; };
    std::exception_ptr lastError;
    bool lastWasCancellation = false;

    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (!current())
            co_return;
        const QString &candidate = candidates[i];
        // Drops the partial text of a candidate that failed midway, so the next one's chunks are
        // not appended to it.
        setOutputText(QString());
        if (i > 0)
            qCDebug(lcViewModel).noquote()
                << QStringLiteral("DEBUG TovellaViewModel: Trying fallback model ") + candidate;

        // No tone and no language are passed as missing values, not as names of their own.
        RewriteStream stream = m_api->streamRewrite(text, rawValue(action), candidate,
            tone == WritingTone::none ? std::nullopt : std::optional<QString>(rawValue(tone)),
            language ? std::optional<QString>(rawValue(*language)) : std::nullopt);
        try {
            while (true) {
                std::optional<QString> chunk = co_await stream.next();
                // Checked before the chunk is used, so a late chunk from a replaced run cannot end
                // up in the newer run's output.
                if (!current())
                    co_return;
                // An empty optional marks the end of the stream and leads on to the success steps
                // below the handlers.
                if (!chunk)
                    break;
                setOutputText(m_outputText + *chunk);
            }
        } catch (const APIError &error) {
            if (!current())
                co_return;
            // A rate limit ends the run with its own message; the remaining fallbacks are not
            // tried.
            if (error.kind() == APIError::Kind::rateLimited) {
                setErrorMessage(error.description());
                setIsLoading(false);
                co_return;
            }
            qCDebug(lcViewModel).noquote() << QStringLiteral("DEBUG TovellaViewModel: Model %1 failed: %2")
                                                  .arg(candidate, error.description());
            // Kept beyond the handler, because the message is made only after all candidates have
            // failed. Each failure replaces the one before it.
            lastError = std::current_exception();
            lastWasCancellation = false;
            continue;
        } catch (const TransportError &error) {
            if (!current())
                co_return;
            lastError = std::current_exception();
            // Noted apart from other failures, as a cancelled transport is neither logged nor
            // shown as an error. The loop still goes on to the next candidate if this run is
            // current.
            lastWasCancellation = error.kind() == TransportError::Kind::Cancelled;
            if (!lastWasCancellation)
                qCDebug(lcViewModel).noquote()
                    << QStringLiteral("DEBUG TovellaViewModel: Model %1 failed: %2")
                           .arg(candidate, error.description());
            continue;
        } catch (const std::exception &error) {
            if (!current())
                co_return;
            qCDebug(lcViewModel).noquote() << QStringLiteral("DEBUG TovellaViewModel: Model %1 failed: %2")
                                                  .arg(candidate, describeError(error));
            lastError = std::current_exception();
            lastWasCancellation = false;
            continue;
        }

        // Reached only when a stream ended without an exception, so the before and after texts
        // belong to one finished rewrite and partial output is not recorded.
        setLastBeforeText(text);
        setLastAfterText(m_outputText);
        qCDebug(lcViewModel).noquote()
            << QStringLiteral("DEBUG ViewModel: Rewrite success, action=%1, model=%2")
                   .arg(rawValue(action), candidate);
        setIsLoading(false);
        co_return;
    }

    if (!current())
        co_return;
    // Only the last candidate's outcome counts: if A fails and B is then cancelled, no message is
    // set. Loading ends in either case.
    if (lastError && !lastWasCancellation)
        setErrorMessage(rewriteFailureMessage(lastError));
    setIsLoading(false);
}

} // namespace tovella

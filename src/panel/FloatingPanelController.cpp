/*
 * Drives both rewrite panels from one set of published fields, changed through setters whose
 * signals the views follow. Showing a panel builds the windows on first use, ends whatever was
 * running and resets the fields before the window appears. An answer arrives as chunks appended to
 * m_result and is completed by one finishing step that fills in name placeholders; from there it
 * can be copied, pasted back or partly reverted. Since the panels share result, error and busy
 * flag, an old request has to be superseded before a new one writes.
 */
#include "FloatingPanelController.h"

#include "PanelOutput.h"
#include "PanelPresentation.h"
#include "PanelRequests.h"
#include "PanelWindows.h"
#include "model/APIService.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/TovellaViewModel.h"
#include "model/UnicodeText.h"
#include "model/WhitelistManager.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/InputMonitor.h"

#include <QLoggingCategory>

namespace tovella {

// Off unless enabled through QT_LOGGING_RULES ("tovella.panel.debug=true").
Q_LOGGING_CATEGORY(lcPanel, "tovella.panel", QtInfoMsg)

namespace {

QString pointText(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

} // namespace

FloatingPanelController::FloatingPanelController()
    : FloatingPanelController(Services())
{ }

FloatingPanelController::FloatingPanelController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    // The fallbacks are filled in first because PanelRequests is handed some of these pointers
    // below. An injected service is kept, and its shared instance is not asked for here.
    if (!m_services.api)
        m_services.api = APIService::shared();
    if (!m_services.models)
        m_services.models = ModelService::shared();
    if (!m_services.defaults)
        m_services.defaults = DefaultsStore::shared();
    if (!m_services.settings)
        m_services.settings = ShortcutSettings::shared();
    if (!m_services.whitelist)
        m_services.whitelist = WhitelistManager::shared();
    if (!m_services.viewModel)
        m_services.viewModel = TovellaViewModel::shared();
    if (!m_services.clock)
        m_services.clock = Clock::system();

    m_windows = std::make_unique<PanelWindows>(this);
    m_requests = new PanelRequests(m_services.api, m_services.models, m_services.defaults, this);
    m_output = new PanelOutput(m_services.output, this);
    // The request part can change the model too; going through the setter lets the views follow.
    connect(m_requests, &PanelRequests::modelChosen, this, &FloatingPanelController::setSelectedModelId);
    connect(m_requests, &PanelRequests::answerChunk, this, &FloatingPanelController::onAnswerChunk);
    connect(m_requests, &PanelRequests::answerFailed, this, &FloatingPanelController::onAnswerFailed);
    connect(m_requests, &PanelRequests::actionAnswered, this, &FloatingPanelController::onActionAnswered);
    connect(m_requests, &PanelRequests::contextAnswered, this, &FloatingPanelController::onContextAnswered);
    connect(m_requests, &PanelRequests::suggestionsReady, this, [this](const QStringList &suggestions) {
        setReplySuggestions(suggestions);
        setLoadingSuggestions(false);
    });
    // A failed fetch reports through the same error field as the other requests but clears only
    // its own busy flag, so an answer still streaming stays marked as running.
    connect(
        m_requests, &PanelRequests::suggestionsFailed, this, [this](const std::optional<QString> &message) {
            setErrorMessage(message);
            setLoadingSuggestions(false);
        });
}

FloatingPanelController::~FloatingPanelController()
{
    // QObject's destructor would drop this connection only after the members are gone, so it is
    // cut first and no click reaches a half-destroyed controller. Without a click monitor the
    // handle is empty and this does nothing.
    disconnect(m_clickConnection);
    // What still runs ends without writing; the windows go before the state
    // they show.
    delete m_requests;
    // Left to member destruction, m_windows would outlive the fields declared after it, such as
    // m_result, because members are destroyed in reverse order.
    m_windows.reset();
}

FloatingPanelView *FloatingPanelController::panelWindow() const
{
    return m_windows->panel();
}

ContextModePanelView *FloatingPanelController::contextPanelWindow() const
{
    return m_windows->contextPanel();
}

FloatingPanelController *FloatingPanelController::shared()
{
    // Created on the first call and held by pointer, so no destructor runs for it when statics are
    // torn down at exit.
    static auto *controller = new FloatingPanelController();
    return controller;
}

void FloatingPanelController::setDesktop(
    TextOutput *output, RunningApplications *running, InputMonitor *clickMonitor)
{
    m_services.output = output;
    m_services.running = running;
    m_services.clickMonitor = clickMonitor;
    // PanelOutput received its output in the constructor and needs the new pointer passed on. The
    // click monitor is read once, in setUp, so replacing it after that has no effect on the
    // connection.
    m_output->setOutput(output);
}

void FloatingPanelController::setUp()
{
    // A second pass would connect the monitor again, and each press would then be handled twice.
    if (m_isSetup)
        return;
    m_isSetup = true;
    m_windows->createPanel();
    if (m_services.clickMonitor) {
        m_clickConnection = connect(
            m_services.clickMonitor, &InputMonitor::mouseDown, this, [this](const PointerPress &press) {
                // Presses come in Qt's coordinates and are converted to bottom-left ones. The
                // geometry is fetched for each press, so a changed screen layout is taken into
                // account.
                handleOutsideClick(ScreenGeometry::current().fromQt(press.position), press.time);
            });
    }
}

QString FloatingPanelController::rememberedModelId() const
{
    return m_requests->rememberedModelId();
}

void FloatingPanelController::showPanelDirectly(const QString &text, QPointF point)
{
    setUp();
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: showPanelDirectly called at" << pointText(point);
    // A request still running for the previous selection, or for the
    // context panel, no longer writes; only one panel is open at a time.
    endRequest();
    endSuggestions();
    m_windows->hideContextPanel();
    setContextMode(false);
    // The text is set before the tab is cleared. Coming from a result, the content view then
    // builds its preview once, from the new text, and not first from the old one.
    setSelectedText(text);
    setResult(QString());
    setErrorMessage(std::nullopt);
    setSelectedTab(std::nullopt);
    setSelectedModelId(m_services.models->validModelId(rememberedModelId()));
    m_windows->showPanel(point);
    // From here on an outside press can close the panel, since handleOutsideClick checks this flag
    // when context mode is off.
    setPanelExpanded(true);
}

void FloatingPanelController::showContextModePanel(const QString &context, QPointF point)
{
    setUp();
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: showContextModePanel called at" << pointText(point);
    // Must be read before the context panel comes up and brings this application to the front;
    // otherwise replaceInOriginalApp would aim at ourselves. Without a source of running
    // applications any earlier value is cleared.
    m_originalApp = m_services.running ? m_services.running->frontmostApplication() : std::nullopt;

    // Only one panel is open at a time: an outside click must never be spent
    // on a window the user can no longer see.
    m_windows->hidePanel();
    endRequest();
    endSuggestions();

    // runContextMode and fetchReplySuggestions return at once while this flag is false.
    setContextMode(true);
    setSelectedTab(std::nullopt);
    setSelectedModelId(rememberedModelId());
    setContextText(context);
    setContextEnabled(true);
    setContextModeTab(ContextModeTab::rewrite);
    setContextModeInput(QString());
    setResult(QString());
    setErrorMessage(std::nullopt);
    setPanelExpanded(false);

    // Unlike the floating panel this one takes the keyboard: the user types
    // into it.
    m_windows->showContextPanel(point);
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Context captured"
                               << unicode::graphemeCount(m_contextText) << "chars";
}

void FloatingPanelController::hideAll()
{
    // The windows exist only after setUp, but the requests and state below are reset either way.
    if (m_isSetup) {
        m_windows->hidePanel();
        m_windows->hideContextPanel();
    }
    endRequest();
    endSuggestions();
    setPanelExpanded(false);
    setContextMode(false);
    setResult(QString());
    setErrorMessage(std::nullopt);
}

void FloatingPanelController::collapsePanel()
{
    endRequest();
    // The fade may finish after the controller is gone, so the callback checks a guarded pointer.
    // Clearing the state is left to that callback, while the request is stopped at once.
    QPointer<FloatingPanelController> self(this);
    auto finish = [self] {
        if (!self)
            return;
        self->setPanelExpanded(false);
        self->setResult(QString());
        self->setErrorMessage(std::nullopt);
    };
    m_windows->fadeOutPanel(finish);
}

void FloatingPanelController::hideContextModePanel()
{
    endRequest();
    endSuggestions();
    QPointer<FloatingPanelController> self(this);
    auto finish = [self] {
        if (!self)
            return;
        // Besides the answer, the captured text and the typed input are dropped; the tab, the tone
        // and m_originalApp keep their values.
        self->setContextMode(false);
        self->setContextText(QString());
        self->setContextModeInput(QString());
        self->setResult(QString());
        self->setErrorMessage(std::nullopt);
    };
    m_windows->fadeOutContextPanel(finish);
}

void FloatingPanelController::handleOutsideClick(QPointF point, std::optional<quint64> time)
{
    // A press on another window or menu of this application can lie outside the panel's frame, so
    // it is ruled out before the miss tests.
    if (m_windows->pressIsOurs(point, time))
        return;
    // Each show method leaves just one of the two flags set, so a press is tested against the
    // panel that is open.
    if (m_isContextMode) {
        if (m_windows->contextPanelMissed(point))
            hideContextModePanel();
    } else if (m_isPanelExpanded) {
        if (m_windows->panelMissed(point))
            collapsePanel();
    }
}

// Requests. The action and context requests share the result, the error and
// the processing flag; whatever starts a new one, or opens, collapses or hides
// a panel, ends the one running, which then writes nothing.

void FloatingPanelController::performAction(const FloatingPanelAction &action)
{
    // With no selection nothing is touched: an earlier result stays, and so does a running
    // request.
    if (m_selectedText.isEmpty())
        return;
    // Busy throughout: the new request supersedes without clearing the flag.
    m_requests->supersede();
    setProcessing(true);
    setResult(QString());
    setErrorMessage(std::nullopt);
    // Actions compare by kind and argument, so repeating one emits nothing here, while translating
    // into a different language does.
    setLastPerformedAction(action);
    m_requests->startAction(action, m_selectedText, m_selectedModelId);
}

void FloatingPanelController::runContextMode()
{
    if (!m_isContextMode)
        return;
    // Suggesting a reply works without typed input; the other tabs need some, and return before a
    // running request is superseded.
    if (m_contextModeTab != ContextModeTab::suggestReply && m_contextModeInput.isEmpty())
        return;
    m_requests->supersede();
    setProcessing(true);
    setResult(QString());
    setErrorMessage(std::nullopt);
    PanelRequests::ContextRequest request;
    request.tab = m_contextModeTab;
    request.input = m_contextModeInput;
    request.suggestion = m_selectedSuggestion;
    request.tone = m_contextModeTone;
    request.context = m_contextText;
    request.contextEnabled = m_contextEnabled;
    request.selectedModelId = m_selectedModelId;
    m_requests->startContext(request);
}

void FloatingPanelController::fetchReplySuggestions()
{
    // The captured context is all this request sends, so there is nothing to ask when the user has
    // switched it off.
    if (!m_isContextMode || !m_contextEnabled)
        return;
    m_requests->supersedeSuggestions();
    setLoadingSuggestions(true);
    setReplySuggestions({});
    // A choice from the discarded list would otherwise go into the next runContextMode as its
    // suggestion.
    setSelectedSuggestion(std::nullopt);
    setErrorMessage(std::nullopt);
    m_requests->startSuggestions(m_contextText);
}

void FloatingPanelController::endRequest()
{
    // Superseding comes before the flag is cleared: a slot that answers isProcessingChanged by
    // starting a request would otherwise have that new request ended here.
    m_requests->supersede();
    setProcessing(false);
}

void FloatingPanelController::endSuggestions()
{
    m_requests->supersedeSuggestions();
    setLoadingSuggestions(false);
}

void FloatingPanelController::onAnswerChunk(const QString &chunk)
{
    // Chunks "Hel" and "lo" give "Hello" with two resultChanged signals; an empty chunk leaves the
    // value equal and emits nothing.
    setResult(m_result + chunk);
}

void FloatingPanelController::onAnswerFailed(const std::optional<QString> &message)
{
    // The message is in place before the busy flag drops, so a listener on that flag can already
    // read it. Text streamed before the failure stays in m_result.
    setErrorMessage(message);
    setProcessing(false);
}

void FloatingPanelController::onActionAnswered()
{
    // Done on the complete text, because a placeholder may be split between two chunks.
    setResult(m_services.settings->replaceNamePlaceholders(m_result));
    // qCDebug does not evaluate its operands while the category is off, so the grapheme counts
    // cost nothing then.
    qCDebug(lcPanel).noquote() << QStringLiteral(
        "DEBUG FloatingPanel: Stream completed, result length=%1, isEmpty=%2")
                                      .arg(unicode::graphemeCount(m_result))
                                      .arg(m_result.isEmpty() ? u"true" : u"false");
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Result preview:"
                               << unicode::leftGraphemes(m_result, 100) + QStringLiteral("...");
    // m_selectedText is still the text this request was started with: it changes only in
    // showPanelDirectly, which ends the running request first.
    m_services.viewModel->setLastBeforeText(m_selectedText);
    m_services.viewModel->setLastAfterText(m_result);
    setProcessing(false);
}

// Finishes like onActionAnswered but leaves the view model's before and after texts alone, as no
// selection was rewritten.
void FloatingPanelController::onContextAnswered()
{
    setResult(m_services.settings->replaceNamePlaceholders(m_result));
    qCDebug(lcPanel).noquote() << "DEBUG ContextMode: Stream completed, result length="
            + QString::number(unicode::graphemeCount(m_result));
    setProcessing(false);
}

// Taking the result back to the application.

void FloatingPanelController::copyResult()
{
    if (m_result.isEmpty())
        return;
    m_output->copy(m_result);
}

void FloatingPanelController::replaceSelection()
{
    if (m_result.isEmpty())
        return;
    // The result is handed over before collapsePanel, whose callback clears m_result.
    m_output->replaceSelection(m_result);
    collapsePanel();
}

void FloatingPanelController::insertBelowSelection()
{
    if (m_result.isEmpty())
        return;
    m_output->insertBelowSelection(m_result);
    collapsePanel();
}

void FloatingPanelController::replaceInOriginalApp()
{
    if (m_result.isEmpty())
        return;
    // The result goes to the clipboard at once; the application is brought
    // back and pasted into once this panel is gone.
    m_output->replaceInApplication(m_result, m_originalApp);
    // Hidden without the fade: at 150 ms it would still be running when the application is
    // activated after 50 ms.
    m_windows->hideContextPanel();
    setContextMode(false);
}

void FloatingPanelController::keepOriginal(const GrammarCorrection &correction)
{
    // The correction is undone against the selection, so m_selectedText must be the text the
    // result was made from.
    setResult(PanelPresentation::revertCorrection(m_selectedText, m_result, correction));
}

void FloatingPanelController::addToDictionary(const GrammarCorrection &correction)
{
    keepOriginal(correction);
    // A correction can span several words; each becomes its own entry.
    for (const QString &word : correction.originalWords)
        m_services.whitelist->addWord(word);
}

// Placement.

void FloatingPanelController::keepOnScreen(QWidget *window)
{
    PanelWindows::keepOnScreen(window);
}

QPointF FloatingPanelController::panelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse)
{
    // For a pointer at (800, 600) this gives (575, 330): 225 to the left, and a top edge at 580,
    // 20 below the pointer.
    const QPointF proposed(point.x() - panelSize.width() / 2, point.y() - panelSize.height() - pointerGap);
    return constrainedOrigin(proposed, panelSize, screens, mouse);
}

QPointF FloatingPanelController::contextPanelOrigin(
    QPointF point, const ScreenGeometry &screens, QPointF mouse)
{
    // This panel needs 470 points below the pointer. At y = 300 the proposal is -170, which is
    // raised to 10 on a single screen whose visible area starts at 0.
    const QPointF proposed(
        point.x() - contextPanelSize.width() / 2, point.y() - contextPanelSize.height() - pointerGap);
    return constrainedOrigin(proposed, contextPanelSize, screens, mouse);
}

QPointF FloatingPanelController::constrainedOrigin(
    QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse)
{
    return PanelWindows::constrainedOrigin(origin, size, screens, mouse);
}

// Published state: each setter notifies only on a real change.

#define TOVELLA_PANEL_SETTER(Setter, member, signal)                                                         \
    if (member == value)                                                                                     \
        return;                                                                                              \
    member = value;                                                                                          \
    Q_EMIT signal();

void FloatingPanelController::setPanelExpanded(bool value)
{
    // The macro's return leaves the setter itself, so code added after it would be skipped for an
    // unchanged value. The member is stored before the signal, so slots read the new value.
    TOVELLA_PANEL_SETTER(, m_isPanelExpanded, isPanelExpandedChanged)
}
void FloatingPanelController::setSelectedText(const QString &value)
{
    TOVELLA_PANEL_SETTER(, m_selectedText, selectedTextChanged)
}
void FloatingPanelController::setProcessing(bool value)
{
    TOVELLA_PANEL_SETTER(, m_isProcessing, isProcessingChanged)
}
void FloatingPanelController::setResult(const QString &value)
{
    TOVELLA_PANEL_SETTER(, m_result, resultChanged)
}
void FloatingPanelController::setErrorMessage(const std::optional<QString> &value)
{
    TOVELLA_PANEL_SETTER(, m_errorMessage, errorMessageChanged)
}
// Only records the tab and signals it; the request belonging to a tab is started separately. An
// empty value brings back the selection preview.
void FloatingPanelController::setSelectedTab(std::optional<FloatingPanelTab> value)
{
    TOVELLA_PANEL_SETTER(, m_selectedTab, selectedTabChanged)
}
void FloatingPanelController::setLastPerformedAction(const std::optional<FloatingPanelAction> &value)
{
    TOVELLA_PANEL_SETTER(, m_lastPerformedAction, lastPerformedActionChanged)
}
// Lasts until a panel is next shown, when the remembered model id replaces it.
void FloatingPanelController::setSelectedModelId(const QString &value)
{
    TOVELLA_PANEL_SETTER(, m_selectedModelId, selectedModelIdChanged)
}
void FloatingPanelController::setContextMode(bool value)
{
    TOVELLA_PANEL_SETTER(, m_isContextMode, isContextModeChanged)
}
void FloatingPanelController::setContextText(const QString &value)
{
    TOVELLA_PANEL_SETTER(, m_contextText, contextTextChanged)
}
// Switched back on at each showing of the context panel; while off, it blocks
// fetchReplySuggestions and is passed along with context requests.
void FloatingPanelController::setContextEnabled(bool value)
{
    TOVELLA_PANEL_SETTER(, m_contextEnabled, contextEnabledChanged)
}
void FloatingPanelController::setContextModeTab(ContextModeTab value)
{
    TOVELLA_PANEL_SETTER(, m_contextModeTab, contextModeTabChanged)
}
// Neither showing nor hiding a panel resets the tone, so the last choice carries over to the next
// context panel.
void FloatingPanelController::setContextModeTone(WritingTone value)
{
    TOVELLA_PANEL_SETTER(, m_contextModeTone, contextModeToneChanged)
}
void FloatingPanelController::setContextModeInput(const QString &value)
{
    TOVELLA_PANEL_SETTER(, m_contextModeInput, contextModeInputChanged)
}
void FloatingPanelController::setReplySuggestions(const QStringList &value)
{
    TOVELLA_PANEL_SETTER(, m_replySuggestions, replySuggestionsChanged)
}
void FloatingPanelController::setLoadingSuggestions(bool value)
{
    TOVELLA_PANEL_SETTER(, m_isLoadingSuggestions, isLoadingSuggestionsChanged)
}
void FloatingPanelController::setSelectedSuggestion(const std::optional<QString> &value)
{
    TOVELLA_PANEL_SETTER(, m_selectedSuggestion, selectedSuggestionChanged)
}

#undef TOVELLA_PANEL_SETTER

} // namespace tovella

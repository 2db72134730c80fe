#include "FloatingPanelController.h"

#include "ContextModePanelView.h"
#include "FloatingPanelView.h"
#include "PanelPresentation.h"
#include "model/APIError.h"
#include "model/APIService.h"
#include "model/Errors.h"
#include "model/ModelService.h"
#include "model/RawEnum.h"
#include "model/RewriteFailure.h"
#include "model/RewritePolicy.h"
#include "model/SavedChoices.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "model/TovellaViewModel.h"
#include "model/UnicodeText.h"
#include "model/WhitelistManager.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/InputMonitor.h"
#include "platform/net/HttpRules.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPropertyAnimation>

namespace tovella {

// Off unless enabled through QT_LOGGING_RULES ("tovella.panel.debug=true").
Q_LOGGING_CATEGORY(lcPanel, "tovella.panel", QtInfoMsg)

namespace {

QString pointText(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Stops a fade under way, without running what was to follow it.
void stopFades(QWidget *window)
{
    const auto running = window->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation *animation : running)
        animation->stop();
}

// Fades a window to the opacity; done runs once the fade has ended.
void fadeWindow(QWidget *window, qreal to, QEasingCurve curve, std::function<void()> done = {})
{
    stopFades(window);
    auto *animation = new QPropertyAnimation(window, "windowOpacity", window);
    animation->setDuration(FloatingPanelController::fadeDurationMs);
    animation->setEasingCurve(curve);
    animation->setEndValue(to);
    if (done)
        QObject::connect(animation, &QPropertyAnimation::finished, window, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void placeWindow(QWidget *window, QPointF origin, QSizeF size, const ScreenGeometry &screens)
{
    window->move(screens.windowPositionToQt(origin, size).toPoint());
}

// Ends a stream its reader no longer wants: the reader resumes with a
// cancellation and writes nothing.
void cancelStream(std::optional<RewriteStream> &stream)
{
    if (stream)
        stream->finish(
            std::make_exception_ptr(TransportError(net::transportFailure(net::TransportKind::Cancelled))));
    stream.reset();
}

bool isAPIError(const std::exception_ptr &failure)
{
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

FloatingPanelController::FloatingPanelController()
    : FloatingPanelController(Services())
{ }

FloatingPanelController::FloatingPanelController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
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
}

FloatingPanelController::~FloatingPanelController()
{
    disconnect(m_clickConnection);
    cancelStream(m_requestStream);
    cancelStream(m_suggestionsStream);
    delete m_panelWindow.data();
    delete m_contextPanelWindow.data();
}

FloatingPanelView *FloatingPanelController::panelWindow() const
{
    return m_panelWindow;
}

ContextModePanelView *FloatingPanelController::contextPanelWindow() const
{
    return m_contextPanelWindow;
}

FloatingPanelController *FloatingPanelController::shared()
{
    static auto *controller = new FloatingPanelController();
    return controller;
}

void FloatingPanelController::setDesktop(
    TextOutput *output, RunningApplications *running, InputMonitor *clickMonitor)
{
    m_services.output = output;
    m_services.running = running;
    m_services.clickMonitor = clickMonitor;
}

void FloatingPanelController::setUp()
{
    if (m_isSetup)
        return;
    m_isSetup = true;
    m_panelWindow = new FloatingPanelView(this);
    if (m_services.clickMonitor) {
        m_clickConnection = connect(m_services.clickMonitor, &InputMonitor::mouseDown, this,
            [this] { handleOutsideClick(ScreenGeometry::mouseLocation()); });
    }
}

QString FloatingPanelController::rememberedModelId() const
{
    return SavedChoices::read(*m_services.defaults).model.value_or(RewritePolicy::defaultModel());
}

void FloatingPanelController::showPanelDirectly(const QString &text, QPointF point)
{
    setUp();
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: showPanelDirectly called at" << pointText(point);
    // A request still running for the previous selection, or for the
    // context panel, no longer writes; only one panel is open at a time.
    endRequest();
    endSuggestions();
    if (m_contextPanelWindow) {
        stopFades(m_contextPanelWindow);
        m_contextPanelWindow->hide();
    }
    setContextMode(false);
    setSelectedText(text);
    setResult(QString());
    setErrorMessage(std::nullopt);
    setSelectedTab(std::nullopt);
    setSelectedModelId(m_services.models->validModelId(rememberedModelId()));

    const ScreenGeometry screens = ScreenGeometry::current();
    if (m_panelWindow)
        m_panelWindow->adjustSize();
    const QSizeF size = m_panelWindow ? QSizeF(m_panelWindow->frameGeometry().size()) : panelSize;
    const QPointF origin = constrainedOrigin(
        QPointF(point.x() - size.width() / 2, point.y() - size.height() - pointerGap), size, screens, point);
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Panel position:" << pointText(origin);
    if (m_panelWindow) {
        placeWindow(m_panelWindow, origin, size, screens);
        m_panelWindow->setWindowOpacity(0);
        m_panelWindow->show();
        m_panelWindow->raise();
        fadeWindow(m_panelWindow, 1, QEasingCurve::OutCubic);
    }
    setPanelExpanded(true);
}

void FloatingPanelController::showContextModePanel(const QString &context, QPointF point)
{
    setUp();
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: showContextModePanel called at" << pointText(point);
    m_originalApp = m_services.running ? m_services.running->frontmostApplication() : std::nullopt;

    // Only one panel is open at a time: an outside click must never be spent
    // on a window the user can no longer see.
    if (m_panelWindow) {
        stopFades(m_panelWindow);
        m_panelWindow->hide();
    }
    endRequest();
    endSuggestions();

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

    if (!m_contextPanelWindow)
        m_contextPanelWindow = new ContextModePanelView(this);

    const ScreenGeometry screens = ScreenGeometry::current();
    // The frame counts: a title bar the window manager adds must not push
    // the panel's lower edge off the screen.
    const QSizeF size = m_contextPanelWindow->frameGeometry().size();
    const QPointF origin = constrainedOrigin(
        QPointF(point.x() - size.width() / 2, point.y() - size.height() - pointerGap), size, screens, point);
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Context panel position:" << pointText(origin);
    placeWindow(m_contextPanelWindow, origin, size, screens);
    m_contextPanelWindow->setWindowOpacity(0);
    m_contextPanelWindow->show();
    m_contextPanelWindow->raise();
    // Unlike the floating panel this one takes the keyboard: the user types
    // into it.
    m_contextPanelWindow->activateWindow();
    m_contextPanelWindow->focusInput();
    fadeWindow(m_contextPanelWindow, 1, QEasingCurve::OutCubic);
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Context captured"
                               << unicode::graphemeCount(m_contextText) << "chars";
}

void FloatingPanelController::hideAll()
{
    if (m_isSetup) {
        for (QWidget *window :
            {static_cast<QWidget *>(m_panelWindow), static_cast<QWidget *>(m_contextPanelWindow)}) {
            if (window) {
                stopFades(window);
                window->hide();
            }
        }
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
    QPointer<FloatingPanelController> self(this);
    auto finish = [self] {
        if (!self)
            return;
        self->setPanelExpanded(false);
        self->setResult(QString());
        self->setErrorMessage(std::nullopt);
    };
    if (!m_panelWindow || !m_panelWindow->isVisible()) {
        finish();
        return;
    }
    QPointer<FloatingPanelView> window = m_panelWindow;
    fadeWindow(m_panelWindow, 0, QEasingCurve::Linear, [window, finish] {
        if (window)
            window->hide();
        finish();
    });
}

void FloatingPanelController::hideContextModePanel()
{
    endRequest();
    endSuggestions();
    QPointer<FloatingPanelController> self(this);
    auto finish = [self] {
        if (!self)
            return;
        self->setContextMode(false);
        self->setContextText(QString());
        self->setContextModeInput(QString());
        self->setResult(QString());
        self->setErrorMessage(std::nullopt);
    };
    if (!m_contextPanelWindow || !m_contextPanelWindow->isVisible()) {
        finish();
        return;
    }
    QPointer<ContextModePanelView> window = m_contextPanelWindow;
    fadeWindow(m_contextPanelWindow, 0, QEasingCurve::Linear, [window, finish] {
        if (window)
            window->hide();
        finish();
    });
}

void FloatingPanelController::handleOutsideClick(QPointF point)
{
    const ScreenGeometry screens = ScreenGeometry::current();
    const auto contains
        = [&](QWidget *window) { return screens.fromQt(QRectF(window->frameGeometry())).contains(point); };
    // The monitor sees every press on the desktop, ours included: a choice in
    // one of our menus (whose list may reach past the panel) or a click in
    // any of our windows is not a click elsewhere.
    if (QApplication::activePopupWidget())
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // A window that lets clicks through (an overlay) never gets them.
        if (window->isVisible() && !window->windowFlags().testFlag(Qt::WindowTransparentForInput)
            && contains(window))
            return;
    }
    if (m_isContextMode) {
        if (m_contextPanelWindow && !contains(m_contextPanelWindow))
            hideContextModePanel();
    } else if (m_isPanelExpanded) {
        if (m_panelWindow && !contains(m_panelWindow))
            collapsePanel();
    }
}

// Requests of the floating panel.

void FloatingPanelController::performAction(const FloatingPanelAction &action)
{
    if (m_selectedText.isEmpty())
        return;
    supersedeRequest();
    setProcessing(true);
    setResult(QString());
    setErrorMessage(std::nullopt);
    setLastPerformedAction(action);
    runPanelRequest(m_requestGeneration, action);
}

QCoro::Task<> FloatingPanelController::runPanelRequest(quint64 generation, FloatingPanelAction action)
{
    QPointer<FloatingPanelController> self(this);
    const auto current = [&] { return self && m_requestGeneration == generation; };

    QString model = !m_selectedModelId.isEmpty() ? m_selectedModelId
                                                 : m_services.models->validModelId(rememberedModelId());
    if (RewritePolicy::usesFastModel(action.request(QString()).action,
            RewritePolicy::FastModelRule::unlessTeamKeys, m_services.models->byokEnabled())) {
        setSelectedModelId(RewritePolicy::fastModel());
        model = RewritePolicy::fastModel();
    }
    const FloatingPanelAction::Request request = action.request(m_selectedText);
    setResult(QString());
    RewriteStream stream
        = m_services.api->streamRewrite(request.text, request.action, model, request.tone, request.language);
    m_requestStream = stream;
    const std::exception_ptr failure = (co_await streamIntoResult(stream, current)).failure;
    if (!current())
        co_return;
    m_requestStream.reset();
    if (failure) {
        if (!isRateLimit(failure))
            qCDebug(lcPanel).noquote()
                << "DEBUG FloatingPanel: Model" << model << "failed:" << describeError(failure);
        setErrorMessage(rewriteFailureMessage(failure));
        setProcessing(false);
        co_return;
    }
    setResult(m_services.settings->replaceNamePlaceholders(m_result));
    qCDebug(lcPanel).noquote() << QStringLiteral(
        "DEBUG FloatingPanel: Stream completed, result length=%1, isEmpty=%2")
                                      .arg(unicode::graphemeCount(m_result))
                                      .arg(m_result.isEmpty() ? u"true" : u"false");
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Result preview:"
                               << unicode::leftGraphemes(m_result, 100) + QStringLiteral("...");
    m_services.viewModel->setLastBeforeText(m_selectedText);
    m_services.viewModel->setLastAfterText(m_result);
    setProcessing(false);
}

// Requests of the context-mode panel.

void FloatingPanelController::runContextMode()
{
    if (!m_isContextMode)
        return;
    if (m_contextModeTab != ContextModeTab::suggestReply && m_contextModeInput.isEmpty())
        return;
    supersedeRequest();
    setProcessing(true);
    setResult(QString());
    setErrorMessage(std::nullopt);
    runContextRequest(m_requestGeneration);
}

QCoro::Task<> FloatingPanelController::runContextRequest(quint64 generation)
{
    QPointer<FloatingPanelController> self(this);
    const auto current = [&] { return self && m_requestGeneration == generation; };

    const QString model = m_services.models->validModelId(
        !m_selectedModelId.isEmpty() ? m_selectedModelId : rememberedModelId());
    qCDebug(lcPanel).noquote() << "DEBUG ContextMode: Using model" << model
                               << QStringLiteral("(selectedModelId=%1)").arg(m_selectedModelId);
    QString text;
    switch (m_contextModeTab) {
    case ContextModeTab::rewrite:
    case ContextModeTab::prompt:
        text = m_contextModeInput;
        break;
    case ContextModeTab::suggestReply:
        text = m_selectedSuggestion
            ? QStringLiteral("Write a reply that: ") + *m_selectedSuggestion
            : QStringLiteral("Please suggest an appropriate reply based on the context.");
        break;
    }
    const QString action = rawValue(m_contextModeTab);
    const std::optional<QString> tone
        = m_contextModeTone == WritingTone::none ? std::nullopt : std::optional(rawValue(m_contextModeTone));
    const std::optional<QString> context = m_contextEnabled ? std::optional(m_contextText) : std::nullopt;
    qCDebug(lcPanel).noquote() << QStringLiteral(
        "DEBUG ContextMode: action=%1, textLength=%2, contextEnabled=%3, contextLength=%4")
                                      .arg(action)
                                      .arg(unicode::graphemeCount(text))
                                      .arg(m_contextEnabled ? u"true" : u"false")
                                      .arg(context ? unicode::graphemeCount(*context) : 0);

    RewriteStream stream = m_services.api->streamRewrite(text, action, model, tone, std::nullopt, context);
    m_requestStream = stream;
    const std::exception_ptr failure = (co_await streamIntoResult(stream, current)).failure;
    if (!current())
        co_return;
    m_requestStream.reset();
    if (failure) {
        qCDebug(lcPanel).noquote() << "DEBUG ContextMode:"
                                   << (isAPIError(failure) ? QStringLiteral("APIError - ")
                                                           : QStringLiteral("Unexpected error - "))
                + describeError(failure);
        setErrorMessage(rewriteFailureMessage(failure));
        setProcessing(false);
        co_return;
    }
    setResult(m_services.settings->replaceNamePlaceholders(m_result));
    qCDebug(lcPanel).noquote() << "DEBUG ContextMode: Stream completed, result length="
            + QString::number(unicode::graphemeCount(m_result));
    setProcessing(false);
}

void FloatingPanelController::fetchReplySuggestions()
{
    if (!m_isContextMode || !m_contextEnabled)
        return;
    supersedeSuggestions();
    setLoadingSuggestions(true);
    setReplySuggestions({});
    setSelectedSuggestion(std::nullopt);
    setErrorMessage(std::nullopt);
    runSuggestionsRequest(m_suggestionsGeneration);
}

QCoro::Task<> FloatingPanelController::runSuggestionsRequest(quint64 generation)
{
    QPointer<FloatingPanelController> self(this);
    const auto current = [&] { return self && m_suggestionsGeneration == generation; };

    const QString model = m_services.models->validModelId(rememberedModelId());
    RewriteStream stream
        = m_services.api->streamRewrite(QStringLiteral("Analyze the context and suggest reply options."),
            QStringLiteral("suggestReplyOptions"), model, std::nullopt, std::nullopt, m_contextText);
    m_suggestionsStream = stream;
    QString answer;
    std::exception_ptr failure;
    try {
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
    if (failure) {
        setErrorMessage(rewriteFailureMessage(failure));
    } else if (auto suggestions = PanelPresentation::parseReplySuggestions(answer)) {
        setReplySuggestions(*suggestions);
    } else {
        setErrorMessage(QStringLiteral("Failed to parse suggestions"));
    }
    setLoadingSuggestions(false);
}

// The panels' requests share the result, the error and the processing flag:
// whatever starts a new one or opens, collapses or hides a panel ends the one
// running, which then writes nothing.
void FloatingPanelController::supersedeRequest()
{
    ++m_requestGeneration;
    cancelStream(m_requestStream);
}

void FloatingPanelController::endRequest()
{
    supersedeRequest();
    setProcessing(false);
}

void FloatingPanelController::supersedeSuggestions()
{
    ++m_suggestionsGeneration;
    cancelStream(m_suggestionsStream);
}

void FloatingPanelController::endSuggestions()
{
    supersedeSuggestions();
    setLoadingSuggestions(false);
}

// Appends the streamed chunks to the result while the request is still the
// newest; gives the stream's failure, if any.
QCoro::Task<FloatingPanelController::StreamEnd> FloatingPanelController::streamIntoResult(
    RewriteStream &stream, const std::function<bool()> &current)
{
    std::exception_ptr failure;
    try {
        while (auto chunk = co_await stream.next()) {
            if (!current())
                break;
            setResult(m_result + *chunk);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_return StreamEnd {failure};
}

// Taking the result back to the application.

void FloatingPanelController::copyResult()
{
    if (m_result.isEmpty() || !m_services.output)
        return;
    m_services.output->setText(m_result);
}

void FloatingPanelController::replaceSelection()
{
    if (m_result.isEmpty())
        return;
    // The source application kept the focus, and its selection is still there.
    if (m_services.output)
        m_services.output->pasteText(m_result, pasteDelayMs);
    collapsePanel();
}

void FloatingPanelController::insertBelowSelection()
{
    if (m_result.isEmpty())
        return;
    // Each key follows the one before it after a short gap, so the target
    // application has handled the cursor move before the paste.
    if (m_services.output)
        m_services.output->pasteText(
            m_result, pasteDelayMs, {TextOutput::Placement::insertBelow, 0, 0, insertKeyGapMs});
    collapsePanel();
}

void FloatingPanelController::replaceInOriginalApp()
{
    if (m_result.isEmpty())
        return;
    const QString text = m_result;
    const std::optional<FrontmostApplication> app = m_originalApp;
    if (m_contextPanelWindow) {
        stopFades(m_contextPanelWindow);
        m_contextPanelWindow->hide();
    }
    setContextMode(false);
    if (!m_services.output)
        return;
    // The context panel took the focus: the remembered window is brought back first.
    m_services.output->pasteIntoSource(
        text, app, {activateDelayMs, contextPasteDelayMs}, this, [app](bool pasted) {
            const QString name = app && !app->name.isEmpty() ? app->name : QStringLiteral("unknown app");
            if (pasted)
                qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Pasted result to" << name;
            else
                qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: The window of" << name
                                           << "is gone; the result stays on the clipboard";
        });
}

void FloatingPanelController::keepOriginal(const GrammarCorrection &correction)
{
    setResult(PanelPresentation::revertCorrection(m_selectedText, m_result, correction));
}

void FloatingPanelController::addToDictionary(const GrammarCorrection &correction)
{
    keepOriginal(correction);
    for (const QString &word : correction.originalWords)
        m_services.whitelist->addWord(word);
}

// Placement.

void FloatingPanelController::keepOnScreen(QWidget *window)
{
    const ScreenGeometry screens = ScreenGeometry::current();
    const QRectF frame = screens.fromQt(QRectF(window->frameGeometry()));
    const QPointF origin = constrainedOrigin(frame.topLeft(), frame.size(), screens, frame.center());
    if (origin != frame.topLeft())
        window->move(screens.windowPositionToQt(origin, frame.size()).toPoint());
}

QPointF FloatingPanelController::panelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse)
{
    const QPointF proposed(point.x() - panelSize.width() / 2, point.y() - panelSize.height() - pointerGap);
    return constrainedOrigin(proposed, panelSize, screens, mouse);
}

QPointF FloatingPanelController::contextPanelOrigin(
    QPointF point, const ScreenGeometry &screens, QPointF mouse)
{
    const QPointF proposed(
        point.x() - contextPanelSize.width() / 2, point.y() - contextPanelSize.height() - pointerGap);
    return constrainedOrigin(proposed, contextPanelSize, screens, mouse);
}

QPointF FloatingPanelController::constrainedOrigin(
    QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse)
{
    // The screen under the pointer comes first: a panel opened near the edge
    // of a screen must not land on its neighbour.
    auto screen = screens.screenContaining(mouse);
    if (!screen)
        screen = screens.screenContaining(origin);
    if (!screen) {
        screen = screens.mainScreen(mouse);
        if (screen)
            qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Point" << pointText(origin)
                                       << "not on any screen, using screen with mouse at" << pointText(mouse);
    }
    if (!screen)
        return origin;
    const QRectF &area = screen->visibleFrame;
    qCDebug(lcPanel) << "DEBUG FloatingPanel: Screen frame:" << area;
    const qreal minX = area.x(), maxX = area.x() + area.width();
    const qreal minY = area.y(), maxY = area.y() + area.height();
    qreal x = origin.x(), y = origin.y();
    // Right and bottom first, so that left and top win for oversized windows.
    if (x + size.width() > maxX)
        x = maxX - size.width() - screenMargin;
    if (x < minX)
        x = minX + screenMargin;
    if (y < minY)
        y = minY + screenMargin;
    if (y + size.height() > maxY)
        y = maxY - size.height() - screenMargin;
    return {x, y};
}

// Published state: each setter notifies only on a real change.

#define TOVELLA_PANEL_SETTER(Setter, member, signal)                                                         \
    if (member == value)                                                                                     \
        return;                                                                                              \
    member = value;                                                                                          \
    Q_EMIT signal();

void FloatingPanelController::setPanelExpanded(bool value)
{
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
void FloatingPanelController::setSelectedTab(std::optional<FloatingPanelTab> value)
{
    TOVELLA_PANEL_SETTER(, m_selectedTab, selectedTabChanged)
}
void FloatingPanelController::setLastPerformedAction(const std::optional<FloatingPanelAction> &value)
{
    TOVELLA_PANEL_SETTER(, m_lastPerformedAction, lastPerformedActionChanged)
}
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
void FloatingPanelController::setContextEnabled(bool value)
{
    TOVELLA_PANEL_SETTER(, m_contextEnabled, contextEnabledChanged)
}
void FloatingPanelController::setContextModeTab(ContextModeTab value)
{
    TOVELLA_PANEL_SETTER(, m_contextModeTab, contextModeTabChanged)
}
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

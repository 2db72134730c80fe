#pragma once

#include "ContextModeTab.h"
#include "FloatingPanelAction.h"
#include "WordDiff.h"
#include "model/Models.h"
#include "platform/Workspace.h"
#include "platform/desktop/ScreenGeometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tovella {

class APIService;
class Clock;
class ContextModePanelView;
class DefaultsStore;
class FloatingPanelView;
class InputMonitor;
class ModelService;
class PanelOutput;
class PanelRequests;
class PanelWindows;
class ShortcutSettings;
class TextOutput;
class TovellaViewModel;
class WhitelistManager;

// The rewrite panel's tabs, in the order of its tab bar.
enum class FloatingPanelTab { fixGrammar, rewrite, prompt, more };

// The one controller of the two rewrite panels: the floating panel that opens
// under the mouse with a selection, and the context-mode panel that works from
// the focused window's text when nothing was selected. It holds the state
// their views show and decides what happens when; its parts place the windows
// (PanelWindows), run the requests (PanelRequests) and take results back to
// the application (PanelOutput).
class FloatingPanelController : public QObject
{
    Q_OBJECT
public:
    static constexpr QSizeF panelSize {450, 250};
    static constexpr QSizeF contextPanelSize {500, 450};
    // The panel's top edge sits this far below the pointer.
    static constexpr qreal pointerGap = 20;
    // Distance kept from the edges of the visible screen area.
    static constexpr qreal screenMargin = 10;
    static constexpr int fadeDurationMs = 150;
    // Delays before the keystrokes of Replace and Insert, and between Insert's keys.
    static constexpr int pasteDelayMs = 100;
    static constexpr int insertKeyGapMs = 30;
    // Replace from the context panel: activation, then the paste.
    static constexpr int activateDelayMs = 50;
    static constexpr int contextPasteDelayMs = 150;

    // What the controller works with; anything left null is the process-wide
    // instance (pasteboard, keys, running applications and the click monitor
    // have none: without them those steps are skipped).
    struct Services
    {
        APIService *api = nullptr;
        ModelService *models = nullptr;
        DefaultsStore *defaults = nullptr;
        ShortcutSettings *settings = nullptr;
        WhitelistManager *whitelist = nullptr;
        TovellaViewModel *viewModel = nullptr;
        Clock *clock = nullptr;
        // Copy, Replace and Insert go through it.
        TextOutput *output = nullptr;
        RunningApplications *running = nullptr;
        // Reports mouse-downs anywhere on the desktop.
        InputMonitor *clickMonitor = nullptr;
    };

    // Over the process-wide services.
    FloatingPanelController();
    explicit FloatingPanelController(Services services, QObject *parent = nullptr);
    ~FloatingPanelController() override;

    static FloatingPanelController *shared();
    // Wires the text output, the desktop's applications and click monitor
    // into the shared controller; set before the first show.
    void setDesktop(TextOutput *output, RunningApplications *running, InputMonitor *clickMonitor);

    const Services &services() const { return m_services; }

    // Shows the floating panel for text, centred under point (bottom-left
    // screen coordinates, as the mouse location is given), fading it in. The
    // panel never takes the focus: the source application stays active. No
    // request starts until the user picks a tab or an action. An open
    // context-mode panel closes.
    void showPanelDirectly(const QString &text, QPointF point);
    // Shows the context-mode panel with the captured window text near point
    // and brings this application to the front. An open floating panel closes.
    void showContextModePanel(const QString &context, QPointF point);
    // Takes both panels off screen at once and clears the panel state.
    void hideAll();
    // Fades the floating panel out and clears its result.
    void collapsePanel();
    // Fades the context-mode panel out and leaves context mode.
    void hideContextModePanel();
    // A mouse-down at point (bottom-left coordinates) seen on the desktop, at
    // time on the window system's clock when known: closes the panel it
    // missed, unless it went to one of this application's windows or menus.
    void handleOutsideClick(QPointF point, std::optional<quint64> time = std::nullopt);

    // Runs an action on the selection, streaming its answer into result.
    void performAction(const FloatingPanelAction &action);
    // Runs the selected context-mode tab's request.
    void runContextMode();
    // Asks for reply options for the captured context.
    void fetchReplySuggestions();

    void copyResult();
    void replaceSelection();
    void insertBelowSelection();
    void replaceInOriginalApp();

    // Takes a correction of the comparison back in result, and for the
    // dictionary also protects its original words.
    void keepOriginal(const GrammarCorrection &correction);
    void addToDictionary(const GrammarCorrection &correction);

    // Published state.
    bool isPanelExpanded() const { return m_isPanelExpanded; }
    QString selectedText() const { return m_selectedText; }
    bool isProcessing() const { return m_isProcessing; }
    QString result() const { return m_result; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<FloatingPanelTab> selectedTab() const { return m_selectedTab; }
    std::optional<FloatingPanelAction> lastPerformedAction() const { return m_lastPerformedAction; }
    QString selectedModelId() const { return m_selectedModelId; }
    bool isContextMode() const { return m_isContextMode; }
    QString contextText() const { return m_contextText; }
    bool contextEnabled() const { return m_contextEnabled; }
    ContextModeTab contextModeTab() const { return m_contextModeTab; }
    WritingTone contextModeTone() const { return m_contextModeTone; }
    QString contextModeInput() const { return m_contextModeInput; }
    QStringList replySuggestions() const { return m_replySuggestions; }
    bool isLoadingSuggestions() const { return m_isLoadingSuggestions; }
    std::optional<QString> selectedSuggestion() const { return m_selectedSuggestion; }

    void setResult(const QString &value);
    void setErrorMessage(const std::optional<QString> &value);
    void setSelectedTab(std::optional<FloatingPanelTab> value);
    void setSelectedModelId(const QString &value);
    void setContextEnabled(bool value);
    void setContextModeTab(ContextModeTab value);
    void setContextModeTone(WritingTone value);
    void setContextModeInput(const QString &value);
    void setReplySuggestions(const QStringList &value);
    void setSelectedSuggestion(const std::optional<QString> &value);

    // The application in front when the context panel was last shown.
    std::optional<FrontmostApplication> originalApp() const { return m_originalApp; }
    // The remembered model, else the built-in one.
    QString rememberedModelId() const;

    // Window origins (bottom-left corner, bottom-left coordinates) for a
    // pointer at point, kept wholly inside the visible area of a screen.
    static QPointF panelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse);
    static QPointF contextPanelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse);
    // Moves a proposed origin into the visible area of the screen holding it,
    // else of the screen under the mouse, else of the primary screen, 10
    // points in from its edges; the left and top edges win when the window
    // is larger than the area. Unchanged when there is no screen.
    static QPointF constrainedOrigin(
        QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse);

    // Moves a shown window back wholly onto the screen it is on (its frame
    // included), after it grew or its decorations became known.
    static void keepOnScreen(QWidget *window);

    // The windows, once built.
    FloatingPanelView *panelWindow() const;
    ContextModePanelView *contextPanelWindow() const;

Q_SIGNALS:
    // One signal a published property; each fires only on a real change.
    void isPanelExpandedChanged();
    void selectedTextChanged();
    void isProcessingChanged();
    void resultChanged();
    void errorMessageChanged();
    void selectedTabChanged();
    void lastPerformedActionChanged();
    void selectedModelIdChanged();
    void isContextModeChanged();
    void contextTextChanged();
    void contextEnabledChanged();
    void contextModeTabChanged();
    void contextModeToneChanged();
    void contextModeInputChanged();
    void replySuggestionsChanged();
    void isLoadingSuggestionsChanged();
    void selectedSuggestionChanged();

private:
    void setUp();
    // The request parts' reports, written into the published state.
    void onAnswerChunk(const QString &chunk);
    void onAnswerFailed(const std::optional<QString> &message);
    void onActionAnswered();
    void onContextAnswered();
    // Stops the running request of the panels, or the reply-options fetch,
    // and clears its busy flag.
    void endRequest();
    void endSuggestions();

    void setPanelExpanded(bool value);
    void setSelectedText(const QString &value);
    void setProcessing(bool value);
    void setLastPerformedAction(const std::optional<FloatingPanelAction> &value);
    void setContextMode(bool value);
    void setContextText(const QString &value);
    void setLoadingSuggestions(bool value);

    Services m_services;
    bool m_isSetup = false;
    // The parts: windows and their placement, the backend requests, and the
    // way back to the application.
    std::unique_ptr<PanelWindows> m_windows;
    PanelRequests *m_requests;
    PanelOutput *m_output;
    QMetaObject::Connection m_clickConnection;

    bool m_isPanelExpanded = false;
    QString m_selectedText;
    bool m_isProcessing = false;
    QString m_result;
    std::optional<QString> m_errorMessage;
    std::optional<FloatingPanelTab> m_selectedTab;
    std::optional<FloatingPanelAction> m_lastPerformedAction;
    QString m_selectedModelId;
    bool m_isContextMode = false;
    QString m_contextText;
    bool m_contextEnabled = true;
    ContextModeTab m_contextModeTab = ContextModeTab::rewrite;
    WritingTone m_contextModeTone = WritingTone::professional;
    QString m_contextModeInput;
    QStringList m_replySuggestions;
    bool m_isLoadingSuggestions = false;
    std::optional<QString> m_selectedSuggestion;
    std::optional<FrontmostApplication> m_originalApp;
};

} // namespace tovella

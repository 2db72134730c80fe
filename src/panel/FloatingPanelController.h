#pragma once

#include "platform/Workspace.h"
#include "platform/desktop/ScreenGeometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <optional>

namespace tovella {

class ContextModePanelView;
class FloatingPanelView;

// The one controller of the two rewrite panels: the floating panel that opens
// under the mouse with a selection, and the context-mode panel that works from
// the focused window's text when nothing was selected. It owns both windows,
// places them and holds the state their views show.
class FloatingPanelController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPanelExpanded READ isPanelExpanded NOTIFY isPanelExpandedChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectedTextChanged)
    Q_PROPERTY(QString result READ result NOTIFY resultChanged)
    Q_PROPERTY(bool isContextMode READ isContextMode NOTIFY isContextModeChanged)
    Q_PROPERTY(QString contextText READ contextText NOTIFY contextTextChanged)
public:
    static constexpr QSizeF panelSize {450, 250};
    static constexpr QSizeF contextPanelSize {500, 450};
    // The panel's top edge sits this far below the pointer.
    static constexpr qreal pointerGap = 20;
    // Distance kept from the edges of the visible screen area.
    static constexpr qreal screenMargin = 10;
    static constexpr int fadeDurationMs = 150;

    // runningApplications tells which application was in front when the
    // context panel opened; none leaves that unknown.
    explicit FloatingPanelController(
        RunningApplications *runningApplications = nullptr, QObject *parent = nullptr);
    ~FloatingPanelController() override;

    static FloatingPanelController *shared();
    void setRunningApplications(RunningApplications *runningApplications)
    {
        m_runningApplications = runningApplications;
    }

    // Shows the floating panel for text, centred under point (bottom-left
    // screen coordinates, as the mouse location is given), fading it in. The
    // panel never takes the focus: the source application stays active.
    void showPanelDirectly(const QString &text, QPointF point);
    // Shows the context-mode panel with the captured window text near point
    // and brings this application to the front.
    void showContextModePanel(const QString &context, QPointF point);
    // Takes both panels off screen at once and clears the panel state.
    void hideAll();
    // Fades the floating panel out and clears its result.
    void collapsePanel();

    bool isPanelExpanded() const { return m_isPanelExpanded; }
    QString selectedText() const { return m_selectedText; }
    QString result() const { return m_result; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool isContextMode() const { return m_isContextMode; }
    QString contextText() const { return m_contextText; }
    // The application in front when the context panel was last shown.
    std::optional<FrontmostApplication> originalApp() const { return m_originalApp; }

    // Window origins (bottom-left corner, bottom-left coordinates) for a
    // pointer at point, kept inside the visible area of the screen.
    static QPointF panelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse);
    static QPointF contextPanelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse);
    // Moves a proposed origin into the visible area of the screen holding it,
    // else of the screen under the mouse, else of the primary screen, 10
    // points in from its edges; the left and top edges win when the window
    // is larger than the area. Unchanged when there is no screen.
    static QPointF constrainedOrigin(
        QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse);

    // The windows, once built (for tests and the views' owners).
    FloatingPanelView *panelWindow() const;
    ContextModePanelView *contextPanelWindow() const;

Q_SIGNALS:
    void isPanelExpandedChanged();
    void selectedTextChanged();
    void resultChanged();
    void errorMessageChanged();
    void isContextModeChanged();
    void contextTextChanged();

private:
    void setUp();
    void setPanelExpanded(bool value);
    void setSelectedText(const QString &value);
    void setResult(const QString &value);
    void setErrorMessage(const std::optional<QString> &value);
    void setContextMode(bool value);
    void setContextText(const QString &value);

    RunningApplications *m_runningApplications;
    bool m_isSetup = false;
    QPointer<FloatingPanelView> m_panelWindow;
    QPointer<ContextModePanelView> m_contextPanelWindow;

    bool m_isPanelExpanded = false;
    QString m_selectedText;
    QString m_result;
    std::optional<QString> m_errorMessage;
    bool m_isContextMode = false;
    QString m_contextText;
    std::optional<FrontmostApplication> m_originalApp;
};

} // namespace tovella

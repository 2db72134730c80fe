#pragma once

#include "model/TokenWait.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace tovella {

class APIService;
class AppPresetManager;
class Clock;
class DefaultsStore;
class RunningApplications;
class ShortcutSettings;
class TextOutput;

// The main road: take the selection of the frontmost application through the
// clipboard, rewrite it through the backend and paste the result in place, or
// open the floating panel with it.
class QuickRewrite : public QObject
{
    Q_OBJECT
public:
    static constexpr int copyKeyPauseMs = 50;
    static constexpr int copyReadDelayMs = 150;
    // From putting the result on the clipboard to the paste key.
    static constexpr int pasteDelayMs = 50;
    static constexpr TokenWait tokenWait {50, 20};
    static inline const QString noChangeSentinel = QStringLiteral("NO_CHANGE");
    // When the answer arrives and the user has moved to another window, the
    // window the text came from is brought back first: its activation is
    // awaited in these steps before the paste goes to it.
    static constexpr int sourceActivationPauseMs = 50;
    static constexpr int sourceActivationPauses = 20;

    // Everything the road reaches outside the logic: the shell's windows and
    // the neighbouring services.
    struct Shell
    {
        std::function<bool()> isFocusedElementEditable;
        std::function<std::optional<QString>()> captureWindowContext;
        // The pointer, in bottom-left screen coordinates.
        std::function<QPointF()> mouseLocation;
        std::function<void(const QString &text, QPointF point)> showPanelDirectly;
        std::function<void(const QString &context, QPointF point)> showContextModePanel;
        std::function<void(const QString &message, const QString &symbol, double seconds)> showToast;
        std::function<void(const QString &description)> showErrorAlert;
        std::function<void()> showProcessingIndicator;
        std::function<void()> hideProcessingIndicator;
        std::function<void()> playStartSound;
        // Nobody is signed in: the popover with the copied text.
        std::function<void(const QString &text)> showSignInPopover;
        // The popover's record of the last rewrite.
        std::function<void(const QString &before, const QString &after)> recordRewrite;
        std::function<QString(const QString &model)> validModelId;
    };

    struct Services
    {
        TextOutput *output = nullptr;
        Clock *clock = nullptr;
        DefaultsStore *defaults = nullptr;
        ShortcutSettings *settings = nullptr;
        APIService *api = nullptr;
        AppPresetManager *presets = nullptr;
        RunningApplications *running = nullptr;
    };

    struct Request
    {
        QString text;
        QString action;
        QString model;
        std::optional<QString> tone;
        QString language;
    };

    QuickRewrite(Services services, Shell shell, QObject *parent = nullptr);

    void handleDoubleTap();
    void handleTripleTap();
    void performQuickRewrite(const QString &text);
    bool isProcessingQuickMode() const { return m_isProcessingQuickMode; }
    // The result goes onto the clipboard and, 50 ms later, the paste keys to
    // the window in front. The result stays on the clipboard.
    void pasteText(const QString &text);

    // The request's fields for the frontmost application (exposed for tests).
    Request requestFor(const QString &text, const std::optional<QString> &bundleId) const;

Q_SIGNALS:
    // One rewrite task came to an end (finished, failed or sent to sign-in).
    void rewriteEnded();

private:
    void takeSelection(std::function<void(const std::optional<QString> &copied)> secondHalf);
    QCoro::Task<> runRewrite(Request request, std::optional<FrontmostApplication> source);
    void finishQuickRewrite(const QString &result, const QString &text, const QString &action,
        const std::optional<FrontmostApplication> &source);
    QCoro::Task<> pasteIntoSource(QString result, std::optional<FrontmostApplication> source);
    void handleQuickRewriteError(const std::exception_ptr &error);

    Services m_services;
    Shell m_shell;
    bool m_isProcessingQuickMode = false;
};

} // namespace tovella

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
class ModelService;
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

    // What the road asks the desktop before it chooses where the text goes.
    class Desktop
    {
    public:
        virtual ~Desktop() = default;
        virtual bool isFocusedElementEditable() const = 0;
        // The text of the focused window, for the context panel.
        virtual std::optional<QString> captureWindowContext() = 0;
        // The pointer, in bottom-left screen coordinates.
        virtual QPointF mouseLocation() const = 0;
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
        Desktop *desktop = nullptr;
        // Resolves the model sent; without it the chosen id goes as it is.
        ModelService *models = nullptr;
    };

    struct Request
    {
        QString text;
        QString action;
        QString model;
        std::optional<QString> tone;
        QString language;
    };

    explicit QuickRewrite(Services services, QObject *parent = nullptr);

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
    // The selection goes to the floating panel instead of being rewritten in
    // place; point is the pointer, in bottom-left screen coordinates.
    void panelRequested(const QString &text, QPointF point);
    // Nothing was selected: the context panel with the focused window's text.
    void contextPanelRequested(const QString &context, QPointF point);
    // A rewrite is running from processingStarted to processingEnded; the
    // start sound is due when the user has it on.
    void processingStarted();
    void startSoundDue();
    void processingEnded();
    // A short notice near the pointer.
    void notice(const QString &message, const QString &symbol, double seconds);
    // The backend or the network failed; description is for the user.
    void failed(const QString &description);
    // Nobody is signed in: the popover takes the copied text.
    void signInNeeded(const QString &text);
    // A rewrite is about to be pasted: the popover's record of the last one.
    void rewritten(const QString &before, const QString &after);
    // One rewrite task came to an end (finished, failed or sent to sign-in).
    void rewriteEnded();

private:
    void takeSelection(std::function<void(const std::optional<QString> &copied)> secondHalf);
    QCoro::Task<> runRewrite(Request request, std::optional<FrontmostApplication> source);
    void finishQuickRewrite(const QString &result, const QString &text, const QString &action,
        const std::optional<FrontmostApplication> &source);
    void pasteIntoSource(const QString &result, const std::optional<FrontmostApplication> &source);
    void handleQuickRewriteError(const std::exception_ptr &error);

    Services m_services;
    bool m_isProcessingQuickMode = false;
};

} // namespace tovella

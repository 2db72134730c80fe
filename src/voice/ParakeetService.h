#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <limits>
#include <memory>
#include <optional>

namespace tovella {

class Clock;
class NotificationCenter;
class ShortcutSettings;
class SpeechEngine;
class SpeechModels;
class SpeechRecognizer;
class Timer;

// The error of a transcription asked of a service without a usable model.
class ParakeetError : public std::exception
{
public:
    enum class Kind { modelNotLoaded };
    explicit ParakeetError(Kind kind = Kind::modelNotLoaded)
        : m_kind(kind)
    { }
    Kind kind() const { return m_kind; }
    QString localizedDescription() const { return QStringLiteral("Parakeet model not loaded"); }
    const char *what() const noexcept override { return "Parakeet model not loaded"; }

private:
    Kind m_kind;
};

// The application's one owner of the on-device speech model: whether it is on
// disk, fetching and loading it through the speech engine, transcribing
// recordings, and giving the memory back after a configurable idle time.
class ParakeetService : public QObject
{
    Q_OBJECT
public:
    struct LoadState
    {
        enum class Kind { notLoaded, downloading, loading, loaded, error };
        Kind kind = Kind::notLoaded;
        // Of downloading.
        double progress = 0;
        // Of error: the text the user sees.
        QString message;

        static LoadState notLoaded() { return {}; }
        static LoadState downloading(double progress) { return {Kind::downloading, progress, {}}; }
        static LoadState loading() { return {Kind::loading, 0, {}}; }
        static LoadState loaded() { return {Kind::loaded, 0, {}}; }
        static LoadState error(QString message) { return {Kind::error, 0, std::move(message)}; }
        bool operator==(const LoadState &other) const;
    };

    // Where the speech engine keeps the recognition model, below the
    // application data folder; the engine downloads into the same place.
    static constexpr const char *modelFolderPath = "Voxtide/Models/parakeet-tdt-0.6b-v3-coreml";
    static constexpr int unloadCheckIntervalMs = 30'000;

    // dataDirectory: the application data folder the model folder lies in.
    ParakeetService(QString dataDirectory, SpeechEngine *engine, Clock *clock, ShortcutSettings *settings,
        NotificationCenter *notifications, QObject *parent = nullptr);
    ~ParakeetService() override;

    // Over the user's data folder ($XDG_DATA_HOME, by default ~/.local/share)
    // and the on-device speech engine.
    static ParakeetService *shared();
    static QString defaultDataDirectory();
    // The text shown when no model runtime on this system can run the model.
    static QString unavailableText();

    QString modelFolder() const;
    // Whether the model folder exists; its contents are not examined.
    bool isModelDownloaded() const;
    // Whether the speech model could run here at all.
    bool canRunModels() const;

    // Fetches the model when missing and loads it, publishing the load state
    // on the way; a failure ends in the error state and is not thrown. Does
    // nothing unless the state is notLoaded, or, with retryAfterError, error.
    QCoro::Task<> loadModel(bool retryAfterError = false);
    // The text recognised in the recording; loads the model first when it is
    // not loaded. Throws ParakeetError when no model is ready, and the
    // engine's errors unchanged. The file is left as it is.
    QCoro::Task<QString> transcribe(QString path);
    void unloadModel();
    void unloadIfInactive();
    void startUnloadTimer();
    // Seconds without a transcription after which the model is dropped;
    // infinite unless memory management is on.
    double inactivityTimeout() const;

    LoadState loadState() const { return m_loadState; }
    bool hasRecognizer() const { return m_asrManager != nullptr; }
    // Ready for a transcription: loaded, with a recogniser.
    bool isReady() const;

Q_SIGNALS:
    // On every assignment of the load state, also of an equal one.
    void loadStateChanged(const tovella::ParakeetService::LoadState &state);

private:
    void setLoadState(LoadState state);

    QString m_dataDirectory;
    SpeechEngine *m_engine;
    Clock *m_clock;
    ShortcutSettings *m_settings;
    LoadState m_loadState;
    std::shared_ptr<SpeechRecognizer> m_asrManager;
    std::shared_ptr<SpeechModels> m_models;
    std::optional<qint64> m_lastUsedMs;
    std::unique_ptr<Timer> m_unloadTimer;
};

} // namespace tovella

Q_DECLARE_METATYPE(tovella::ParakeetService::LoadState)

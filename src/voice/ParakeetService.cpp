/*
 * Moves the speech model through notLoaded, downloading, loading and loaded, with error as the
 * exit on failure, and announces each step through setLoadState(). transcribe() loads on demand,
 * stamps the time of use and awaits the recogniser; a repeating timer compares that stamp with the
 * configured timeout and unloads. Since other calls can run while a coroutine is suspended,
 * loadModel() checks after its waits that the service still exists.
 */
#include "ParakeetService.h"

#include "SpeechEngine.h"
#include "VoiceErrors.h"
#include "VoxtideSpeechEngine.h"
#include "model/ShortcutSettings.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <cmath>

namespace tovella {

// Only the field that belongs to the kind counts: progress while downloading, the message for an
// error.
bool ParakeetService::LoadState::operator==(const LoadState &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::downloading:
        return progress == other.progress;
    case Kind::error:
        return message == other.message;
    default:
        return true;
    }
}

ParakeetService::ParakeetService(QString dataDirectory, SpeechEngine *engine, Clock *clock,
    ShortcutSettings *settings, NotificationCenter *notifications, QObject *parent)
    : QObject(parent)
    , m_dataDirectory(std::move(dataDirectory))
    , m_engine(engine)
    , m_clock(clock)
    , m_settings(settings)
{
    if (notifications)
        notifications->observe(QString::fromLatin1(ShortcutSettings::memoryManagementSettingsChanged), this,
            [this] { startUnloadTimer(); });
    startUnloadTimer();
}

ParakeetService::~ParakeetService() = default;

ParakeetService *ParakeetService::shared()
{
    static auto *engine = new VoxtideSpeechEngine;
    static auto *service = new ParakeetService(defaultDataDirectory(), engine, Clock::system(),
        ShortcutSettings::shared(), NotificationCenter::shared());
    return service;
}

QString ParakeetService::defaultDataDirectory()
{
    // $XDG_DATA_HOME, or ~/.local/share when it is unset.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ParakeetService::unavailableText()
{
    return tr("On-device transcription is not available on this system");
}

QString ParakeetService::modelFolder() const
{
    return QDir(m_dataDirectory).filePath(QString::fromLatin1(modelFolderPath));
}

bool ParakeetService::isModelDownloaded() const
{
    return QFileInfo::exists(modelFolder());
}

bool ParakeetService::canRunModels() const
{
    return m_engine && m_engine->canRunModels();
}

bool ParakeetService::isReady() const
{
    return m_loadState.kind == LoadState::Kind::loaded && m_asrManager;
}

QCoro::Task<> ParakeetService::loadModel(bool retryAfterError)
{
    const bool retry = retryAfterError && m_loadState.kind == LoadState::Kind::error;
    // A second call during a running load returns here at once, without waiting for that load to
    // end.
    if (m_loadState.kind != LoadState::Kind::notLoaded && !retry)
        co_return;
    // Hundreds of megabytes that no runtime here could run are not fetched.
    if (!canRunModels()) {
        setLoadState(LoadState::error(unavailableText()));
        co_return;
    }
    // The service can be destroyed during a wait; self then turns null and no member may be
    // touched.
    QPointer<ParakeetService> self(this);
    // Two fixed steps, not measured progress; both are published before the engine is asked.
    setLoadState(LoadState::downloading(0.0));
    setLoadState(LoadState::downloading(0.5));
    std::shared_ptr<SpeechModels> models;
    try {
        models = co_await m_engine->downloadAndLoad();
    } catch (...) {
        if (self)
            self->setLoadState(LoadState::error(errorText(std::current_exception())));
        co_return;
    }
    if (!self)
        co_return;
    m_models = models;
    setLoadState(LoadState::loading());
    std::shared_ptr<SpeechRecognizer> recognizer;
    try {
        recognizer = m_engine->makeRecognizer();
    } catch (...) {
        m_models.reset();
        setLoadState(LoadState::error(errorText(std::current_exception())));
        co_return;
    }
    // Stored before the wait so that an unloadModel() in between shows up in the comparison
    // afterwards; isReady() stays false until the state is loaded.
    m_asrManager = recognizer;
    co_await recognizer->initialize(models);
    // An unload while the recogniser was being readied wins.
    if (!self || m_asrManager != recognizer)
        co_return;
    setLoadState(LoadState::loaded());
}

QCoro::Task<QString> ParakeetService::transcribe(QString path)
{
    if (!isReady()) {
        // Called without retry, so after an earlier load error this returns at once and the check
        // below throws.
        co_await loadModel();
        // A recogniser that is still being readied is not used.
        if (!isReady())
            throw ParakeetError();
    }
    m_lastUsedMs = m_clock->elapsedMs();
    // The running transcription keeps its recogniser even when the model is
    // unloaded meanwhile.
    std::shared_ptr<SpeechRecognizer> recognizer = m_asrManager;
    co_return co_await recognizer->transcribeFile(path);
}

double ParakeetService::inactivityTimeout() const
{
    if (!m_settings || !m_settings->memoryManagementEnabled())
        return std::numeric_limits<double>::infinity();
    // Minutes to seconds, with one minute as the least: 5 gives 300, 0 gives 60.
    return std::max(1, m_settings->speechModelTimeout()) * 60.0;
}

void ParakeetService::startUnloadTimer()
{
    // Assigning destroys the previous timer, so a restart does not leave two of them checking.
    m_unloadTimer = m_clock->createTimer(this);
    m_unloadTimer->setSingleShot(false);
    connect(m_unloadTimer.get(), &Timer::timeout, this, &ParakeetService::unloadIfInactive);
    m_unloadTimer->start(unloadCheckIntervalMs);
}

void ParakeetService::unloadIfInactive()
{
    const double timeout = inactivityTimeout();
    // The stamp is empty until the first transcription, so a model that was loaded but not yet
    // used is kept.
    if (std::isinf(timeout) || !m_lastUsedMs)
        return;
    // With a timeout of 300 s, exactly 300 s of idling keeps the model; anything longer drops it
    // at the next check.
    if (m_asrManager && double(m_clock->elapsedMs() - *m_lastUsedMs) / 1000.0 > timeout)
        unloadModel();
}

void ParakeetService::unloadModel()
{
    // Dropped before the state is published, so listeners already find no recogniser.
    m_asrManager.reset();
    m_models.reset();
    setLoadState(LoadState::notLoaded());
    m_lastUsedMs.reset();
}

void ParakeetService::setLoadState(LoadState state)
{
    m_loadState = std::move(state);
    Q_EMIT loadStateChanged(m_loadState);
}

} // namespace tovella

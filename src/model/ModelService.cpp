/*
 * Keeps the list of models, the default identifier, the byok flag, the loading state and the last
 * error, and signals each change. The catalogue comes from one of three sources: a backend answer,
 * the stored copy of an earlier answer, or a compiled-in list. Construction takes the stored copy
 * if it is fresh and decodes, else the compiled-in list; a later successful fetch replaces either
 * and renews the stored copy. Every write to this state goes through the private setters, which
 * compare first, then store, then emit.
 */
#include "ModelService.h"

#include "model/APIService.h"
#include "model/Errors.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"

#include <QJsonDocument>
#include <QPointer>

namespace tovella {

namespace {

// Leaves the description and deprecation message unset. The texts are read as Latin-1, one byte to
// a character, so a name with UTF-8 sequences would come out garbled.
RemoteModel builtIn(const char *id, const char *name, const char *provider, const char *category,
    const char *tier, bool isDefault)
{
    RemoteModel m;
    m.id = QString::fromLatin1(id);
    m.displayName = QString::fromLatin1(name);
    m.provider = QString::fromLatin1(provider);
    m.category = QString::fromLatin1(category);
    m.tier = QString::fromLatin1(tier);
    m.isDefault = isDefault;
    m.isDeprecated = false;
    return m;
}

} // namespace

ModelService::ModelService(APIService *api, DefaultsStore *defaults, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_defaults(defaults)
    , m_clock(clock)
{
    loadCachedModels();
}

ModelService *ModelService::shared()
{
    static ModelService *service
        = new ModelService(APIService::shared(), DefaultsStore::shared(), Clock::system());
    return service;
}

// Exactly one entry is marked as default, and its id equals builtInDefaultModelId. Change the two
// together, or useFallbackModels and the last resort of validModelId will name different models.
const QList<RemoteModel> &ModelService::fallbackModels()
{
    static const QList<RemoteModel> models = {
        builtIn("claude-haiku-4-5-20251001", "Claude Haiku 4.5", "anthropic", "fast", "standard", true),
        builtIn("gpt-5-nano-2025-08-07", "GPT-5 Nano", "openai", "fast", "standard", false),
        builtIn("gpt-5-mini-2025-08-07", "GPT-5 Mini", "openai", "fast", "standard", false),
        builtIn("o3-mini", "o3-mini", "openai", "reasoning", "standard", false),
        builtIn("gemini-2.5-flash", "Gemini 2.5 Flash", "google", "fast", "standard", false),
        builtIn("claude-sonnet-4-6", "Claude Sonnet 4.6", "anthropic", "balanced", "premium", false),
        builtIn("claude-opus-4-6", "Claude Opus 4.6", "anthropic", "powerful", "premium", false),
        builtIn("gpt-5.2-2025-12-11", "GPT-5.2", "openai", "balanced", "premium", false),
        builtIn("o1", "o1", "openai", "reasoning", "premium", false),
        builtIn("gemini-2.5-pro", "Gemini 2.5 Pro", "google", "balanced", "premium", false),
    };
    return models;
}

double ModelService::nowSeconds() const
{
    return double(m_clock->now().toMSecsSinceEpoch()) / 1000.0;
}

QCoro::Task<> ModelService::fetchModels()
{
    // Destroying the service during the await clears this pointer, and the check after the await
    // then ends the coroutine before it touches a member.
    QPointer<ModelService> self(this);
    setIsLoading(true);
    setLastError(std::nullopt);
    std::optional<ModelsResponse> answer;
    QString failure;
    try {
        answer = co_await m_api->getModels();
    } catch (const std::exception &error) {
        // Only the text is kept here; storing it in the object has to wait until the object is
        // known to exist still.
        failure = describeError(error);
    }
    if (!self)
        co_return;
    if (answer) {
        setModels(answer->models);
        setDefaultModelId(answer->defaultModelId);
        setByokEnabled(answer->byokEnabled.value_or(false));
        saveModelsCache(*answer);
    } else {
        setLastError(failure);
        // The list is empty here only if an earlier answer or stored copy held no models.
        if (m_models.isEmpty())
            loadCachedModels();
    }
    setIsLoading(false);
}

void ModelService::loadCachedModels()
{
    // A missing stamp counts as 0, the epoch, so under a present-day clock the copy is far too old
    // and the built-in list is used.
    const double stamp = m_defaults->contains(QLatin1String(cacheTimestampKey))
        ? m_defaults->doubleValue(QLatin1String(cacheTimestampKey))
        : 0.0;
    // An age of exactly 3600 seconds still passes: a copy stamped at 1000 is used at 4600 and
    // refused at 4601.
    if (nowSeconds() - stamp > cacheDurationSeconds) {
        useFallbackModels();
        return;
    }
    const std::optional<QByteArray> data = m_defaults->dataValue(QLatin1String(cacheKey));
    if (!data) {
        useFallbackModels();
        return;
    }
    ModelsResponse cached;
    try {
        cached = decodeRecord<ModelsResponse>(*data);
    } catch (const JsonDecodeError &) {
        useFallbackModels();
        return;
    }
    setModels(cached.models);
    setDefaultModelId(cached.defaultModelId);
    setByokEnabled(cached.byokEnabled.value_or(false));
}

// Writes the JSON shape that loadCachedModels decodes. The stamp follows the data and dates the
// copy from the moment of saving, not from the request.
void ModelService::saveModelsCache(const ModelsResponse &response)
{
    m_defaults->setData(
        QLatin1String(cacheKey), QJsonDocument(response.toJson()).toJson(QJsonDocument::Compact));
    m_defaults->setDouble(QLatin1String(cacheTimestampKey), nowSeconds());
}

// Sets the list and its default but leaves the byok flag as it was.
void ModelService::useFallbackModels()
{
    const QList<RemoteModel> &models = fallbackModels();
    setModels(models);
    std::optional<QString> defaultId;
    for (const RemoteModel &m : models) {
        if (m.isDefault) {
            defaultId = m.id;
            break;
        }
    }
    setDefaultModelId(defaultId);
}

// With models a and b and default c, a request for b gives b; a request for x passes over c, which
// the list lacks, and gives a. The default needs its own lookup because it is stored without being
// checked against the list.
QString ModelService::validModelId(const QString &requested) const
{
    if (modelWithId(requested))
        return requested;
    if (m_defaultModelId && modelWithId(*m_defaultModelId))
        return *m_defaultModelId;
    if (!m_models.isEmpty())
        return m_models.first().id;
    return QString::fromLatin1(builtInDefaultModelId);
}

std::optional<RemoteModel> ModelService::modelWithId(const QString &id) const
{
    for (const RemoteModel &m : m_models) {
        if (m.id == id)
            return m;
    }
    return std::nullopt;
}

// Equality covers the order and every field of the entries, so a changed description alone still
// signals. The new list is stored before the signal so that slots read it.
void ModelService::setModels(QList<RemoteModel> models)
{
    if (models == m_models)
        return;
    m_models = std::move(models);
    Q_EMIT modelsChanged();
}

void ModelService::setDefaultModelId(std::optional<QString> id)
{
    if (id == m_defaultModelId)
        return;
    m_defaultModelId = std::move(id);
    Q_EMIT defaultModelIdChanged();
}

void ModelService::setByokEnabled(bool value)
{
    if (value == m_byokEnabled)
        return;
    m_byokEnabled = value;
    Q_EMIT byokEnabledChanged();
}

void ModelService::setIsLoading(bool value)
{
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void ModelService::setLastError(std::optional<QString> text)
{
    if (text == m_lastError)
        return;
    m_lastError = std::move(text);
    Q_EMIT lastErrorChanged();
}

} // namespace tovella

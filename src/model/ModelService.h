#pragma once

#include "model/Models.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tovella {

class APIService;
class Clock;
class DefaultsStore;

// The catalogue of AI models the backend offers the signed-in user, cached for
// an hour in the defaults, with a built-in list whenever neither the backend
// nor a fresh cache has one; resolves any requested model to one it holds.
class ModelService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool byokEnabled READ byokEnabled NOTIFY byokEnabledChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    static constexpr const char *cacheKey = "cachedModels";
    static constexpr const char *cacheTimestampKey = "cachedModelsTimestamp";
    static constexpr int cacheDurationSeconds = 3600;
    static constexpr const char *builtInDefaultModelId = "claude-haiku-4-5-20251001";

    // Loads the cache (or the built-in list) at once.
    ModelService(APIService *api, DefaultsStore *defaults, Clock *clock, QObject *parent = nullptr);

    static ModelService *shared();
    static const QList<RemoteModel> &fallbackModels();

    const QList<RemoteModel> &models() const { return m_models; }
    std::optional<QString> defaultModelId() const { return m_defaultModelId; }
    bool byokEnabled() const { return m_byokEnabled; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> lastError() const { return m_lastError; }

    // Fetches the catalogue from the backend; never throws. On success the list,
    // default and flag are the answer's and the cache is renewed; on failure
    // lastError holds the text and a list already shown stays.
    QCoro::Task<> fetchModels();
    // requested when the list holds it, else the default when the list holds
    // that, else the first entry, else the built-in default identifier.
    QString validModelId(const QString &requested) const;
    std::optional<RemoteModel> modelWithId(const QString &id) const;

    void loadCachedModels();
    void saveModelsCache(const ModelsResponse &response);
    void useFallbackModels();

Q_SIGNALS:
    void modelsChanged();
    void defaultModelIdChanged();
    void byokEnabledChanged();
    void isLoadingChanged();
    void lastErrorChanged();

private:
    void setModels(QList<RemoteModel> models);
    void setDefaultModelId(std::optional<QString> id);
    void setByokEnabled(bool value);
    void setIsLoading(bool value);
    void setLastError(std::optional<QString> text);
    double nowSeconds() const;

    APIService *m_api;
    DefaultsStore *m_defaults;
    Clock *m_clock;
    QList<RemoteModel> m_models;
    std::optional<QString> m_defaultModelId;
    bool m_byokEnabled = false;
    bool m_isLoading = false;
    std::optional<QString> m_lastError;
};

} // namespace tovella

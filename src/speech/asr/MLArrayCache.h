#pragma once

#include "speech/models/AppLogger.h"

#include "platform/ml/MultiArray.h"

#include <QList>
#include <QPair>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace voxtide {

// Aligned model arrays made ahead of use, handed out by shape and type. An
// array handed out belongs to its taker; nothing comes back to the cache.
class MLArrayCache
{
public:
    struct CacheKey
    {
        QList<qint64> shape;
        tovella::ml::DataType dataType;
        bool operator==(const CacheKey &) const = default;
        bool operator<(const CacheKey &other) const;
    };
    using ShapeSpec = QPair<QList<qint64>, tovella::ml::DataType>;

    explicit MLArrayCache(int maxCacheSize = 100);

    int maxCacheSize() const { return m_maxCacheSize; }
    const AppLogger &logger() const { return m_logger; }

    // The last cached array of that shape and type, else a new aligned one.
    // Throws the "ANEOptimizer" error when a new array cannot be made.
    std::shared_ptr<tovella::ml::MultiArray> getArray(
        const QList<qint64> &shape, tovella::ml::DataType dataType);
    // Replaces the cached list of each shape with min(5, maxCacheSize / shapes)
    // new arrays; a shape that cannot be made is logged and left as it was.
    void preWarm(const QList<ShapeSpec> &shapes);
    // Arrays waiting under that key.
    int cachedCount(const QList<qint64> &shape, tovella::ml::DataType dataType) const;

private:
    mutable std::mutex m_mutex;
    std::map<CacheKey, std::vector<std::shared_ptr<tovella::ml::MultiArray>>> m_cache;
    int m_maxCacheSize;
    AppLogger m_logger;
};

// The process-wide cache.
MLArrayCache &sharedMLArrayCache();

} // namespace voxtide

/*
 * Keeps ready-made arrays in lists keyed by data type and shape, which preWarm fills and getArray
 * draws from. An array leaves its list when it is handed out, so a later request does not receive
 * it again from there. One mutex guards the lists, and a request that finds none allocates after
 * releasing it.
 */
#include "MLArrayCache.h"

#include "ANEMemoryUtils.h"

namespace voxtide {

using tovella::ml::DataType;
using tovella::ml::MultiArray;

// The data type decides first, then the shape in dictionary order: {1, 80} comes before {1, 100}.
bool MLArrayCache::CacheKey::operator<(const CacheKey &other) const
{
    if (dataType != other.dataType)
        return int(dataType) < int(other.dataType);
    return std::lexicographical_compare(
        shape.cbegin(), shape.cend(), other.shape.cbegin(), other.shape.cend());
}

MLArrayCache::MLArrayCache(int maxCacheSize)
    : m_maxCacheSize(maxCacheSize)
    , m_logger(QStringLiteral("MLArrayCache"))
{ }

std::shared_ptr<MultiArray> MLArrayCache::getArray(const QList<qint64> &shape, DataType dataType)
{
    {
        std::lock_guard lock(m_mutex);
        auto it = m_cache.find(CacheKey {shape, dataType});
        if (it != m_cache.end() && !it->second.empty()) {
            std::shared_ptr<MultiArray> array = std::move(it->second.back());
            it->second.pop_back();
            return array;
        }
    }
    return ANEOptimizer::createANEAlignedArray(shape, dataType);
}

void MLArrayCache::preWarm(const QList<ShapeSpec> &shapes)
{
    std::lock_guard lock(m_mutex);
    m_logger.info(QStringLiteral("Pre-warming cache with %1 shapes").arg(shapes.size()));
    const qsizetype count = shapes.size();
    // The limit is divided among the shapes, with at most 5 arrays each: a limit of 12 gives 3
    // shapes 4 apiece. When there are more shapes than the limit, each gets an empty list.
    const int perShape
        = count == 0 || count > m_maxCacheSize ? 0 : int(std::min<qsizetype>(m_maxCacheSize / count, 5));

    for (const ShapeSpec &spec : shapes) {
        std::vector<std::shared_ptr<MultiArray>> arrays;
        bool failed = false;
        for (int i = 0; i < perShape; ++i) {
            try {
                arrays.push_back(ANEMemoryUtils::createAlignedArray(spec.first, spec.second, false));
            } catch (const std::exception &error) {
                m_logger.error(QStringLiteral("Failed to pre-warm shape ")
                    + MultiArray::describeShape(spec.first) + QStringLiteral(": ")
                    + ANEOptimizer::translateError(error).textForm());
                failed = true;
                break;
            }
        }
        // Replaces whatever list the shape had. After a failure the earlier list stays, and the
        // arrays made so far are released.
        if (!failed)
            m_cache[CacheKey {spec.first, spec.second}] = std::move(arrays);
    }
}

int MLArrayCache::cachedCount(const QList<qint64> &shape, DataType dataType) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_cache.find(CacheKey {shape, dataType});
    return it == m_cache.end() ? 0 : int(it->second.size());
}

MLArrayCache &sharedMLArrayCache()
{
    static MLArrayCache cache;
    return cache;
}

} // namespace voxtide

/*
 * Lays out and allocates aligned model arrays. checkedStrides feeds both the public strides and
 * bufferSize, so layout and size agree, and createAlignedArray allocates only after the size is
 * known to fit. ANEOptimizer wraps this and turns its failures into one error type.
 */
#include "ANEMemoryUtils.h"

#include "platform/ml/ModelError.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace voxtide {

using tovella::ml::DataType;
using tovella::ml::MultiArray;

namespace {

// Returns true when the product fits; on false the value in out must not be used.
bool multiply(qint64 a, qint64 b, qint64 *out)
{
    return !__builtin_mul_overflow(a, b, out);
}

// The strides, or nothing when a product does not fit 64 bits.
std::optional<QList<qint64>> checkedStrides(const QList<qint64> &shape)
{
    if (shape.isEmpty())
        return QList<qint64>();
    QList<qint64> strides {1};
    const qint64 inner = shape.last();
    // For shape [2, 3, 20] the inner 20 becomes 32, then 32 times 3 gives 96, so the strides are
    // [96, 32, 1].
    qint64 running = inner % ANEMemoryUtils::rowMultiple == 0
        ? inner
        : (inner / ANEMemoryUtils::rowMultiple + 1) * ANEMemoryUtils::rowMultiple;
    for (qsizetype i = shape.size() - 2; i >= 0; --i) {
        strides.prepend(running);
        if (!multiply(running, shape[i], &running))
            return std::nullopt;
    }
    return strides;
}

} // namespace

QList<qint64> ANEMemoryUtils::calculateOptimalStrides(const QList<qint64> &shape)
{
    if (auto strides = checkedStrides(shape))
        return *strides;
    // Too large to address: saturate so that any allocation for it fails.
    QList<qint64> saturated(shape.size(), std::numeric_limits<qint64>::max());
    // The shape has at least one dimension here, since an empty one already returned its empty
    // strides.
    saturated.last() = 1;
    return saturated;
}

std::optional<qint64> ANEMemoryUtils::bufferSize(const QList<qint64> &shape, DataType dataType)
{
    const auto strides = checkedStrides(shape);
    if (!strides)
        return std::nullopt;
    qint64 bytes = 0;
    if (!shape.isEmpty()) {
        // Outer stride times outer extent is the element count: 96 times 2 is 192, or 768 bytes at
        // 4 bytes each. A single dimension has stride 1, so 20 elements take 80 bytes, rounded up
        // to 128.
        if (!multiply(strides->first(), shape.first(), &bytes)
            || !multiply(bytes, tovella::ml::elementSize(dataType), &bytes))
            return std::nullopt;
    }
    // Leaves room for the rounding below to add its 63 without overflowing.
    if (bytes < 0 || bytes > std::numeric_limits<qint64>::max() - alignment)
        return std::nullopt;
    qint64 rounded = (bytes + alignment - 1) / alignment * alignment;
    // Lifts a size of zero, from an empty shape or a zero extent, to 64 bytes.
    return std::max(rounded, alignment);
}

std::shared_ptr<MultiArray> ANEMemoryUtils::createAlignedArray(
    const QList<qint64> &shape, DataType dataType, bool zeroClear)
{
    const auto size = bufferSize(shape, dataType);
    if (!size || quint64(*size) > std::numeric_limits<size_t>::max())
        throw ANEMemoryError::allocationFailed();
    void *buffer = nullptr;
    if (::posix_memalign(&buffer, size_t(alignment), size_t(*size)) != 0 || !buffer)
        throw ANEMemoryError::allocationFailed();
    if (zeroClear)
        std::memset(buffer, 0, size_t(*size));
    try {
        // On success the array frees the buffer through std::free, which suits memory from
        // posix_memalign. If wrapping throws, the buffer is freed here and the error passed on
        // unchanged.
        return MultiArray::wrap(buffer, shape, dataType, calculateOptimalStrides(shape), *size, &std::free);
    } catch (...) {
        std::free(buffer);
        throw;
    }
}

PlatformError ANEOptimizer::translateError(const std::exception &error)
{
    // Checked first because this failure has a fixed text; other errors keep their own text behind
    // a prefix.
    if (dynamic_cast<const ANEMemoryUtils::ANEMemoryError *>(&error))
        return PlatformError(errorDomain, -1, QStringLiteral("Failed to allocate ANE-aligned memory"));
    QString text;
    if (const auto *platform = dynamic_cast<const PlatformError *>(&error))
        text = platform->textForm();
    else
        text = localizedDescription(error);
    return PlatformError(errorDomain, -1, QStringLiteral("ANE memory allocation error: ") + text);
}

std::shared_ptr<MultiArray> ANEOptimizer::createANEAlignedArray(const QList<qint64> &shape, DataType dataType)
{
    try {
        return ANEMemoryUtils::createAlignedArray(shape, dataType, false);
    } catch (const std::exception &error) {
        throw translateError(error);
    }
}

} // namespace voxtide

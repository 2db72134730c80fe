#pragma once

#include "speech/models/SpeechError.h"

#include "platform/ml/MultiArray.h"

#include <QList>

#include <memory>
#include <optional>

namespace voxtide {

// Model arrays in the layout the accelerator prefers: a buffer aligned to 64
// bytes whose innermost rows are padded to a multiple of 16 elements.
namespace ANEMemoryUtils {

class ANEMemoryError : public Error
{
public:
    enum class Kind { allocationFailed };
    static ANEMemoryError allocationFailed() { return ANEMemoryError(); }
    Kind kind() const { return Kind::allocationFailed; }
    QString localizedDescription() const override
    {
        return QStringLiteral("Aligned memory could not be allocated");
    }
};

constexpr qint64 alignment = 64;
constexpr qint64 rowMultiple = 16;

// Strides in elements: 1 for the innermost dimension, the innermost dimension
// rounded up to a multiple of 16 for the next, then products outwards. A
// one-dimensional shape has [1]; an empty shape none.
QList<qint64> calculateOptimalStrides(const QList<qint64> &shape);
// Bytes of the buffer an aligned array of this shape gets: the data rounded up
// to a multiple of 64, at least 64. Nothing when the size does not fit.
std::optional<qint64> bufferSize(const QList<qint64> &shape, tovella::ml::DataType dataType);
// A new array over an aligned buffer that the array frees. Throws ANEMemoryError
// when the memory cannot be had, the runtime's error when it refuses the array.
std::shared_ptr<tovella::ml::MultiArray> createAlignedArray(
    const QList<qint64> &shape, tovella::ml::DataType dataType, bool zeroClear);

} // namespace ANEMemoryUtils

namespace ANEOptimizer {

inline const QString errorDomain = QStringLiteral("ANEOptimizer");

// An aligned array without zero filling; failures become PlatformError of the
// domain "ANEOptimizer", code -1.
std::shared_ptr<tovella::ml::MultiArray> createANEAlignedArray(
    const QList<qint64> &shape, tovella::ml::DataType dataType);
// The error createANEAlignedArray throws for a failure of createAlignedArray.
PlatformError translateError(const std::exception &error);

} // namespace ANEOptimizer

} // namespace voxtide

/*
 * Creates, wraps and views strided arrays, and reads, writes and copies their elements.
 * Construction goes through create() or wrap(), with view() building on wrap(), so a shape has
 * been checked before the constructor multiplies it out. Element access turns a row-major linear
 * index into a memory offset with offsetOf(), and value() and setValue() convert through double.
 * copyFrom() uses that pair unless both arrays are packed and of one type, when it moves the bytes
 * in one go. A view shares its owner's memory and keeps the owner alive.
 */
#include "MultiArray.h"

#include "ModelError.h"

#include <QFloat16>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace tovella::ml {

namespace {

bool multiplyChecked(qint64 a, qint64 b, qint64 *out)
{
    return !__builtin_mul_overflow(a, b, out);
}

void checkShape(const QList<qint64> &shape)
{
    for (qint64 d : shape)
        if (d < 0)
            throw ModelError(ModelError::Code::invalidArray,
                QStringLiteral("Invalid array shape %1: dimensions must not be negative")
                    .arg(MultiArray::describeShape(shape)));
}

// An empty shape gives 1, the count of a scalar; a dimension of 0 makes the count 0.
qint64 checkedCount(const QList<qint64> &shape)
{
    qint64 count = 1;
    for (qint64 d : shape)
        if (!multiplyChecked(count, d, &count))
            throw ModelError(ModelError::Code::allocationFailed,
                QStringLiteral("Array shape %1 is too large").arg(MultiArray::describeShape(shape)));
    return count;
}

} // namespace

qint64 elementSize(DataType type)
{
    switch (type) {
    case DataType::Float16:
        return 2;
    case DataType::Float64:
        return 8;
    case DataType::Float32:
    case DataType::Int32:
        break;
    }
    return 4;
}

QString dataTypeName(DataType type)
{
    switch (type) {
    case DataType::Float32:
        return QStringLiteral("Float32");
    case DataType::Float16:
        return QStringLiteral("Float16");
    case DataType::Float64:
        return QStringLiteral("Float64");
    case DataType::Int32:
        return QStringLiteral("Int32");
    }
    return {};
}

QList<qint64> MultiArray::contiguousStrides(const QList<qint64> &shape)
{
    QList<qint64> strides(shape.size(), 1);
    qint64 running = 1;
    // From the last axis back, a stride is the product of the sizes after it: [2, 3, 4] gives [12,
    // 4, 1]. A size of 0 counts as 1, so [2, 0, 4] gives [4, 4, 1] and no stride becomes 0.
    for (qsizetype i = shape.size() - 1; i >= 0; --i) {
        strides[i] = running;
        running *= std::max<qint64>(shape[i], 1);
    }
    return strides;
}

std::shared_ptr<MultiArray> MultiArray::create(const QList<qint64> &shape, DataType type)
{
    checkShape(shape);
    const qint64 count = checkedCount(shape);
    qint64 bytes = 0;
    // The count fits, but the bytes are up to eight times as many, so this product needs a check
    // of its own. The second test matters where size_t is narrower than 64 bits.
    if (!multiplyChecked(count, elementSize(type), &bytes)
        || quint64(bytes) > std::numeric_limits<size_t>::max())
        throw ModelError(ModelError::Code::allocationFailed,
            QStringLiteral("Array shape %1 is too large").arg(describeShape(shape)));
    // calloc may return null for zero bytes, which would look like a failed allocation, so an
    // empty array gets one byte. Its backingBytes stay 0.
    void *data = std::calloc(size_t(std::max<qint64>(bytes, 1)), 1);
    if (!data)
        throw ModelError(ModelError::Code::allocationFailed,
            QStringLiteral("Could not allocate %1 bytes for an array of shape %2")
                .arg(bytes)
                .arg(describeShape(shape)));
    return std::shared_ptr<MultiArray>(
        new MultiArray(data, shape, type, contiguousStrides(shape), bytes, &std::free));
}

std::shared_ptr<MultiArray> MultiArray::wrap(void *data, const QList<qint64> &shape, DataType type,
    const QList<qint64> &strides, qint64 backingBytes, Deallocator deallocator)
{
    checkShape(shape);
    if (strides.size() != shape.size())
        throw ModelError(ModelError::Code::invalidArray,
            QStringLiteral("Array shape %1 needs %2 strides, got %3")
                .arg(describeShape(shape))
                .arg(shape.size())
                .arg(strides.size()));
    const qint64 count = checkedCount(shape);
    // A null pointer passes for an array without elements, such as shape [0, 4].
    if (!data && count > 0)
        throw ModelError(
            ModelError::Code::invalidArray, QStringLiteral("An array needs memory for its elements"));
    if (backingBytes < 0)
        throw ModelError(
            ModelError::Code::invalidArray, QStringLiteral("An array's memory cannot be negative"));
    return std::shared_ptr<MultiArray>(
        new MultiArray(data, shape, type, strides, backingBytes, std::move(deallocator)));
}

std::shared_ptr<MultiArray> MultiArray::view(std::shared_ptr<const MultiArray> owner, qint64 elementOffset,
    const QList<qint64> &shape, const QList<qint64> &strides)
{
    if (!owner)
        throw ModelError(
            ModelError::Code::invalidArray, QStringLiteral("A view needs an array to look into"));
    // The empty deallocator leaves freeing to the owner. The view starts at the owner's first
    // element, and m_owner must be set before moveView() can shift it.
    auto array = wrap(owner->m_data, shape, owner->m_type, strides, owner->m_backingBytes, {});
    array->m_owner = std::move(owner);
    array->moveView(elementOffset);
    return array;
}

void MultiArray::moveView(qint64 elementOffset)
{
    if (!m_owner)
        throw ModelError(ModelError::Code::invalidArray, QStringLiteral("Only a view can be moved"));
    const qint64 bytes = elementOffset * elementSize(m_type);
    if (bytes > m_owner->m_backingBytes)
        throw ModelError(ModelError::Code::invalidArray,
            QStringLiteral("Element %1 lies past the memory of an array of shape %2")
                .arg(elementOffset)
                .arg(m_owner->shapeDescription()));
    // The offset counts from the owner's data, not from the present position, so moves do not add
    // up: element 6 and then element 2 ends at 2. With 40 bytes of Float32, moving to element 6
    // skips 24 and leaves 16.
    m_data = static_cast<char *>(m_owner->m_data) + bytes;
    m_backingBytes = m_owner->m_backingBytes - bytes;
}

MultiArray::MultiArray(void *data, QList<qint64> shape, DataType type, QList<qint64> strides,
    qint64 backingBytes, Deallocator deallocator)
    : m_data(data)
    , m_shape(std::move(shape))
    , m_strides(std::move(strides))
    , m_type(type)
    , m_deallocator(std::move(deallocator))
    , m_backingBytes(backingBytes)
{
    // create() and wrap() have run checkedCount() on this shape, so the product fits.
    for (qint64 d : m_shape)
        m_count *= d;
}

MultiArray::~MultiArray()
{
    if (m_deallocator && m_data)
        m_deallocator(m_data);
}

bool MultiArray::isContiguous() const
{
    qint64 running = 1;
    for (qsizetype axis = m_shape.size() - 1; axis >= 0; --axis) {
        // The index on such an axis is always 0, so its stride adds nothing: shape [2, 1, 3] with
        // strides [3, 99, 1] is contiguous.
        if (m_shape[axis] == 1)
            continue;
        if (m_strides[axis] != running)
            return false;
        running *= m_shape[axis];
    }
    return true;
}

qint64 MultiArray::offsetOf(qint64 linearIndex) const
{
    qint64 offset = 0;
    for (qsizetype axis = m_shape.size() - 1; axis >= 0; --axis) {
        const qint64 dim = m_shape[axis];
        // An array with an empty axis has no elements; returning here also avoids dividing by zero
        // below.
        if (dim <= 0)
            return 0;
        // The last axis varies fastest. For index 7 in shape [2, 4] with strides [8, 1], 7 % 4
        // gives 3 on the last axis and 7 / 4 leaves 1 for the first, so the offset is 3 + 8 = 11.
        offset += (linearIndex % dim) * m_strides[axis];
        linearIndex /= dim;
    }
    return offset;
}

double MultiArray::value(qint64 linearIndex) const
{
    const qint64 offset = offsetOf(linearIndex);
    switch (m_type) {
    case DataType::Float32:
        return static_cast<const float *>(m_data)[offset];
    case DataType::Float16:
        return float(static_cast<const qfloat16 *>(m_data)[offset]);
    case DataType::Float64:
        return static_cast<const double *>(m_data)[offset];
    case DataType::Int32:
        return static_cast<const qint32 *>(m_data)[offset];
    }
    return 0;
}

void MultiArray::setValue(qint64 linearIndex, double value)
{
    const qint64 offset = offsetOf(linearIndex);
    switch (m_type) {
    case DataType::Float32:
        static_cast<float *>(m_data)[offset] = float(value);
        break;
    case DataType::Float16:
        static_cast<qfloat16 *>(m_data)[offset] = qfloat16(float(value));
        break;
    case DataType::Float64:
        static_cast<double *>(m_data)[offset] = value;
        break;
    case DataType::Int32:
        // The fraction is dropped, not rounded: 2.9 is stored as 2.
        static_cast<qint32 *>(m_data)[offset] = qint32(value);
        break;
    }
}

void MultiArray::copyFrom(const MultiArray &source)
{
    if (source.count() != count())
        throw ModelError(ModelError::Code::invalidArray,
            QStringLiteral("Cannot copy an array of shape %1 into one of shape %2")
                .arg(source.shapeDescription(), shapeDescription()));
    if (&source == this)
        return;
    if (source.m_type == m_type && m_count > 0 && isContiguous() && source.isContiguous()) {
        // One array may be a view into the other's memory, and memmove, unlike memcpy, allows the
        // ranges to overlap.
        std::memmove(m_data, source.m_data, size_t(m_count * elementSize(m_type)));
        return;
    }
    // Elements pair up by linear index, so the shapes may differ. The double in between holds
    // Float16, Float32 and Int32 values exactly; precision is lost only when the target type is
    // narrower.
    for (qint64 i = 0; i < m_count; ++i)
        setValue(i, source.value(i));
}

QString MultiArray::shapeDescription() const
{
    return describeShape(m_shape);
}

QString MultiArray::describeShape(const QList<qint64> &shape)
{
    QStringList parts;
    for (qint64 d : shape)
        parts << QString::number(d);
    return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

} // namespace tovella::ml

#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tovella::ml {

enum class DataType { Float32, Float16, Float64, Int32 };

// Bytes of one element: 2 for Float16, 8 for Float64, 4 otherwise.
qint64 elementSize(DataType type);
// "Float32", "Float16", "Float64", "Int32".
QString dataTypeName(DataType type);

// A multi-dimensional array of numbers that models take and return: a shape,
// per-axis strides in elements, an element type and a data pointer. It is a
// reference object (shared through std::shared_ptr) so that a caller and a model
// can see the same memory, as output backings need.
class MultiArray
{
public:
    using Deallocator = std::function<void(void *)>;

    // A new contiguous row-major array, zero-filled. Throws ModelError when the
    // shape is invalid or the memory cannot be had.
    static std::shared_ptr<MultiArray> create(const QList<qint64> &shape, DataType type);
    // An array over memory the caller allocated, of which backingBytes lie at
    // and after data; deallocator (if any) runs when the array is destroyed.
    // Throws ModelError for a shape and strides that do not describe an array.
    static std::shared_ptr<MultiArray> wrap(void *data, const QList<qint64> &shape, DataType type,
        const QList<qint64> &strides, qint64 backingBytes, Deallocator deallocator);
    // An array over part of owner's memory, beginning elementOffset elements
    // from the owner's data pointer, with a shape and strides of its own (a
    // frame of a sequence, say). It keeps the owner alive and frees nothing.
    // Throws ModelError when the offset lies past the owner's memory.
    static std::shared_ptr<MultiArray> view(std::shared_ptr<const MultiArray> owner, qint64 elementOffset,
        const QList<qint64> &shape, const QList<qint64> &strides);
    // Row-major strides of a contiguous array of this shape.
    static QList<qint64> contiguousStrides(const QList<qint64> &shape);

    ~MultiArray();
    MultiArray(const MultiArray &) = delete;
    MultiArray &operator=(const MultiArray &) = delete;

    const QList<qint64> &shape() const { return m_shape; }
    const QList<qint64> &strides() const { return m_strides; }
    DataType dataType() const { return m_type; }
    void *dataPointer() const { return m_data; }
    // Number of elements: the product of the shape (1 for an empty shape).
    qint64 count() const { return m_count; }
    // Bytes of the memory behind the array at and after dataPointer(): what a
    // reader may touch, whatever the strides claim.
    qint64 backingBytes() const { return m_backingBytes; }

    // Moves a view to another element offset of its owner, without a new
    // array. Throws ModelError for an array that is not a view or an offset
    // past the owner's memory.
    void moveView(qint64 elementOffset);

    // Whether the elements lie one after another in row-major order from
    // dataPointer (the strides of axes of size 1 do not matter).
    bool isContiguous() const;
    // Element offset (in elements from dataPointer) of the element at a linear
    // index counted in row-major order of the shape.
    qint64 offsetOf(qint64 linearIndex) const;
    // Reads and writes the element at a linear index, converting to and from double.
    double value(qint64 linearIndex) const;
    void setValue(qint64 linearIndex, double value);
    // Copies every element of source (same element count) into this array,
    // converting types and honouring both arrays' strides.
    void copyFrom(const MultiArray &source);

    // "[1, 640, 1]"
    QString shapeDescription() const;
    static QString describeShape(const QList<qint64> &shape);

private:
    MultiArray(void *data, QList<qint64> shape, DataType type, QList<qint64> strides, qint64 backingBytes,
        Deallocator deallocator);

    void *m_data;
    QList<qint64> m_shape;
    QList<qint64> m_strides;
    DataType m_type;
    Deallocator m_deallocator;
    std::shared_ptr<const MultiArray> m_owner; // set for a view
    qint64 m_count = 1;
    qint64 m_backingBytes = 0;
};

} // namespace tovella::ml

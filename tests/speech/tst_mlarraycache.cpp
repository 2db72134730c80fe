#include "LogCapture.h"

#include "speech/asr/ANEMemoryUtils.h"
#include "speech/asr/MLArrayCache.h"

#include <QTest>

#include <set>

using namespace voxtide;
using namespace voxtide::test;
using tovella::ml::DataType;
using tovella::ml::MultiArray;
using Shape = QList<qint64>;

Q_DECLARE_METATYPE(DataType)

class TestMLArrayCache : public QObject
{
    Q_OBJECT

private slots:
    void strides_data();
    void strides();
    void alignedArrays_data();
    void alignedArrays();
    void allocationFailuresAreErrors();
    void cacheHandsOutPreWarmedArraysFirst();
    void preWarmSpreadsOverItsShapes_data();
    void preWarmSpreadsOverItsShapes();
    void preWarmSkipsAShapeItCannotMake();
    void sharedCacheIsOne();
};

void TestMLArrayCache::strides_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Shape>("strides");
    QTest::newRow("window") << Shape {1, 240000} << Shape {240000, 1};
    QTest::newRow("decoder state") << Shape {2, 1, 640} << Shape {640, 640, 1};
    QTest::newRow("padded to 16") << Shape {3, 1} << Shape {16, 1};
    QTest::newRow("padded to 48") << Shape {2, 33} << Shape {48, 1};
    QTest::newRow("encoder step") << Shape {1, 1024, 1} << Shape {16384, 16, 1};
    QTest::newRow("decoder step") << Shape {1, 640, 1} << Shape {10240, 16, 1};
    QTest::newRow("one dimension") << Shape {7} << Shape {1};
    QTest::newRow("empty") << Shape {} << Shape {};
}

void TestMLArrayCache::strides()
{
    QFETCH(Shape, shape);
    QFETCH(Shape, strides);
    QCOMPARE(ANEMemoryUtils::calculateOptimalStrides(shape), strides);
}

void TestMLArrayCache::alignedArrays_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<DataType>("type");
    QTest::addColumn<qint64>("bufferBytes");

    QTest::newRow("[1] int32") << Shape {1} << DataType::Int32 << qint64(64);
    QTest::newRow("[1, 8] float16") << Shape {1, 8} << DataType::Float16 << qint64(64);
    QTest::newRow("[1, 640, 1]") << Shape {1, 640, 1} << DataType::Float32 << qint64(40960);
    QTest::newRow("[1, 1024, 1]") << Shape {1, 1024, 1} << DataType::Float32 << qint64(65536);
    QTest::newRow("[2, 1, 640]") << Shape {2, 1, 640} << DataType::Float32 << qint64(5120);
    QTest::newRow("[1, 240000]") << Shape {1, 240000} << DataType::Float32 << qint64(960000);
    QTest::newRow("[3] float64") << Shape {3} << DataType::Float64 << qint64(64);
    QTest::newRow("[0]") << Shape {0} << DataType::Float32 << qint64(64);
}

void TestMLArrayCache::alignedArrays()
{
    QFETCH(Shape, shape);
    QFETCH(DataType, type);
    QFETCH(qint64, bufferBytes);

    QCOMPARE(ANEMemoryUtils::bufferSize(shape, type), std::optional<qint64>(bufferBytes));
    for (bool zero : {false, true}) {
        const auto array = zero ? ANEMemoryUtils::createAlignedArray(shape, type, true)
                                : ANEOptimizer::createANEAlignedArray(shape, type);
        QCOMPARE(reinterpret_cast<quintptr>(array->dataPointer()) % 64, quintptr(0));
        QCOMPARE(array->shape(), shape);
        QCOMPARE(array->strides(), ANEMemoryUtils::calculateOptimalStrides(shape));
        QCOMPARE(array->dataType(), type);
        if (zero) {
            const auto *bytes = static_cast<const unsigned char *>(array->dataPointer());
            QVERIFY(std::all_of(bytes, bytes + bufferBytes, [](unsigned char b) { return b == 0; }));
        }
        // Every element is addressable: the last one sits inside the buffer.
        if (array->count() > 0) {
            array->setValue(array->count() - 1, 3);
            QCOMPARE(array->value(array->count() - 1), 3.0);
            QVERIFY(
                (array->offsetOf(array->count() - 1) + 1) * tovella::ml::elementSize(type) <= bufferBytes);
        }
    }
}

void TestMLArrayCache::allocationFailuresAreErrors()
{
    const Shape huge {1, qint64(1) << 62};
    QCOMPARE(ANEMemoryUtils::bufferSize(huge, DataType::Float32), std::nullopt);
    QVERIFY_THROWS_EXCEPTION(
        ANEMemoryUtils::ANEMemoryError, ANEMemoryUtils::createAlignedArray(huge, DataType::Float32, false));
    try {
        ANEOptimizer::createANEAlignedArray(huge, DataType::Float32);
        QFAIL("allocated 2^64 bytes");
    } catch (const PlatformError &error) {
        QCOMPARE(error.domain(), QStringLiteral("ANEOptimizer"));
        QCOMPARE(error.code(), -1);
        QCOMPARE(error.localizedDescription(), QStringLiteral("Failed to allocate ANE-aligned memory"));
    }
    try {
        ANEOptimizer::createANEAlignedArray({2, -3}, DataType::Float32);
        QFAIL("made an array of negative size");
    } catch (const PlatformError &error) {
        QVERIFY2(error.localizedDescription().startsWith(QStringLiteral("ANE memory allocation error: ")),
            qPrintable(error.localizedDescription()));
    }
}

void TestMLArrayCache::cacheHandsOutPreWarmedArraysFirst()
{
    ScopedSystemLog log;
    MLArrayCache cache;
    const Shape window {1, 240000};
    cache.preWarm({{window, DataType::Float32}, {{1}, DataType::Int32}, {{2, 1, 640}, DataType::Float32}});
    QCOMPARE(log->messages(QStringLiteral("MLArrayCache")),
        QStringList {QStringLiteral("Pre-warming cache with 3 shapes")});
    QCOMPARE(cache.cachedCount(window, DataType::Float32), 5);
    QCOMPARE(cache.cachedCount({1}, DataType::Int32), 5);

    // Other lengths and other types never take the pre-warmed arrays.
    QCOMPARE(cache.getArray({1, 239999}, DataType::Float32)->shape(), (Shape {1, 239999}));
    QCOMPARE(cache.getArray(window, DataType::Int32)->dataType(), DataType::Int32);
    QCOMPARE(cache.cachedCount(window, DataType::Float32), 5);

    std::set<void *> handedOut;
    for (int i = 0; i < 5; ++i) {
        const auto array = cache.getArray(window, DataType::Float32);
        handedOut.insert(array->dataPointer());
        QCOMPARE(cache.cachedCount(window, DataType::Float32), 4 - i);
        QCOMPARE(array->strides(), (Shape {240000, 1}));
    }
    QCOMPARE(handedOut.size(), size_t(5));
    const auto sixth = cache.getArray(window, DataType::Float32);
    QCOMPARE(sixth->shape(), window);
    QCOMPARE(cache.cachedCount(window, DataType::Float32), 0);

    // A second pre-warm refills the list.
    cache.preWarm({{window, DataType::Float32}});
    QCOMPARE(cache.cachedCount(window, DataType::Float32), 5);
}

void TestMLArrayCache::preWarmSpreadsOverItsShapes_data()
{
    QTest::addColumn<int>("shapes");
    QTest::addColumn<int>("perShape");
    QTest::newRow("3") << 3 << 5;
    QTest::newRow("25") << 25 << 4;
    QTest::newRow("100") << 100 << 1;
    QTest::newRow("101") << 101 << 0;
}

void TestMLArrayCache::preWarmSpreadsOverItsShapes()
{
    QFETCH(int, shapes);
    QFETCH(int, perShape);
    ScopedSystemLog log;
    MLArrayCache cache;
    QList<MLArrayCache::ShapeSpec> specs;
    for (int i = 0; i < shapes; ++i)
        specs.append({Shape {1, i + 1}, DataType::Float32});
    cache.preWarm(specs);
    for (const auto &spec : specs)
        QCOMPARE(cache.cachedCount(spec.first, spec.second), perShape);
}

void TestMLArrayCache::preWarmSkipsAShapeItCannotMake()
{
    ScopedSystemLog log;
    MLArrayCache cache;
    cache.preWarm({{{1, 16}, DataType::Float32}, {{1, qint64(1) << 62}, DataType::Float32},
        {{1, 32}, DataType::Float32}});
    QCOMPARE(cache.cachedCount({1, 16}, DataType::Float32), 5);
    QCOMPARE(cache.cachedCount({1, qint64(1) << 62}, DataType::Float32), 0);
    QCOMPARE(cache.cachedCount({1, 32}, DataType::Float32), 5);
    const QStringList errors {
        QStringLiteral("Failed to pre-warm shape [1, 4611686018427387904]: Error Domain=ANEOptimizer "
                       "Code=-1 \"Failed to allocate ANE-aligned memory\"")};
    QStringList logged;
    for (const auto &entry : log->entries())
        if (entry.type == SystemLogType::error)
            logged << entry.message;
    QCOMPARE(logged, errors);
}

void TestMLArrayCache::sharedCacheIsOne()
{
    QCOMPARE(&sharedMLArrayCache(), &sharedMLArrayCache());
    QCOMPARE(sharedMLArrayCache().maxCacheSize(), 100);
}

QTEST_GUILESS_MAIN(TestMLArrayCache)
#include "tst_mlarraycache.moc"

#include "TdtDecoderState.h"

#include "ANEMemoryUtils.h"
#include "ASRError.h"

#include <algorithm>

using tovella::ml::DataType;
using tovella::ml::MultiArray;

namespace voxtide {

namespace {

std::shared_ptr<MultiArray> zeroedStateArray()
{
    auto array = ANEMemoryUtils::createAlignedArray(
        {TdtDecoderState::layers, 1, TdtDecoderState::hiddenSize}, DataType::Float32, false);
    TdtDecoderState::zeroArrayContents(*array);
    return array;
}

} // namespace

TdtDecoderState TdtDecoderState::make()
{
    TdtDecoderState state;
    state.hiddenState = zeroedStateArray();
    state.cellState = zeroedStateArray();
    return state;
}

TdtDecoderState TdtDecoderState::makeOrFail()
{
    try {
        return make();
    } catch (const std::exception &error) {
        throw ASRError::processingFailed(
            QStringLiteral("Failed to allocate decoder state: ") + localizedDescription(error));
    }
}

void TdtDecoderState::reset()
{
    if (hiddenState)
        zeroArrayContents(*hiddenState);
    if (cellState)
        zeroArrayContents(*cellState);
    lastToken.reset();
    predictorOutput.reset();
    timeJump.reset();
}

void TdtDecoderState::update(const tovella::ml::FeatureProvider &outputs)
{
    if (auto value = outputs.featureValue(QStringLiteral("h_out")); value && value->multiArrayValue())
        hiddenState = value->multiArrayValue();
    if (auto value = outputs.featureValue(QStringLiteral("c_out")); value && value->multiArrayValue())
        cellState = value->multiArrayValue();
}

void TdtDecoderState::zeroArrayContents(MultiArray &array)
{
    if (array.dataType() == DataType::Float32) {
        auto *data = static_cast<float *>(array.dataPointer());
        if (array.isContiguous()) {
            std::fill(data, data + array.count(), 0.0f);
            return;
        }
        for (qint64 i = 0; i < array.count(); ++i)
            data[array.offsetOf(i)] = 0.0f;
        return;
    }
    for (qint64 i = 0; i < array.count(); ++i)
        array.setValue(i, 0);
}

void TdtDecoderState::copyArrayContents(const MultiArray &source, MultiArray &destination)
{
    if (source.dataType() == DataType::Float32 && destination.dataType() == DataType::Float32) {
        if (source.count() == destination.count() && source.isContiguous() && destination.isContiguous()) {
            destination.copyFrom(source);
            return;
        }
        const auto *from = static_cast<const float *>(source.dataPointer());
        auto *to = static_cast<float *>(destination.dataPointer());
        for (qint64 i = 0; i < destination.count(); ++i)
            to[destination.offsetOf(i)] = from[source.offsetOf(i)];
        return;
    }
    for (qint64 i = 0; i < destination.count(); ++i)
        destination.setValue(i, source.value(i));
}

} // namespace voxtide

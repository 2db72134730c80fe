// The streamed answer reader, fed the input in two pieces cut where the first
// byte says, as a network would deliver it.
#include "model/SseReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const qsizetype cut = length == 0 ? 0 : qsizetype(data[0]) % (length + 1);
    tovella::SseReader reader;
    qsizetype events = 0;
    const auto onEvent = [&](const tovella::SseReader::Event &event) {
        ++events;
        return !(event.error && event.error->isEmpty()); // an empty error stops the read
    };
    if (reader.feed(bytes, cut, onEvent))
        reader.feed(bytes + cut, length - cut, onEvent);
    (void)tovella::SseReader::parseMessage(QByteArray(bytes, length));
    return 0;
}

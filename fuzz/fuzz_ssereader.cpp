// The streamed answer reader, fed the input in two pieces cut where the first
// byte says, as a network would deliver it. Each message is also read as a
// JSON parser reads it: the reader must find the same content and error.
#include "model/SseReader.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What a message holds, by the JSON parser alone.
std::optional<tovella::SseReader::Event> parsedWhole(const QByteArray &message)
{
    const qsizetype data = message.indexOf("data: ");
    if (data < 0)
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(message.mid(data + 6), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    tovella::SseReader::Event event;
    if (const QJsonValue v = doc.object().value(QLatin1String("content")); v.isString())
        event.content = v.toString();
    if (const QJsonValue v = doc.object().value(QLatin1String("error")); v.isString())
        event.error = v.toString();
    return event;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    const qsizetype cut = length == 0 ? 0 : qsizetype(data[0]) % (length + 1);
    // The same bytes through a reader with the usual bound and one with a
    // small bound: the small one reads what the other reads, up to the first
    // message past its bound, and then nothing more.
    struct Run
    {
        tovella::SseReader reader;
        QList<std::optional<QString>> contents;
    };
    Run wide {tovella::SseReader()}, narrow {tovella::SseReader(48)};
    for (Run *run : {&wide, &narrow}) {
        const auto onEvent = [run](const tovella::SseReader::Event &event) {
            run->contents.append(event.content);
            return !(event.error && event.error->isEmpty()); // an empty error stops the read
        };
        if (run->reader.feed(bytes, cut, onEvent))
            run->reader.feed(bytes + cut, length - cut, onEvent);
        (void)run->reader.holdsUnfinishedMessage();
    }
    if (narrow.contents.size() > wide.contents.size()
        || narrow.contents != wide.contents.mid(0, narrow.contents.size())
        || (!narrow.reader.isOverLimit() && narrow.contents != wide.contents))
        std::abort();

    const QByteArray message(bytes, length);
    const auto ours = tovella::SseReader::parseMessage(message);
    const auto plain = parsedWhole(message);
    if (ours.has_value() != plain.has_value()
        || (ours && (ours->content != plain->content || ours->error != plain->error)))
        std::abort();
    return 0;
}

#include "SseReader.h"

#include "model/UnicodeText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tovella {

bool sseBufferIsDecodable(const QByteArray &buffer)
{
    return unicode::isValidUtf8(buffer);
}

std::optional<SseReader::Event> SseReader::parseMessage(const QByteArray &message)
{
    const qsizetype data = message.indexOf("data: ");
    if (data < 0)
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(message.mid(data + 6), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    Event event;
    if (const QJsonValue content = object.value(QStringLiteral("content")); content.isString())
        event.content = content.toString();
    if (const QJsonValue failure = object.value(QStringLiteral("error")); failure.isString())
        event.error = failure.toString();
    return event;
}

} // namespace tovella

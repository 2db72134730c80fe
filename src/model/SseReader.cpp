#include "SseReader.h"

#include "model/UnicodeText.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace tovella {

bool sseBufferIsDecodable(QByteArrayView buffer)
{
    return unicode::isValidUtf8(buffer);
}

bool SseReader::holdsUnfinishedMessage() const
{
    for (const char c : m_buffer) {
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
            return true;
    }
    return false;
}

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The shape nearly every event has, {"content":"..."} with optional white
// space and the short escapes, read without building a document. Anything
// else (other members, \u escapes, numbers, broken JSON) is left to the full
// parser, so what is accepted here is exactly what it would accept.
std::optional<QString> contentOnly(QByteArrayView payload)
{
    const char *p = payload.data();
    const char *const end = p + payload.size();
    const auto skipSpace = [&] {
        while (p < end && isJsonSpace(*p))
            ++p;
    };
    const auto expect = [&](QByteArrayView literal) {
        skipSpace();
        if (end - p < literal.size() || std::memcmp(p, literal.data(), size_t(literal.size())) != 0)
            return false;
        p += literal.size();
        return true;
    };
    if (!expect("{") || !expect("\"content\"") || !expect(":") || !expect("\""))
        return std::nullopt;
    const char *const start = p;
    QByteArray unescaped;
    bool escaped = false;
    for (;; ++p) {
        if (p == end)
            return std::nullopt;
        const auto c = uchar(*p);
        if (c == '"')
            break;
        if (c < 0x20)
            return std::nullopt;
        if (c != '\\') {
            if (escaped)
                unescaped += char(c);
            continue;
        }
        if (!escaped) {
            unescaped = QByteArray(start, p - start);
            escaped = true;
        }
        if (++p == end)
            return std::nullopt;
        switch (*p) {
        case '"':
        case '\\':
        case '/':
            unescaped += *p;
            break;
        case 'b':
            unescaped += '\b';
            break;
        case 'f':
            unescaped += '\f';
            break;
        case 'n':
            unescaped += '\n';
            break;
        case 'r':
            unescaped += '\r';
            break;
        case 't':
            unescaped += '\t';
            break;
        default: // \u and anything invalid
            return std::nullopt;
        }
    }
    const char *const stop = p++;
    if (!expect("}"))
        return std::nullopt;
    skipSpace();
    if (p != end)
        return std::nullopt;
    // The reader has checked the whole message already; a caller with other
    // bytes gets what the parser says of text that is not UTF-8.
    const QByteArrayView text = escaped ? QByteArrayView(unescaped) : QByteArrayView(start, stop - start);
    if (!unicode::isValidUtf8(text))
        return std::nullopt;
    return QString::fromUtf8(text);
}

} // namespace

std::optional<SseReader::Event> SseReader::parseMessage(QByteArrayView message)
{
    const qsizetype data = message.indexOf(QByteArrayView("data: "));
    if (data < 0)
        return std::nullopt;
    const QByteArrayView payload = message.sliced(data + 6);
    if (std::optional<QString> content = contentOnly(payload))
        return Event {std::move(content), std::nullopt};
    // The payload is read in place: the parser copies what it keeps.
    QJsonParseError error {};
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray::fromRawData(payload.data(), payload.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    Event event;
    // Looked up in place, without a copy of each value; most events carry
    // only "content", and then "error" is not looked for.
    qsizetype found = 0;
    if (const auto content = object.constFind(QLatin1StringView("content")); content != object.constEnd()) {
        ++found;
        if (content->isString())
            event.content = content->toString();
    }
    if (object.size() > found) {
        if (const auto failure = object.constFind(QLatin1StringView("error"));
            failure != object.constEnd() && failure->isString())
            event.error = failure->toString();
    }
    return event;
}

} // namespace tovella

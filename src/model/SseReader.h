#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tovella {

// Splits a server-sent-event answer into messages and reads the JSON payload of
// each. A message ends at a blank line (two line feeds); the buffer is decoded
// only then, so a character split across network packets is never cut. The
// payload is everything after the first "data: " of the message.
class SseReader
{
public:
    struct Event
    {
        std::optional<QString> content; // a string "content" member
        std::optional<QString> error; // a string "error" member
    };

    // Appends bytes and hands each completed message that carries a string
    // "content" or "error" to onEvent, in order. onEvent returns false to stop:
    // no further byte is taken and feed() returns false.
    template<typename OnEvent>
    bool feed(const char *data, qsizetype size, OnEvent &&onEvent);
    bool feed(const QByteArray &bytes, auto &&onEvent)
    {
        return feed(bytes.constData(), bytes.size(), onEvent);
    }

    // Bytes waiting for a blank line, or that failed to decode at one.
    qsizetype bufferedBytes() const { return m_buffer.size(); }
    // True when the buffer holds bytes that were not valid UTF-8 at a blank line:
    // nothing after them can be read any more.
    bool holdsUndecodableBytes() const { return m_undecodable && !m_buffer.isEmpty(); }

    // Parses one message's text (without its closing blank line).
    static std::optional<Event> parseMessage(const QByteArray &message);

private:
    // Runs at a blank line: decodes the buffer and yields its messages.
    template<typename OnEvent>
    bool drain(OnEvent &onEvent);

    QByteArray m_buffer;
    bool m_undecodable = false;
};

bool sseBufferIsDecodable(const QByteArray &buffer);

template<typename OnEvent>
bool SseReader::feed(const char *data, qsizetype size, OnEvent &&onEvent)
{
    qsizetype pos = 0;
    while (pos < size) {
        const void *found = memchr(data + pos, '\n', size_t(size - pos));
        if (!found) {
            m_buffer.append(data + pos, size - pos);
            return true;
        }
        const qsizetype lf = static_cast<const char *>(found) - data;
        const bool previousIsLf
            = lf > pos ? data[lf - 1] == '\n' : (!m_buffer.isEmpty() && m_buffer.back() == '\n');
        m_buffer.append(data + pos, lf - pos + 1);
        pos = lf + 1;
        if (previousIsLf && !drain(onEvent))
            return false;
    }
    return true;
}

template<typename OnEvent>
bool SseReader::drain(OnEvent &onEvent)
{
    // Invalid UTF-8 before a blank line stays invalid whatever follows, so once
    // the buffer failed to decode it is only kept, never decoded again.
    if (m_undecodable)
        return true;
    if (!sseBufferIsDecodable(m_buffer)) {
        m_undecodable = true;
        return true;
    }
    qsizetype start = 0;
    for (;;) {
        const qsizetype blank = m_buffer.indexOf("\n\n", start);
        if (blank < 0)
            break;
        const QByteArray message = m_buffer.mid(start, blank - start);
        start = blank + 2;
        if (const auto event = parseMessage(message)) {
            if (event->content || event->error) {
                if (!onEvent(*event)) {
                    m_buffer.remove(0, start);
                    return false;
                }
            }
        }
    }
    m_buffer.remove(0, start);
    return true;
}

} // namespace tovella

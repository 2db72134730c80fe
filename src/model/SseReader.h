#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <optional>
#include <string>

namespace tovella {

// Splits a server-sent-event answer into messages and reads the JSON payload of
// each. A message ends at a blank line (two line feeds); its bytes are decoded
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
    qsizetype bufferedBytes() const { return qsizetype(m_buffer.size()); }
    // True when the buffer holds bytes that were not valid UTF-8 at a blank line:
    // nothing after them can be read any more.
    bool holdsUndecodableBytes() const { return m_undecodable && !m_buffer.empty(); }
    // True when the bytes after the last blank line are more than white space:
    // a message was begun and never closed. At the end of an answer that means
    // the answer was cut.
    bool holdsUnfinishedMessage() const;

    // Parses one message's text (without its closing blank line).
    static std::optional<Event> parseMessage(QByteArrayView message);

private:
    // A message closed by a blank line: decodes it and hands it on. False when
    // onEvent asked to stop.
    template<typename OnEvent>
    bool take(QByteArrayView message, OnEvent &onEvent);
    // The buffer ends in a blank line: takes the message before it.
    template<typename OnEvent>
    bool takeBuffered(OnEvent &onEvent);

    // The next line feed in data[pos, size), or -1. The network often hands
    // over a byte or a few at a time, where a loop beats a call to memchr.
    static qsizetype findLineFeed(const char *data, qsizetype pos, qsizetype size)
    {
        if (size - pos < 16) {
            for (; pos < size; ++pos) {
                if (data[pos] == '\n')
                    return pos;
            }
            return -1;
        }
        const void *found = std::memchr(data + pos, '\n', size_t(size - pos));
        return found ? static_cast<const char *>(found) - data : -1;
    }

    // Bytes since the last blank line. While no blank line failed to decode,
    // it never holds one.
    std::string m_buffer;
    bool m_undecodable = false;
};

bool sseBufferIsDecodable(QByteArrayView buffer);

template<typename OnEvent>
bool SseReader::take(QByteArrayView message, OnEvent &onEvent)
{
    // Invalid UTF-8 before a blank line stays invalid whatever follows: from
    // here on bytes are only kept, never decoded again.
    if (!sseBufferIsDecodable(message)) {
        m_undecodable = true;
        return true;
    }
    if (const auto event = parseMessage(message)) {
        if (event->content || event->error)
            return onEvent(*event);
    }
    return true;
}

template<typename OnEvent>
bool SseReader::takeBuffered(OnEvent &onEvent)
{
    const bool goOn = take(QByteArrayView(m_buffer.data(), qsizetype(m_buffer.size()) - 2), onEvent);
    // Bytes that did not decode stay; nothing after them is read.
    if (!goOn || !m_undecodable)
        m_buffer.clear();
    return goOn;
}

template<typename OnEvent>
bool SseReader::feed(const char *data, qsizetype size, OnEvent &&onEvent)
{
    qsizetype pos = 0;
    while (pos < size) {
        if (m_undecodable) {
            m_buffer.append(data + pos, size_t(size - pos));
            return true;
        }
        if (m_buffer.empty()) {
            // Messages that lie whole in these bytes are read where they are.
            const qsizetype start = pos;
            for (;;) {
                const qsizetype lf = findLineFeed(data, pos, size);
                if (lf < 0) {
                    m_buffer.append(data + start, size_t(size - start));
                    return true;
                }
                pos = lf + 1;
                if (lf > start && data[lf - 1] == '\n')
                    break;
            }
            if (!take(QByteArrayView(data + start, pos - 2 - start), onEvent))
                return false;
            if (m_undecodable)
                m_buffer.append(data + start, size_t(pos - start));
            continue;
        }
        // A message begun in earlier bytes goes on here; a few bytes at a
        // time are taken one by one.
        if (size - pos < 16) {
            bool blank = false;
            while (pos < size && !blank) {
                const char c = data[pos++];
                blank = c == '\n' && m_buffer.back() == '\n';
                m_buffer.push_back(c);
            }
            if (blank && !takeBuffered(onEvent))
                return false;
            continue;
        }
        const qsizetype lf = findLineFeed(data, pos, size);
        if (lf < 0) {
            m_buffer.append(data + pos, size_t(size - pos));
            return true;
        }
        const bool previousIsLf = lf > pos ? data[lf - 1] == '\n' : m_buffer.back() == '\n';
        m_buffer.append(data + pos, size_t(lf - pos + 1));
        pos = lf + 1;
        if (previousIsLf && !takeBuffered(onEvent))
            return false;
    }
    return true;
}

} // namespace tovella

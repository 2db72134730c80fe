#pragma once

#include "platform/net/AnswerLimit.h"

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
// payload is everything after the first "data: " of the message. A message
// longer than its bound stops the reading: no real answer comes near it, and
// one that never ends must not grow without end.
class SseReader
{
public:
    explicit SseReader(qsizetype maxMessageBytes = net::kMaxAnswerBytes)
        : m_maxMessageBytes(maxMessageBytes)
    { }

    struct Event
    {
        std::optional<QString> content; // a string "content" member
        std::optional<QString> error; // a string "error" member
    };

    // Appends bytes and hands each completed message that carries a string
    // "content" or "error" to onEvent, in order. onEvent returns false to stop:
    // no further byte is taken and feed() returns false. It also returns false,
    // and takes nothing any more, once a message passes the bound.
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
    // True once a message passed the bound: the answer is damaged.
    bool isOverLimit() const { return m_overLimit; }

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

    // A message begun in earlier bytes and kept: false (and the reader stops)
    // when it is already longer than the bound. Its last byte may be the first
    // line feed of the closing blank line, which is not part of the message.
    bool bufferWithinBound()
    {
        if (qsizetype(m_buffer.size()) <= m_maxMessageBytes + 1)
            return true;
        m_overLimit = true;
        return false;
    }

    // Bytes since the last blank line. While no blank line failed to decode,
    // it never holds one.
    std::string m_buffer;
    qsizetype m_maxMessageBytes;
    bool m_undecodable = false;
    bool m_overLimit = false;
};

bool sseBufferIsDecodable(QByteArrayView buffer);

template<typename OnEvent>
bool SseReader::take(QByteArrayView message, OnEvent &onEvent)
{
    if (message.size() > m_maxMessageBytes) {
        m_overLimit = true;
        return false;
    }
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
    if (m_overLimit)
        return false;
    qsizetype pos = 0;
    while (pos < size) {
        // Nothing after bytes that did not decode is read, nor kept: the
        // message that failed stays as the answer's last.
        if (m_undecodable)
            return true;
        if (m_buffer.empty()) {
            // Messages that lie whole in these bytes are read where they are.
            const qsizetype start = pos;
            for (;;) {
                const qsizetype lf = findLineFeed(data, pos, size);
                if (lf < 0 || lf - start > m_maxMessageBytes + 1) {
                    if (size - start > m_maxMessageBytes + 1) {
                        m_overLimit = true;
                        return false;
                    }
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
            if (blank ? !takeBuffered(onEvent) : !bufferWithinBound())
                return false;
            continue;
        }
        const qsizetype lf = findLineFeed(data, pos, size);
        if (lf < 0) {
            m_buffer.append(data + pos, size_t(size - pos));
            return bufferWithinBound();
        }
        const bool previousIsLf = lf > pos ? data[lf - 1] == '\n' : m_buffer.back() == '\n';
        m_buffer.append(data + pos, size_t(lf - pos + 1));
        pos = lf + 1;
        if (previousIsLf ? !takeBuffered(onEvent) : !bufferWithinBound())
            return false;
    }
    return true;
}

} // namespace tovella

#pragma once

#include <QtGlobal>

namespace tovella::net {

// The most one answer may hold: far above any real answer (a rewrite of the
// longest text allowed, an agent step with its tool call). A streamed answer
// is held to it twice, in each event's bytes and in the text of all its
// events together. Past it an answer is taken for damaged and no more of it
// is read, so a small compressed answer cannot fill the memory.
inline constexpr qsizetype kMaxAnswerBytes = 4 * 1024 * 1024;

} // namespace tovella::net

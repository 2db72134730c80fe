#pragma once

#include "model/Errors.h"
#include "model/Models.h"

#include <QByteArray>

namespace tovella::fuzz {

// Decodes the body as each record type in turn. A decode either gives a record
// or fails with JsonDecodeError; any other failure escapes to the fuzzer.
template<typename... Records>
void decodeEach(const QByteArray &body)
{
    (
        [&body] {
            try {
                (void)decodeRecord<Records>(body);
            } catch (const JsonDecodeError &) { }
        }(),
        ...);
}

} // namespace tovella::fuzz

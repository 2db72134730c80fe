// The team API's answers decoded from any bytes: a record decode either gives
// a record or fails with JsonDecodeError, and any error body gives a text.
#include "model/APIError.h"
#include "model/Errors.h"
#include "model/Models.h"
#include "teams/TeamRecords.h"

#include <cstddef>
#include <cstdint>

namespace {

template<typename Record>
void decode(const QByteArray &body)
{
    try {
        (void)tovella::decodeRecord<Record>(body);
    } catch (const tovella::JsonDecodeError &) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    decode<tovella::TeamInfo>(body);
    decode<tovella::MembersResponse>(body);
    decode<tovella::InvitesResponse>(body);
    decode<tovella::InviteInfo>(body);
    decode<tovella::InviteResult>(body);
    decode<tovella::JoinResult>(body);
    decode<tovella::ChangeRoleResult>(body);
    (void)tovella::APIError::failedAnswer(500, body).description();
    return 0;
}

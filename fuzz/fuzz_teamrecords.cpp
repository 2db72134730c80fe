// The team API's answers decoded from any bytes: a record decode either gives
// a record or fails with JsonDecodeError, and any error body gives a text.
#include "DecodeEach.h"
#include "model/APIError.h"
#include "teams/TeamRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    tovella::fuzz::decodeEach<tovella::TeamInfo, tovella::MembersResponse, tovella::InvitesResponse,
        tovella::InviteInfo, tovella::InviteResult, tovella::JoinResult, tovella::ChangeRoleResult>(body);
    (void)tovella::APIError::failedAnswer(500, body).description();
    return 0;
}

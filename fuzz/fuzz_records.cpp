// The records the backend answers with, and a stored preset, decoded from any
// bytes: a decode either gives a record or fails with JsonDecodeError.
#include "model/AccountRecords.h"
#include "model/AppPreset.h"
#include "model/Errors.h"
#include "model/Models.h"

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
    decode<tovella::UserSettings>(body);
    decode<tovella::UserInfo>(body);
    decode<tovella::InitResponse>(body);
    decode<tovella::RemoteModel>(body);
    decode<tovella::ModelsResponse>(body);
    decode<tovella::VerificationResponse>(body);
    decode<tovella::VerifyCodeResponse>(body);
    decode<tovella::VerificationStatusResponse>(body);
    decode<tovella::AppPreset>(body);
    return 0;
}

// The records the backend answers with, and a stored preset, decoded from any
// bytes: a decode either gives a record or fails with JsonDecodeError.
#include "DecodeEach.h"
#include "model/AccountRecords.h"
#include "model/AppPreset.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    tovella::fuzz::decodeEach<tovella::UserSettings, tovella::UserInfo, tovella::InitResponse,
        tovella::RemoteModel, tovella::ModelsResponse, tovella::VerificationResponse,
        tovella::VerifyCodeResponse, tovella::VerificationStatusResponse, tovella::AppPreset>(body);
    return 0;
}

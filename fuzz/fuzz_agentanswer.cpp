// The agent endpoint's answer, read from any bytes: it gives an answer whose
// assistant message is an object, or fails with JsonDecodeError or APIError.
#include "agent/AgentAPIClient.h"
#include "model/APIError.h"
#include "model/Errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const tovella::AgentAPIResponse response = tovella::AgentAPIClient::parseResponse(body);
        if (response.toolCall && response.toolCall->name.isNull())
            std::abort();
    } catch (const tovella::JsonDecodeError &) {
    } catch (const tovella::APIError &) { }
    return 0;
}

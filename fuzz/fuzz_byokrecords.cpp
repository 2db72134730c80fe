// The provider-key answers decoded from any bytes, and a limit field's text
// read in two locales: each either gives a value or fails cleanly.
#include "model/Errors.h"
#include "model/Models.h"
#include "teams/BYOKLimitText.h"
#include "teams/BYOKRecords.h"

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
    decode<tovella::BYOKStatus>(body);
    decode<tovella::BYOKValidationResult>(body);
    decode<tovella::BYOKModelsResponse>(body);
    decode<tovella::BYOKLimitsResponse>(body);
    const QString text = QString::fromUtf8(body);
    (void)tovella::BYOKLimitText::parse(text, QLocale(QLocale::English, QLocale::UnitedStates));
    (void)tovella::BYOKLimitText::parse(text, QLocale(QLocale::German, QLocale::Germany));
    return 0;
}

// The provider-key answers decoded from any bytes, and a limit field's text
// read in two locales: each either gives a value or fails cleanly.
#include "DecodeEach.h"
#include "teams/BYOKLimitText.h"
#include "teams/BYOKRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    tovella::fuzz::decodeEach<tovella::BYOKStatus, tovella::BYOKValidationResult, tovella::BYOKModelsResponse,
        tovella::BYOKLimitsResponse>(body);
    const QString text = QString::fromUtf8(body);
    (void)tovella::BYOKLimitText::parse(text, QLocale(QLocale::English, QLocale::UnitedStates));
    (void)tovella::BYOKLimitText::parse(text, QLocale(QLocale::German, QLocale::Germany));
    return 0;
}

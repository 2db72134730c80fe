// A user document as the document database's REST answer carries it: the
// input as the answer's JSON, its fields decoded the way the listener does.
#include "platform/FirestoreDocumentListener.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!document.isObject())
        return 0;
    const QJsonObject answer = document.object();
    (void)tovella::FirestoreDocumentListener::decodeFields(answer.value(QLatin1String("fields")).toObject());
    // The input itself as the fields, so that every shape of value is reached.
    (void)tovella::FirestoreDocumentListener::decodeFields(answer);
    return 0;
}

// The settings file as the store loads it, then read back through every
// typed reader.
#include "platform/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    tovella::DefaultsStore store(path);
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &key : document.object().keys()) {
        (void)store.typeOf(key);
        (void)store.boolValue(key);
        (void)store.integerValue(key);
        (void)store.doubleValue(key);
        (void)store.stringValue(key);
        (void)store.stringListValue(key);
        (void)store.dataValue(key);
    }
    // A damaged file is kept aside; the copies are not part of the next input.
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("defaults.json.unreadable-*")}))
        QFile::remove(dir.filePath(name));
    return 0;
}

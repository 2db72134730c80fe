// Any bytes as an audio file converted for the recogniser: a conversion either
// gives samples or fails with the engine's error, in bounded time and memory.
#include "speech/models/AudioConverter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.wav"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        (void)voxtide::AudioConverter().resampleFile(path);
    } catch (const voxtide::Error &) { }
    return 0;
}

/*
 * Derives hub identifiers and cache folder names from a Repo value. folderName() holds the one
 * table, and rawValue() and remotePath() build on it, so changing a name there moves the cache
 * folder and the hub address together.
 */
#include "Repo.h"

namespace voxtide {

namespace {
const QString publisher = QStringLiteral("Tidewright/");
}

QList<Repo> RepoInfo::allCases()
{
    // Written out by hand, as the language cannot list an enum: a new Repo value has to be added
    // here too.
    return {Repo::vad, Repo::parakeet, Repo::parakeetV2, Repo::parakeetCtc110m, Repo::parakeetCtc06b,
        Repo::parakeetEou160, Repo::parakeetEou320, Repo::diarizer, Repo::kokoro, Repo::sortformer,
        Repo::pocketTts};
}

QString RepoInfo::rawValue(Repo repo)
{
    // The hub identifier is the publisher's account and the repository name,
    // which is also the cache folder's name.
    return publisher + folderName(repo);
}

QString RepoInfo::remotePath(Repo repo)
{
    return rawValue(repo);
}

QString RepoInfo::folderName(Repo repo)
{
    // Without a default case, a compiler can warn about a Repo value that has no name here.
    switch (repo) {
    case Repo::vad:
        return QStringLiteral("silero-vad-coreml");
    case Repo::parakeet:
        return QStringLiteral("parakeet-tdt-0.6b-v3-coreml");
    case Repo::parakeetV2:
        return QStringLiteral("parakeet-tdt-0.6b-v2-coreml");
    case Repo::parakeetCtc110m:
        return QStringLiteral("parakeet-ctc-110m-coreml");
    case Repo::parakeetCtc06b:
        return QStringLiteral("parakeet-ctc-0.6b-coreml");
    // The slash makes 160ms a folder inside parakeet-eou-streaming, next to 320ms.
    case Repo::parakeetEou160:
        return QStringLiteral("parakeet-eou-streaming/160ms");
    case Repo::parakeetEou320:
        return QStringLiteral("parakeet-eou-streaming/320ms");
    case Repo::diarizer:
        return QStringLiteral("speaker-diarization-coreml");
    case Repo::kokoro:
        return QStringLiteral("kokoro");
    case Repo::sortformer:
        return QStringLiteral("sortformer");
    case Repo::pocketTts:
        return QStringLiteral("pocket-tts");
    }
    return {};
}

} // namespace voxtide

#pragma once

#include <QList>
#include <QString>

namespace voxtide {

// The model repositories on the model hub that the engine knows of. The
// recognition models live in parakeet (model version v3) and parakeetV2.
enum class Repo {
    vad,
    parakeet,
    parakeetV2,
    parakeetCtc110m,
    parakeetCtc06b,
    parakeetEou160,
    parakeetEou320,
    diarizer,
    kokoro,
    sortformer,
    pocketTts,
};

namespace RepoInfo {
QList<Repo> allCases();
// The repository's identifier on the hub, "Tidewright/<name>".
QString rawValue(Repo repo);
// Same as rawValue: the path the hub addresses the repository by.
QString remotePath(Repo repo);
// The repository's folder in the model cache.
QString folderName(Repo repo);
} // namespace RepoInfo

} // namespace voxtide

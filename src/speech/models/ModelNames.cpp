/*
 * Looks up which compiled models a repository needs; both recognition repositories share one set,
 * built on first use, and others yield an empty set.
 */
#include "ModelNames.h"

namespace voxtide {

const QSet<QString> &ModelNames::ASR::requiredModels()
{
    static const QSet<QString> names {preprocessorFile, encoderFile, decoderFile, jointFile};
    return names;
}

QSet<QString> ModelNames::requiredModels(Repo repository)
{
    switch (repository) {
    case Repo::parakeet:
    case Repo::parakeetV2:
        return ASR::requiredModels();
    default:
        return {};
    }
}

} // namespace voxtide

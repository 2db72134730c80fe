#pragma once

#include "Repo.h"

#include <QSet>
#include <QString>

namespace voxtide {

// File names of the compiled models and data files in the model repositories.
namespace ModelNames {

namespace ASR {
inline const QString preprocessor = QStringLiteral("Preprocessor");
inline const QString encoder = QStringLiteral("Encoder");
inline const QString decoder = QStringLiteral("Decoder");
inline const QString joint = QStringLiteral("JointDecision");

inline const QString preprocessorFile = QStringLiteral("Preprocessor.mlmodelc");
inline const QString encoderFile = QStringLiteral("Encoder.mlmodelc");
inline const QString decoderFile = QStringLiteral("Decoder.mlmodelc");
inline const QString jointFile = QStringLiteral("JointDecision.mlmodelc");
inline const QString vocabularyFile = QStringLiteral("parakeet_vocab.json");

// The four compiled models; the vocabulary is not a member.
const QSet<QString> &requiredModels();
} // namespace ASR

// The file names that must exist in a repository's cache folder before it
// counts as downloaded. Empty for repositories the engine does not use.
QSet<QString> requiredModels(Repo repository);

} // namespace ModelNames

} // namespace voxtide

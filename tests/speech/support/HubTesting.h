#pragma once

#include "AwaitTask.h"
#include "HubServer.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace voxtide::test {

inline const std::string parakeetRepo = "Tidewright/parakeet-tdt-0.6b-v3-coreml";
inline const QString parakeetFolder = QStringLiteral("parakeet-tdt-0.6b-v3-coreml");
inline const char *const hubVariables[] = {
    "REGISTRY_URL", "MODEL_REGISTRY_URL", "HF_TOKEN", "HUGGING_FACE_HUB_TOKEN", "HUGGINGFACEHUB_API_TOKEN"};

// The recognition repository as the hub holds it: the four compiled models
// (coremldata.bin, model.mil, weights/weight.bin each), the vocabulary and a
// few root files, one other model folder the engine does not need.
void addRecognitionRepo(tovella::test::HubServer &hub, const std::string &repo = parakeetRepo);
// Only the four compiled model folders, each with coremldata.bin, made on disk.
void makeCompiledModels(const QString &repositoryFolder, bool withVocabulary);
// Unsets every hub variable of the environment.
void clearHubEnvironment();

// Runs the task to its end and returns the error of type E it threw, or
// nothing when it succeeded. Other exceptions pass through.
template<typename E, typename T>
std::optional<E> failureOf(QCoro::Task<T> &&task)
{
    try {
        tovella::test::awaitTask(std::move(task));
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}

} // namespace voxtide::test

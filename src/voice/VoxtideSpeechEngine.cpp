#include "VoxtideSpeechEngine.h"

#include "speech/asr/AsrModels.h"
#include "speech/models/ModelNames.h"

#include <QDir>

namespace tovella {

namespace {

struct LoadedModels : SpeechModels
{
    explicit LoadedModels(voxtide::AsrModels models)
        : models(std::move(models))
    { }
    voxtide::AsrModels models;
};

class UnavailableRecognizer : public SpeechRecognizer
{
public:
    QCoro::Task<> initialize(std::shared_ptr<SpeechModels>) override { co_return; }
    QCoro::Task<QString> transcribeFile(QString) override
    {
        throw std::runtime_error("The speech recogniser is not available in this build");
        co_return QString();
    }
};

} // namespace

bool VoxtideSpeechEngine::canRunModels() const
{
    // Every model of the set is a compiled model folder of the same format:
    // a backend that takes the encoder's takes them all.
    const QString encoder = QDir(voxtide::AsrModels::defaultCacheDirectory(voxtide::AsrModelVersion::v3))
                                .filePath(voxtide::ModelNames::ASR::encoderFile);
    for (const auto &backend : ml::ModelRuntime::backends())
        if (backend->canLoad(encoder))
            return true;
    return false;
}

QCoro::Task<std::shared_ptr<SpeechModels>> VoxtideSpeechEngine::downloadAndLoad()
{
    const QString folder
        = co_await voxtide::AsrModels::download(std::nullopt, false, voxtide::AsrModelVersion::v3);
    voxtide::AsrModels models
        = co_await voxtide::AsrModels::load(folder, std::nullopt, voxtide::AsrModelVersion::v3);
    co_return std::make_shared<LoadedModels>(std::move(models));
}

std::shared_ptr<SpeechRecognizer> VoxtideSpeechEngine::makeRecognizer()
{
    return std::make_shared<UnavailableRecognizer>();
}

} // namespace tovella

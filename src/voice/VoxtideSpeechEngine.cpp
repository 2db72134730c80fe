#include "VoxtideSpeechEngine.h"

#include "speech/asr/AsrManager.h"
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

// The engine's recogniser over a loaded set; it lives as long as a
// transcription holds it, also past an unload of the model.
class VoxtideRecognizer : public SpeechRecognizer
{
public:
    QCoro::Task<> initialize(std::shared_ptr<SpeechModels> models) override
    {
        auto loaded = std::static_pointer_cast<LoadedModels>(models);
        co_await m_manager.initialize(loaded->models);
    }
    QCoro::Task<QString> transcribeFile(QString path) override
    {
        const voxtide::ASRResult result
            = co_await m_manager.transcribeFile(path, voxtide::AudioSource::microphone);
        co_return result.text;
    }

private:
    voxtide::AsrManager m_manager {voxtide::ASRConfig::default_()};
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
    return std::make_shared<VoxtideRecognizer>();
}

} // namespace tovella

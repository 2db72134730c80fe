// A model hub whose root listing answers the input, walked by the client as a
// download does: it ends with files or with the client's error, never a hang.
#include "AwaitTask.h"
#include "HubServer.h"

#include "speech/models/DownloadUtils.h"
#include "speech/models/Repo.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const std::string repository = "Tidewright/parakeet-tdt-0.6b-v3-coreml";
std::unique_ptr<tovella::test::HubServer> hub;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    hub = std::make_unique<tovella::test::HubServer>();
    qputenv("REGISTRY_URL", hub->url().toUtf8());
    for (const char *name :
        {"MODEL_REGISTRY_URL", "HF_TOKEN", "HUGGING_FACE_HUB_TOKEN", "HUGGINGFACEHUB_API_TOKEN"})
        qunsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    hub->setListing(repository, "", 200, std::string(reinterpret_cast<const char *>(data), size));
    try {
        (void)tovella::test::awaitTask(voxtide::DownloadUtils::listRepoFiles(voxtide::Repo::parakeet,
            QString(), {QStringLiteral("Encoder.mlmodelc"), QStringLiteral("Decoder.mlmodelc")}));
    } catch (const voxtide::Error &) { }
    hub->clearRequests();
    return 0;
}

/*
 * Provides the two ends of a model download for tests: a repository filled on the test hub, and a
 * folder on disk that looks as if its models had already been fetched. Both use the same four
 * model names, so the two lists have to change together. Clearing the hub variables keeps the
 * settings of the machine out of a test.
 */
#include "HubTesting.h"

#include <QDir>
#include <QFile>

namespace voxtide::test {

void addRecognitionRepo(tovella::test::HubServer &hub, const std::string &repo)
{
    for (const char *model : {"Preprocessor", "Encoder", "Decoder", "JointDecision"}) {
        const std::string folder = std::string(model) + ".mlmodelc/";
        hub.addFile(repo, folder + "coremldata.bin", std::string("compiled ") + model);
        hub.addFile(repo, folder + "model.mil", "program");
        hub.addGeneratedFile(repo, folder + "weights/weight.bin", 70000);
    }
    // An escape such as \x81 takes in every hex digit that follows, so the word after it must not
    // begin with a digit or a letter from a to f.
    hub.addFile(repo, "parakeet_vocab.json", "{\"0\":\"\xe2\x96\x81hello\",\"1\":\"\xe2\x96\x81world\"}");
    hub.addFile(repo, "config.json", "{}");
    hub.addFile(repo, "notes.txt", "notes");
    hub.addFile(repo, "README.md", "# readme");
    hub.addFile(repo, "Extra.mlmodelc/coremldata.bin", "not needed");
}

void makeCompiledModels(const QString &repositoryFolder, bool withVocabulary)
{
    for (const char *model : {"Preprocessor", "Encoder", "Decoder", "JointDecision"}) {
        const QString folder
            = QDir(repositoryFolder).filePath(QLatin1String(model) + QLatin1String(".mlmodelc"));
        QDir().mkpath(folder);
        QFile data(QDir(folder).filePath(QStringLiteral("coremldata.bin")));
        data.open(QIODevice::WriteOnly);
        data.write("compiled");
    }
    if (withVocabulary) {
        QFile vocabulary(QDir(repositoryFolder).filePath(QStringLiteral("parakeet_vocab.json")));
        vocabulary.open(QIODevice::WriteOnly);
        vocabulary.write("{\"0\":\"\xe2\x96\x81hello\"}");
    }
}

void clearHubEnvironment()
{
    for (const char *name : hubVariables)
        qunsetenv(name);
}

} // namespace voxtide::test

#include "ParakeetService.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tovella {

bool ParakeetService::LoadState::operator==(const LoadState &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::downloading:
        return progress == other.progress;
    case Kind::error:
        return message == other.message;
    default:
        return true;
    }
}

ParakeetService::ParakeetService(QString dataDirectory, QObject *parent)
    : QObject(parent)
    , m_dataDirectory(std::move(dataDirectory))
{ }

ParakeetService *ParakeetService::shared()
{
    static auto *service = new ParakeetService(defaultDataDirectory());
    return service;
}

QString ParakeetService::defaultDataDirectory()
{
    // $XDG_DATA_HOME, or ~/.local/share when it is unset.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ParakeetService::modelFolder() const
{
    return QDir(m_dataDirectory).filePath(QString::fromLatin1(modelFolderPath));
}

bool ParakeetService::isModelDownloaded() const
{
    return QFileInfo::exists(modelFolder());
}

QCoro::Task<> ParakeetService::loadModel()
{
    if (m_loadState.kind != LoadState::Kind::notLoaded)
        co_return;
    // The speech engine joins here: it fetches whatever the model folder
    // lacks, loads the model and makes a recogniser ready, while the state
    // moves through downloading and loading to loaded. Until it is linked in,
    // a load fails and says why.
    if (!isModelDownloaded()) {
        setLoadState(LoadState::error(QStringLiteral("Speech model not downloaded")));
        co_return;
    }
    setLoadState(
        LoadState::error(QStringLiteral("On-device speech recognition is not available in this build")));
}

void ParakeetService::setLoadState(LoadState state)
{
    m_loadState = std::move(state);
    Q_EMIT loadStateChanged(m_loadState);
}

} // namespace tovella

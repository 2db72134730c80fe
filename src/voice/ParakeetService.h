#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tovella {

// The application's one owner of the on-device speech model: whether it is on
// disk, and loading it for transcription, with a published load state.
class ParakeetService : public QObject
{
    Q_OBJECT
public:
    struct LoadState
    {
        enum class Kind { notLoaded, downloading, loading, loaded, error };
        Kind kind = Kind::notLoaded;
        // Of downloading.
        double progress = 0;
        // Of error: the text the user sees.
        QString message;

        static LoadState notLoaded() { return {}; }
        static LoadState downloading(double progress) { return {Kind::downloading, progress, {}}; }
        static LoadState loading() { return {Kind::loading, 0, {}}; }
        static LoadState loaded() { return {Kind::loaded, 0, {}}; }
        static LoadState error(QString message) { return {Kind::error, 0, std::move(message)}; }
        bool operator==(const LoadState &other) const;
    };

    // Where the speech engine keeps the recognition model, below the
    // application data folder; the engine downloads into the same place.
    static constexpr const char *modelFolderPath = "Voxtide/Models/parakeet-tdt-0.6b-v3-coreml";

    // dataDirectory: the application data folder the model folder lies in.
    explicit ParakeetService(QString dataDirectory, QObject *parent = nullptr);

    // Over the user's data folder ($XDG_DATA_HOME, by default ~/.local/share).
    static ParakeetService *shared();
    static QString defaultDataDirectory();

    QString modelFolder() const;
    // Whether the model folder exists; its contents are not examined.
    bool isModelDownloaded() const;

    // Fetches the model when missing and loads it, publishing the load state
    // on the way; a failure ends in the error state and is not thrown. Does
    // nothing unless the state is notLoaded.
    QCoro::Task<> loadModel();

    LoadState loadState() const { return m_loadState; }

Q_SIGNALS:
    // On every assignment of the load state, also of an equal one.
    void loadStateChanged(const tovella::ParakeetService::LoadState &state);

private:
    void setLoadState(LoadState state);

    QString m_dataDirectory;
    LoadState m_loadState;
};

} // namespace tovella

Q_DECLARE_METATYPE(tovella::ParakeetService::LoadState)

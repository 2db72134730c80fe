#pragma once

#include "model/AppPreset.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tovella {

class DefaultsStore;
class Workspace;

// The per-application presets: kept as a JSON array in the defaults, looked up
// by application id, and the installed applications offered for new ones.
class AppPresetManager : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *storageKey = "appPresets";
    static constexpr const char *overrideKey = "overrideAppPresets";
    // A stored list that cannot be read is kept under this key (then ".2",
    // ".3", ...) before a save replaces it, so no preset is ever lost.
    static constexpr const char *unreadableBackupKey = "appPresets.unreadable";

    // Reads the switch and the list from the defaults.
    // workspace may be null: no installed application is then known.
    AppPresetManager(DefaultsStore *defaults, Workspace *workspace, QObject *parent = nullptr);

    static AppPresetManager *shared();

    QList<AppPreset> presets() const { return m_presets; }
    // Replaces the list as it is; not stored until savePresets().
    void setPresets(const QList<AppPreset> &presets);

    // When on, every reader ignores the presets. Stored on every assignment.
    bool overridePresets() const { return m_overridePresets; }
    void setOverridePresets(bool value);

    // The first preset for exactly this application id; none for no id. Does
    // not look at overridePresets().
    std::optional<AppPreset> presetForBundleId(const std::optional<QString> &bundleId) const;
    // Replaces the preset with the same id in its place, or appends it; then stores the list.
    void addOrUpdatePreset(const AppPreset &preset);
    // Removes every preset with this id, the rest keeping their order; then stores the list.
    void removePreset(const QUuid &id);

    void loadPresets();
    void savePresets();

    // The installed applications that have no preset yet, sorted by lower-case
    // name. The scan runs on a worker thread; the result arrives on this one.
    QCoro::Task<QList<InstalledApp>> loadInstalledApps();
    // The scan itself: every application folder of the workspace, top level
    // only, leaving out the given ids. Safe on any thread.
    static QList<InstalledApp> scanInstalledApps(
        const Workspace &workspace, const QSet<QString> &excludedIds);

    // The icon (file path or theme name) of the installed application with
    // this id, or none.
    std::optional<QString> appIcon(const QString &bundleId) const;

Q_SIGNALS:
    void presetsChanged();
    void overridePresetsChanged();

private:
    void backUpUnreadableList();

    DefaultsStore *m_defaults;
    Workspace *m_workspace;
    QList<AppPreset> m_presets;
    bool m_overridePresets = false;
    // The stored list could not be read and has not been kept aside yet.
    bool m_storedListUnreadable = false;
};

} // namespace tovella

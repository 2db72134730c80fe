#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

namespace tovella {

class DefaultsStore;

// One release note: a symbol name, and a title and a sentence that are
// translation keys (shown translated through QCoreApplication::translate in
// the "WhatsNewManager" context).
struct ReleaseNote
{
    QUuid id;
    QString icon;
    const char *title = nullptr;
    const char *description = nullptr;
};

// The notes of one version, in the order they are shown.
struct VersionInfo
{
    QString version;
    QList<ReleaseNote> notes;
};

// Decides whether the notes of the running version are due and remembers the
// version the user last acknowledged. A fresh installation shows nothing.
class WhatsNewManager
{
public:
    static constexpr const char *lastSeenVersionKey = "lastSeenAppVersion";
    static constexpr const char *fallbackVersion = "1.0.0";

    // bundleVersion: the running application's version string (empty when it
    // has none); by default the application's own.
    explicit WhatsNewManager(DefaultsStore *defaults, std::function<QString()> bundleVersion = {});

    static WhatsNewManager *shared();

    // Due when a version was stored before and differs from the running one.
    // The first call ever stores the running version and answers false.
    bool shouldShowWhatsNew();
    QString currentAppVersion() const;
    // Records the running version as seen ("Continue").
    void acknowledge();

    // The notes by version, built once.
    static const QHash<QString, VersionInfo> &releaseNotes();

private:
    DefaultsStore *m_defaults;
    std::function<QString()> m_bundleVersion;
};

} // namespace tovella

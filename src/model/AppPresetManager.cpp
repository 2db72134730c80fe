/*
 * Keeps the preset list in memory and mirrors it to the defaults as compact JSON. The constructor
 * loads the list; each edit changes a copy, publishes it through setPresets() and then stores it
 * with savePresets(). If the stored value could not be decoded, a flag makes the next save copy it
 * to a backup key before overwriting it. Separately, the installed applications are scanned on a
 * pool thread from a snapshot of the ids that already have presets.
 */
#include "AppPresetManager.h"

#include "model/Errors.h"
#include "model/UnicodeText.h"
#include "platform/DefaultsStore.h"
#include "platform/Workspace.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tovella {

namespace {

// All or nothing: one entry that is not an object, or that AppPreset::fromJson() rejects, fails
// the whole list, so a partly read list never replaces the stored one.
QList<AppPreset> decodePresets(const QByteArray &bytes)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(QStringLiteral("not valid JSON: %1").arg(error.errorString()));
    if (!doc.isArray())
        throw JsonDecodeError(QStringLiteral("not a JSON array"));
    QList<AppPreset> presets;
    for (const QJsonValue &item : doc.array()) {
        if (!item.isObject())
            throw JsonDecodeError(QStringLiteral("a preset is not an object"));
        presets << AppPreset::fromJson(item.toObject());
    }
    return presets;
}

// Copies one stored value, whatever its type, to another key.
void copyValue(DefaultsStore &defaults, const QString &from, const QString &to)
{
    using Type = DefaultsStore::Type;
    // A key without a known type is handled as data and copied as an empty byte array if it yields
    // no bytes.
    switch (defaults.typeOf(from).value_or(Type::Data)) {
    case Type::Bool:
        defaults.setBool(to, defaults.boolValue(from));
        break;
    case Type::Integer:
        defaults.setInteger(to, defaults.integerValue(from));
        break;
    case Type::Double:
        defaults.setDouble(to, defaults.doubleValue(from));
        break;
    case Type::String:
        defaults.setString(to, defaults.stringValue(from).value_or(QString()));
        break;
    case Type::StringList:
        defaults.setStringList(to, defaults.stringListValue(from).value_or(QStringList()));
        break;
    case Type::Data:
        defaults.setData(to, defaults.dataValue(from).value_or(QByteArray()));
        break;
    }
}

// The types must match before the values are compared, so an integer 1 and a double 1.0 count as
// different, and so does a missing key.
bool sameValue(const DefaultsStore &defaults, const QString &a, const QString &b)
{
    const auto type = defaults.typeOf(a);
    if (!type || type != defaults.typeOf(b))
        return false;
    using Type = DefaultsStore::Type;
    switch (*type) {
    case Type::Bool:
        return defaults.boolValue(a) == defaults.boolValue(b);
    case Type::Integer:
        return defaults.integerValue(a) == defaults.integerValue(b);
    case Type::Double:
        return defaults.doubleValue(a) == defaults.doubleValue(b);
    case Type::String:
        return defaults.stringValue(a) == defaults.stringValue(b);
    case Type::StringList:
        return defaults.stringListValue(a) == defaults.stringListValue(b);
    case Type::Data:
        return defaults.dataValue(a) == defaults.dataValue(b);
    }
    return false;
}

} // namespace

AppPresetManager::AppPresetManager(DefaultsStore *defaults, Workspace *workspace, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_workspace(workspace)
{
    m_overridePresets = m_defaults->contains(QLatin1String(overrideKey))
        && m_defaults->boolValue(QLatin1String(overrideKey));
    // The signal this may emit reaches no one, since nothing can be connected during construction;
    // owners read presets() afterwards.
    loadPresets();
}

AppPresetManager *AppPresetManager::shared()
{
    // Created on the first call and never deleted, so it has no destruction order to respect at
    // exit.
    static AppPresetManager *manager = new AppPresetManager(DefaultsStore::shared(), Workspace::shared());
    return manager;
}

void AppPresetManager::setPresets(const QList<AppPreset> &presets)
{
    m_presets = presets;
    Q_EMIT presetsChanged();
}

void AppPresetManager::setOverridePresets(bool value)
{
    const bool changed = value != m_overridePresets;
    m_overridePresets = value;
    // Written even when the value is unchanged, while the signal below is sent only for a real
    // change.
    m_defaults->setBool(QLatin1String(overrideKey), value);
    if (changed)
        Q_EMIT overridePresetsChanged();
}

std::optional<AppPreset> AppPresetManager::presetForBundleId(const std::optional<QString> &bundleId) const
{
    if (!bundleId)
        return std::nullopt;
    for (const AppPreset &preset : m_presets)
        if (preset.bundleIdentifier == *bundleId)
            return preset;
    return std::nullopt;
}

void AppPresetManager::addOrUpdatePreset(const AppPreset &preset)
{
    QList<AppPreset> presets = m_presets;
    // Matches the preset's id, not its application. Two presets for one application can therefore
    // coexist, and presetForBundleId() then returns the earlier one.
    const auto it
        = std::find_if(presets.begin(), presets.end(), [&](const AppPreset &p) { return p.id == preset.id; });
    if (it != presets.end())
        *it = preset;
    else
        presets.append(preset);
    // Listeners run before the list is stored, so a slot that reads the defaults directly still
    // finds the old value.
    setPresets(presets);
    savePresets();
}

void AppPresetManager::removePreset(const QUuid &id)
{
    QList<AppPreset> presets = m_presets;
    presets.removeIf([&](const AppPreset &p) { return p.id == id; });
    setPresets(presets);
    savePresets();
}

void AppPresetManager::loadPresets()
{
    const QString key = QLatin1String(storageKey);
    if (!m_defaults->contains(key))
        return;
    const auto bytes = m_defaults->dataValue(key);
    // The key exists but gives no bytes; this counts as unreadable too, so the value is backed up
    // before a save.
    if (!bytes) {
        m_storedListUnreadable = true;
        return;
    }
    try {
        // Decoded into a local list first, so an exception leaves m_presets as it was.
        QList<AppPreset> presets = decodePresets(*bytes);
        m_storedListUnreadable = false;
        setPresets(presets);
    } catch (const JsonDecodeError &) {
        // Shown as no presets; the stored value is kept aside before the next save.
        m_storedListUnreadable = true;
    }
}

void AppPresetManager::backUpUnreadableList()
{
    const QString key = QLatin1String(storageKey);
    if (!m_defaults->contains(key))
        return;
    // Takes the first free name, or stops at a backup that already holds the same value. If
    // "appPresets.unreadable" holds something else, ".2" is tried next, then ".3"; existing
    // backups are never overwritten.
    for (int n = 1;; ++n) {
        const QString backup
            = QLatin1String(unreadableBackupKey) + (n == 1 ? QString() : u'.' + QString::number(n));
        if (!m_defaults->contains(backup)) {
            copyValue(*m_defaults, key, backup);
            return;
        }
        if (sameValue(*m_defaults, key, backup))
            return;
    }
}

void AppPresetManager::savePresets()
{
    QJsonArray array;
    for (const AppPreset &preset : std::as_const(m_presets))
        array.append(preset.toJson());
    const QByteArray bytes = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // The backup has to come before setData() below, which replaces the value it copies. Clearing
    // the flag keeps later saves from backing up a list written here.
    if (m_storedListUnreadable) {
        backUpUnreadableList();
        m_storedListUnreadable = false;
    }
    m_defaults->setData(QLatin1String(storageKey), bytes);
}

QList<InstalledApp> AppPresetManager::scanInstalledApps(
    const Workspace &workspace, const QSet<QString> &excludedIds)
{
    // Each sort key is computed once and kept beside its application instead of being rebuilt for
    // every comparison. The stable sort leaves applications with equal keys in scan order.
    std::vector<std::pair<std::u32string, InstalledApp>> found;
    for (const QString &folder : workspace.applicationFolders()) {
        for (const DesktopApplication &app : workspace.applicationsIn(folder)) {
            if (excludedIds.contains(app.id))
                continue;
            found.emplace_back(unicode::lowercaseSortKey(app.name),
                InstalledApp {app.id, app.name, app.icon, QUrl::fromLocalFile(app.path)});
        }
    }
    std::stable_sort(
        found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<InstalledApp> apps;
    apps.reserve(qsizetype(found.size()));
    for (auto &entry : found)
        apps << std::move(entry.second);
    return apps;
}

QCoro::Task<QList<InstalledApp>> AppPresetManager::loadInstalledApps()
{
    // The ids are taken here, on the owning thread; the worker never touches the presets.
    QSet<QString> excluded;
    for (const AppPreset &preset : std::as_const(m_presets))
        excluded.insert(preset.bundleIdentifier);
    Workspace *workspace = m_workspace;

    // QPromise can only be moved, but the pool stores the task as a std::function, which needs a
    // copyable callable; hence the shared pointer.
    auto promise = std::make_shared<QPromise<QList<InstalledApp>>>();
    QFuture<QList<InstalledApp>> future = promise->future();
    promise->start();
    // The task captures no reference to the manager, but it uses the workspace through a plain
    // pointer, so the workspace must outlive the scan.
    QThreadPool::globalInstance()->start([promise, workspace, excluded] {
        promise->addResult(workspace ? scanInstalledApps(*workspace, excluded) : QList<InstalledApp>());
        promise->finish();
    });
    co_return co_await future;
}

std::optional<QString> AppPresetManager::appIcon(const QString &bundleId) const
{
    if (!m_workspace)
        return std::nullopt;
    const auto app = m_workspace->applicationForId(bundleId);
    // An unknown application and one without an icon give the same answer.
    if (!app || app->icon.isEmpty())
        return std::nullopt;
    return app->icon;
}

} // namespace tovella

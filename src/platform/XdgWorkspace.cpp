#include "XdgWorkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tovella {

Workspace::~Workspace() = default;

Workspace *Workspace::shared()
{
    static XdgWorkspace workspace;
    return &workspace;
}

namespace {

const QString kSuffix = QStringLiteral(".desktop");

enum class EntryState { Usable, Hidden, Unusable };

QString unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

// The keys of the [Desktop Entry] group; none when the file cannot be read or
// has no such group. Of a key given twice the first value counts.
std::optional<QHash<QString, QString>> readDesktopEntryGroup(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    QHash<QString, QString> keys;
    bool seenGroup = false;
    bool inGroup = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (inGroup)
                break;
            inGroup = !seenGroup && line == u"[Desktop Entry]";
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (!keys.contains(key))
            keys.insert(key, unescapeValue(line.mid(eq + 1).trimmed()));
    }
    if (!seenGroup)
        return std::nullopt;
    return keys;
}

EntryState readEntryInto(const QString &path, DesktopApplication &app)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    if (!fileName.endsWith(kSuffix, Qt::CaseSensitive) || fileName.size() == kSuffix.size())
        return EntryState::Unusable;
    const auto keys = readDesktopEntryGroup(path);
    if (!keys)
        return EntryState::Unusable;
    if (keys->value(QStringLiteral("Hidden")) == u"true")
        return EntryState::Hidden;
    if (keys->value(QStringLiteral("Type")) != u"Application")
        return EntryState::Unusable;
    app.id = fileName.chopped(kSuffix.size());
    const auto name = keys->constFind(QStringLiteral("Name"));
    app.name = name != keys->cend() ? *name : app.id;
    app.icon = keys->value(QStringLiteral("Icon"));
    app.path = info.absoluteFilePath();
    app.startupWMClass = keys->value(QStringLiteral("StartupWMClass"));
    app.noDisplay = keys->value(QStringLiteral("NoDisplay")) == u"true";
    app.categories = keys->value(QStringLiteral("Categories")).split(u';', Qt::SkipEmptyParts);
    return EntryState::Usable;
}

// Absolute folders of a colon-separated list; relative ones are invalid there.
QStringList absoluteFolders(const QString &list)
{
    QStringList out;
    for (const QString &dir : list.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir))
            out << dir;
    return out;
}

} // namespace

std::optional<DesktopApplication> XdgWorkspace::readEntry(const QString &path)
{
    DesktopApplication app;
    if (readEntryInto(path, app) != EntryState::Usable)
        return std::nullopt;
    return app;
}

QStringList XdgWorkspace::applicationFolders() const
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs = absoluteFolders(qEnvironmentVariable("XDG_DATA_DIRS"));
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};

    QStringList folders;
    for (const QString &base : QStringList {home} + dataDirs) {
        const QString folder = QDir::cleanPath(base + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

namespace {

// The entry the desktop uses for an id among folders in order of precedence:
// the first usable one, unless a folder before it marks the id Hidden.
// Entries that cannot be used are passed over.
std::optional<DesktopApplication> resolveId(const QString &id, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString path = folder + u'/' + id + kSuffix;
        if (!QFileInfo(path).isFile())
            continue;
        DesktopApplication app;
        switch (readEntryInto(path, app)) {
        case EntryState::Usable:
            return app;
        case EntryState::Hidden:
            return std::nullopt; // deleted here, which hides the ones below
        case EntryState::Unusable:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

QList<DesktopApplication> XdgWorkspace::applicationsIn(const QString &folder) const
{
    // Folders of higher precedence decide first, so that an entry the user
    // hid or replaced is not listed from a system folder.
    const QString cleanFolder = QDir::cleanPath(folder);
    const QStringList folders = applicationFolders();
    const qsizetype rank = folders.indexOf(cleanFolder);
    // A folder the desktop does not search is read on its own.
    const QStringList above = rank > 0 ? folders.first(rank) : QStringList();

    QList<DesktopApplication> apps;
    const QDir dir(folder);
    // Regular files (and links to them) only: a pipe or device named *.desktop would block the read.
    const QStringList names
        = dir.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::CaseSensitive, QDir::Name);
    for (const QString &name : names) {
        DesktopApplication app;
        if (readEntryInto(dir.filePath(name), app) != EntryState::Usable || app.noDisplay)
            continue;
        if (!above.isEmpty()) {
            const auto used = resolveId(app.id, above + QStringList {cleanFolder});
            if (!used || QDir::cleanPath(used->path) != QDir::cleanPath(app.path))
                continue;
        }
        apps << app;
    }
    return apps;
}

std::optional<DesktopApplication> XdgWorkspace::applicationForId(const QString &id) const
{
    // The id names a file inside each folder and must not lead out of it.
    if (id.isEmpty() || id.contains(u'/') || id.contains(QChar::Null))
        return std::nullopt;
    return resolveId(id, applicationFolders());
}

} // namespace tovella

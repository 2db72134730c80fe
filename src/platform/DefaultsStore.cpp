/*
 * Keeps typed settings in a hash in memory and mirrors the whole hash to one JSON file. The
 * constructor loads the file once; after that reads are answered from the hash, and a change goes
 * through the hash, then the file, then the signal. Each entry is written as an object with a type
 * name and a value, so the type survives a restart. When loading finds a file it can neither read
 * nor copy aside, m_storageProblem is set and every later save stops before touching the disk.
 */
#include "DefaultsStore.h"

#include "platform/JsonInteger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>

#include <sys/stat.h>

namespace tovella {

namespace {

const char *typeName(DefaultsStore::Type type)
{
    switch (type) {
    case DefaultsStore::Type::Bool:
        return "bool";
    case DefaultsStore::Type::Integer:
        return "integer";
    case DefaultsStore::Type::Double:
        return "double";
    case DefaultsStore::Type::String:
        return "string";
    case DefaultsStore::Type::StringList:
        return "stringList";
    case DefaultsStore::Type::Data:
        return "data";
    }
    return "string";
}

// Tries each type against typeName(), so the two cannot disagree on spelling. A new type must also
// join this list, or its entries are skipped on load.
std::optional<DefaultsStore::Type> typeFromName(const QString &name)
{
    using T = DefaultsStore::Type;
    for (T t : {T::Bool, T::Integer, T::Double, T::String, T::StringList, T::Data})
        if (name == QLatin1String(typeName(t)))
            return t;
    return std::nullopt;
}

// Accepts "true" and "yes" in any case, and any number but zero: " YES " and "2" are true, while
// "0", "no" and an empty string are false.
bool stringAsBool(const QString &s)
{
    const QString v = s.trimmed().toLower();
    if (v == u"true" || v == u"yes")
        return true;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d != 0;
}

} // namespace

DefaultsStore::DefaultsStore(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    load();
}

DefaultsStore::~DefaultsStore() = default;

QString DefaultsStore::defaultPath()
{
    const QString overridden = qEnvironmentVariable("TOVELLA_DEFAULTS_FILE");
    if (!overridden.isEmpty())
        return overridden;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/tovella/defaults.json");
}

DefaultsStore *DefaultsStore::shared()
{
    // The path is worked out once, on the first call. The store is never deleted, so it stays
    // usable while other statics are destroyed at exit.
    static DefaultsStore *store = new DefaultsStore(defaultPath());
    return store;
}

namespace {

// The value of one stored entry, when its JSON value has the entry's own type.
std::optional<QVariant> storedValue(DefaultsStore::Type type, const QJsonValue &v)
{
    using Type = DefaultsStore::Type;
    // No coercion happens here, unlike in the public readers: a Bool entry holding the number 1
    // gives nothing.
    switch (type) {
    case Type::Bool:
        if (v.isBool())
            return v.toBool();
        break;
    case Type::Integer:
        // A fraction or a number beyond 64 bits is no integer either.
        if (const auto integer = jsonInteger(v))
            return *integer;
        break;
    case Type::Double:
        if (v.isDouble())
            return v.toDouble();
        break;
    case Type::String:
        if (v.isString())
            return v.toString();
        break;
    case Type::StringList: {
        if (!v.isArray())
            break;
        QStringList list;
        for (const QJsonValue &s : v.toArray()) {
            // One element of another type rejects the whole list, so a caller never gets a
            // shortened one.
            if (!s.isString())
                return std::nullopt;
            list << s.toString();
        }
        return list;
    }
    case Type::Data: {
        if (!v.isString())
            break;
        // Without the abort option Qt skips invalid characters and would return altered bytes as
        // if they were the stored ones.
        auto decoded = QByteArray::fromBase64Encoding(
            v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return *decoded;
        break;
    }
    }
    return std::nullopt;
}

} // namespace

void DefaultsStore::load()
{
    // Only a file that is truly not there (nor a link's target) starts empty;
    // any other failure to reach it (a link loop, no permission) is a file we
    // must not replace.
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Saving now would replace settings we never saw.
        m_storageProblem
            = tr("The settings file %1 could not be read (%2); changes are kept for this session only.")
                  .arg(QDir::toNativeSeparators(m_path), file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    // Both are taken before close(), which resets the file's error state.
    const bool readFailed = file.error() != QFileDevice::NoError;
    const QString readError = file.errorString();
    file.close();
    if (readFailed) {
        m_storageProblem
            = tr("The settings file %1 could not be read (%2); changes are kept for this session only.")
                  .arg(QDir::toNativeSeparators(m_path), readError);
        return;
    }
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // An empty file ends up here as well, because zero bytes are not valid JSON.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Never overwrite a file we could not read: keep it aside so nothing is lost,
        // and when even that fails, leave it where it is and write nothing.
        const QString aside = m_path + QStringLiteral(".unreadable-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        // After a successful copy m_storageProblem stays empty, so the store starts with no
        // entries and the next save replaces the damaged file. QFile::copy() does not overwrite,
        // so a copy already holding this name counts as a failure.
        if (!QFile::copy(m_path, aside))
            m_storageProblem = tr("The settings file %1 is damaged and could not be kept aside; changes are "
                                  "kept for this session only.")
                                   .arg(QDir::toNativeSeparators(m_path));
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A member that is not an object becomes an empty one here, has no type name and is
        // skipped. Skipped entries are not in m_entries, so the next save writes the file without
        // them.
        const QJsonObject item = it.value().toObject();
        const auto type = typeFromName(item.value(QStringLiteral("type")).toString());
        if (!type)
            continue;
        // A value of another JSON type than its own is none we wrote: it
        // reads as absent, so every setting falls back to its default.
        const auto value = storedValue(*type, item.value(QStringLiteral("value")));
        if (!value)
            continue;
        m_entries.insert(it.key(), Entry {*type, *value});
    }
}

// Rebuilds the complete file from m_entries. On failure the change stays in memory, lastError()
// holds the reason, and the next change tries the whole set again.
bool DefaultsStore::save()
{
    if (isMemoryOnly()) {
        m_lastError = m_storageProblem;
        return false;
    }
    QJsonObject root;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        QJsonObject item;
        item.insert(QStringLiteral("type"), QLatin1String(typeName(it->type)));
        QJsonValue v;
        switch (it->type) {
        case Type::Bool:
            v = it->value.toBool();
            break;
        case Type::Integer:
            v = QJsonValue(qint64(it->value.toLongLong())); // written as exact digits
            break;
        case Type::Double:
            v = it->value.toDouble();
            break;
        case Type::String:
            v = it->value.toString();
            break;
        case Type::StringList:
            v = QJsonArray::fromStringList(it->value.toStringList());
            break;
        case Type::Data:
            // JSON has no type for raw bytes, so they travel as Base64 text, which storedValue()
            // decodes.
            v = QString::fromLatin1(it->value.toByteArray().toBase64());
            break;
        }
        item.insert(QStringLiteral("value"), v);
        root.insert(it.key(), item);
    }
    // QSaveFile does not create folders. A failure here needs no check of its own, as open() then
    // fails and reports it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The bytes go to a temporary file that replaces the real one in commit(), so an interrupted
    // save leaves the previous settings whole.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }
    // Set before any content is written, so the settings are at no point readable by other users
    // through this file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // QSaveFile remembers a failed write and refuses to commit, which is why the result of write()
    // is not checked above.
    if (!file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    m_lastError.clear();
    return true;
}

bool DefaultsStore::contains(const QString &key) const
{
    return m_entries.contains(key);
}

std::optional<DefaultsStore::Type> DefaultsStore::typeOf(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return std::nullopt;
    return it->type;
}

// Converts by the type the entry was stored with. An absent key, a list and data all read as
// false; contains() tells an absent key from a stored false.
bool DefaultsStore::boolValue(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return false;
    switch (it->type) {
    case Type::Bool:
        return it->value.toBool();
    case Type::Integer:
        return it->value.toLongLong() != 0;
    case Type::Double:
        return it->value.toDouble() != 0;
    case Type::String:
        return stringAsBool(it->value.toString());
    default:
        return false;
    }
}

qint64 DefaultsStore::integerValue(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return 0;
    switch (it->type) {
    case Type::Bool:
        return it->value.toBool() ? 1 : 0;
    case Type::Integer:
        return it->value.toLongLong();
    case Type::Double:
        // Truncation goes toward zero, so 3.9 gives 3 and -3.9 gives -3. It comes first so that
        // exactInteger() sees a whole number.
        return exactInteger(std::trunc(it->value.toDouble())).value_or(0);
    case Type::String: {
        bool ok = false;
        // The text is parsed as a double so that fractions and exponents work: "12.7" gives 12,
        // "1e3" gives 1000, and "abc" gives 0.
        const double d = it->value.toString().trimmed().toDouble(&ok);
        return ok ? exactInteger(std::trunc(d)).value_or(0) : 0;
    }
    default:
        return 0;
    }
}

double DefaultsStore::doubleValue(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return 0;
    switch (it->type) {
    case Type::Bool:
        return it->value.toBool() ? 1 : 0;
    case Type::Integer:
        return double(it->value.toLongLong());
    case Type::Double:
        return it->value.toDouble();
    case Type::String:
        return it->value.toString().trimmed().toDouble();
    default:
        return 0;
    }
}

// Only text and numbers read as a string; a bool, a list or data gives nothing, as an absent key
// does.
std::optional<QString> DefaultsStore::stringValue(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return std::nullopt;
    switch (it->type) {
    case Type::String:
        return it->value.toString();
    case Type::Integer:
        return QString::number(it->value.toLongLong());
    case Type::Double:
        // The default format keeps six significant digits, so 1234567.0 reads as "1.23457e+06".
        return QString::number(it->value.toDouble());
    default:
        return std::nullopt;
    }
}

// Never coerces: a single string does not read as a list of one.
std::optional<QStringList> DefaultsStore::stringListValue(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend() || it->type != Type::StringList)
        return std::nullopt;
    return it->value.toStringList();
}

std::optional<QByteArray> DefaultsStore::dataValue(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        return std::nullopt;
    if (it->type == Type::Data)
        return it->value.toByteArray();
    return std::nullopt;
}

// The common path of all setters. The entry is replaced before the signal, so a listener already
// reads the new value. The signal is sent even when the value is unchanged or the save failed, so
// a listener that sets the same key again must have its own condition to stop.
void DefaultsStore::put(const QString &key, Type type, QVariant value)
{
    m_entries.insert(key, Entry {type, std::move(value)});
    save();
    Q_EMIT valueChanged(key);
}

void DefaultsStore::setBool(const QString &key, bool value)
{
    put(key, Type::Bool, value);
}
void DefaultsStore::setInteger(const QString &key, qint64 value)
{
    put(key, Type::Integer, value);
}
void DefaultsStore::setDouble(const QString &key, double value)
{
    put(key, Type::Double, value);
}
void DefaultsStore::setString(const QString &key, const QString &value)
{
    put(key, Type::String, value);
}
void DefaultsStore::setStringList(const QString &key, const QStringList &value)
{
    put(key, Type::StringList, value);
}
void DefaultsStore::setData(const QString &key, const QByteArray &value)
{
    put(key, Type::Data, value);
}

void DefaultsStore::remove(const QString &key)
{
    // Removing an absent key neither rewrites the file nor notifies anyone.
    if (m_entries.remove(key) == 0)
        return;
    save();
    Q_EMIT valueChanged(key);
}

} // namespace tovella

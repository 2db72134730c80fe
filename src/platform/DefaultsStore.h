#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tovella {

// The user's defaults: a typed key-value store kept as one JSON file and
// rewritten atomically on every change. Values keep their type (bool,
// integer, double, string, string list, data) and an absent key is told
// apart from a present one.
class DefaultsStore : public QObject
{
    Q_OBJECT
public:
    enum class Type { Bool, Integer, Double, String, StringList, Data };

    // path: the JSON file; created on the first write.
    explicit DefaultsStore(QString path, QObject *parent = nullptr);
    ~DefaultsStore() override;

    // The process-wide store under $XDG_CONFIG_HOME/tovella/defaults.json
    // (TOVELLA_DEFAULTS_FILE overrides the path).
    static DefaultsStore *shared();
    static QString defaultPath();

    QString path() const { return m_path; }
    bool contains(const QString &key) const;
    std::optional<Type> typeOf(const QString &key) const;

    // Readers coerce the way the platform's defaults did: a number reads as a
    // bool (non-zero) and vice versa, a string "true"/"YES"/"1" reads as true.
    bool boolValue(const QString &key) const;
    // A double or string reads truncated; one beyond the 64-bit range reads as 0.
    qint64 integerValue(const QString &key) const;
    double doubleValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QStringList> stringListValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setInteger(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setString(const QString &key, const QString &value);
    void setStringList(const QString &key, const QStringList &value);
    void setData(const QString &key, const QByteArray &value);
    void remove(const QString &key);

    // The last write failure (disk full, read-only folder), empty when none.
    QString lastError() const { return m_lastError; }

    // True when the file exists but could not be read, or could not be kept
    // aside after a failed read: the store then never writes it, and changes
    // hold for this run only. storageProblem() says why, for the user.
    bool isMemoryOnly() const { return !m_storageProblem.isEmpty(); }
    QString storageProblem() const { return m_storageProblem; }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    struct Entry
    {
        Type type;
        QVariant value;
    };
    void put(const QString &key, Type type, QVariant value);
    void load();
    bool save();

    QString m_path;
    QHash<QString, Entry> m_entries;
    QString m_lastError;
    QString m_storageProblem;
};

} // namespace tovella

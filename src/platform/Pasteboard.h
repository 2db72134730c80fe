#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovella {

// The desktop's clipboard. A snapshot keeps every format it held, so text,
// images and file lists survive being put back.
class Pasteboard : public QObject
{
    Q_OBJECT
public:
    struct Snapshot
    {
        // Format name (a MIME type, or the name of a target that is none, such
        // as a password manager's mark) and bytes, in the order the owner
        // offered them; empty when the clipboard was empty.
        QList<QPair<QString, QByteArray>> formats;
        bool isEmpty() const { return formats.isEmpty(); }
        bool operator==(const Snapshot &) const = default;
    };

    using QObject::QObject;
    ~Pasteboard() override;

    // The plain-text content, when there is any.
    virtual std::optional<QString> string() const = 0;
    virtual void clearContents() = 0;
    virtual void setString(const QString &text) = 0;
    virtual Snapshot save() const = 0;
    // The formats the clipboard offers now, by the names a snapshot keeps
    // them under, as its owner tells them at this moment; none when that
    // cannot be told (an owner that does not answer).
    virtual std::optional<QStringList> offeredFormats() const
    {
        QStringList names;
        for (const auto &held : save().formats)
            names << held.first;
        return names;
    }
    bool hasFormat(const QString &format) const
    {
        const std::optional<QStringList> offered = offeredFormats();
        return offered && offered->contains(format);
    }
    // Puts a snapshot back; an empty one clears the clipboard.
    virtual void restore(const Snapshot &snapshot) = 0;

    // The primary selection: the text selected right now in whichever X
    // application selected last. Every terminal sets it as soon as text is
    // selected, and Shift+Insert pastes it in xterm.
    virtual std::optional<QString> selectionString() const = 0;
    virtual void setSelectionString(const QString &text) = 0;

Q_SIGNALS:
    void changed();
};

} // namespace tovella

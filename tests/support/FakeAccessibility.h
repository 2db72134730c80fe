#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace tovella::test {

class FakeElement;
using FakeElementRef = std::shared_ptr<FakeElement>;

// An element of an accessibility tree built by a test. Attributes answer what
// the test set (anything else answers nothing); every read and write is
// recorded so a test can tell what the code looked at and what it changed.
//
// An element given text with setText() behaves like a text field: AXValue,
// AXSelectedTextRange and AXSelectedText answer from its text and selection,
// and writes of AXSelectedText and AXValue change them as a field would,
// unless a write behaviour says otherwise.
class FakeElement : public AXElement, public std::enable_shared_from_this<FakeElement>
{
public:
    // What a write of one attribute does.
    enum class Write {
        Apply, // the field changes; the write is accepted
        Reject, // the write fails
        AcceptUnchanged, // accepted, but nothing changes
        AcceptCaretStays, // AXSelectedText: the text changes, the caret stays where it was
    };

    struct WriteRecord
    {
        QString attribute;
        QVariant value;
    };

    static FakeElementRef make(const QString &role = QString());
    static FakeElementRef make(const QString &role, const QList<FakeElementRef> &children);

    // A plain attribute answer; an AXValue that holds nothing makes the
    // attribute unreadable again.
    FakeElement &set(const QString &name, AXValue value);
    FakeElement &set(const QString &name, const QString &text);
    FakeElement &set(const QString &name, const char *text) { return set(name, QString::fromUtf8(text)); }
    FakeElement &set(const QString &name, bool flag);
    FakeElement &set(const QString &name, const FakeElementRef &element);
    FakeElement &setChildren(const QList<FakeElementRef> &children);
    FakeElement &append(const FakeElementRef &child);
    // The answer to the settable query; nothing makes the query fail.
    FakeElement &setSettable(const QString &name, std::optional<bool> settable);
    // Makes the element a text field holding text with the given selection.
    FakeElement &setText(const QString &text, AXTextRange selection);
    // Without a selection range the field answers no AXSelectedTextRange.
    FakeElement &setTextWithoutRange(const QString &text);
    FakeElement &setWriteBehaviour(const QString &name, Write behaviour);
    // Runs after every accepted write, to change what later reads answer.
    FakeElement &setAfterWrite(std::function<void(FakeElement &)> hook);

    QString text() const { return m_text; }
    std::optional<AXTextRange> selection() const { return m_selection; }
    const QList<WriteRecord> &writes() const { return m_writes; }
    // Attribute names read, in order, including failed reads.
    const QStringList &reads() const { return m_reads; }
    // Stops recording reads, for trees read over and over.
    FakeElement &setRecordsReads(bool records);
    void clearLog();

    AXValue attribute(const QString &name) const override;
    bool setAttribute(const QString &name, const QVariant &value) override;
    std::optional<bool> isAttributeSettable(const QString &name) const override;

private:
    bool applyWrite(const QString &name, const QVariant &value);

    QHash<QString, AXValue> m_attributes;
    QHash<QString, std::optional<bool>> m_settable;
    QHash<QString, Write> m_writeBehaviour;
    bool m_isTextField = false;
    QString m_text;
    std::optional<AXTextRange> m_selection;
    std::function<void(FakeElement &)> m_afterWrite;
    QList<WriteRecord> m_writes;
    mutable QStringList m_reads;
    bool m_recordsReads = true;
};

// The desktop as a test builds it: a system-wide element, usually holding
// AXFocusedApplication and AXFocusedUIElement.
class FakeAccessibility : public Accessibility
{
public:
    FakeAccessibility();

    bool isTrusted() const override { return m_trusted; }
    AXElementRef systemWide() override;

    FakeElement &system() { return *m_system; }
    void setTrusted(bool trusted) { m_trusted = trusted; }
    // Without the system-wide element every query of the desktop fails.
    void setSystemWideAvailable(bool available) { m_systemAvailable = available; }

    // Wires a focused application whose AXFocusedUIElement (and the system-wide
    // one) is focused; its AXFocusedWindow is window. Either may be null.
    FakeElementRef focus(const FakeElementRef &window, const FakeElementRef &focused);

private:
    FakeElementRef m_system;
    bool m_trusted = true;
    bool m_systemAvailable = true;
};

} // namespace tovella::test

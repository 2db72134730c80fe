#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>

namespace tovella {

// Roles by the names the shell's rules use; each backend maps its own roles
// onto these once.
namespace AXRole {
inline const QString textField = QStringLiteral("AXTextField");
inline const QString textArea = QStringLiteral("AXTextArea");
inline const QString comboBox = QStringLiteral("AXComboBox");
inline const QString searchField = QStringLiteral("AXSearchField");
inline const QString secureTextField = QStringLiteral("AXSecureTextField");
inline const QString staticText = QStringLiteral("AXStaticText");
inline const QString group = QStringLiteral("AXGroup");
inline const QString image = QStringLiteral("AXImage");
inline const QString link = QStringLiteral("AXLink");
inline const QString list = QStringLiteral("AXList");
inline const QString table = QStringLiteral("AXTable");
inline const QString cell = QStringLiteral("AXCell");
inline const QString heading = QStringLiteral("AXHeading");
inline const QString webArea = QStringLiteral("AXWebArea");
inline const QString window = QStringLiteral("AXWindow");
inline const QString application = QStringLiteral("AXApplication");
inline const QString button = QStringLiteral("AXButton");
} // namespace AXRole

// Subroles that narrow a role down.
namespace AXSubrole {
// A terminal emulator's text (its role is AXTextArea).
inline const QString terminal = QStringLiteral("AXTerminal");
} // namespace AXSubrole

// Attribute names the shell reads and writes.
namespace AXAttribute {
inline const QString focusedApplication = QStringLiteral("AXFocusedApplication");
inline const QString focusedUIElement = QStringLiteral("AXFocusedUIElement");
inline const QString focusedWindow = QStringLiteral("AXFocusedWindow");
inline const QString mainWindow = QStringLiteral("AXMainWindow");
inline const QString role = QStringLiteral("AXRole");
inline const QString roleDescription = QStringLiteral("AXRoleDescription");
inline const QString subrole = QStringLiteral("AXSubrole");
inline const QString editable = QStringLiteral("AXEditable");
inline const QString value = QStringLiteral("AXValue");
inline const QString title = QStringLiteral("AXTitle");
inline const QString description = QStringLiteral("AXDescription");
inline const QString selectedText = QStringLiteral("AXSelectedText");
inline const QString selectedTextRange = QStringLiteral("AXSelectedTextRange");
inline const QString children = QStringLiteral("AXChildren");
} // namespace AXAttribute

class AXElement;
using AXElementRef = std::shared_ptr<AXElement>;

// A character range in an element's text (characters as the element counts them).
struct AXTextRange
{
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const AXTextRange &) const = default;
};

// The answer of one attribute read: nothing (the read failed or gave no value),
// or a string, a Boolean, an element, a list of elements or a text range.
struct AXValue
{
    std::variant<std::monostate, QString, bool, AXElementRef, QList<AXElementRef>, AXTextRange> value;

    bool isNone() const { return std::holds_alternative<std::monostate>(value); }
    std::optional<QString> string() const;
    std::optional<bool> boolean() const;
    AXElementRef element() const;
    std::optional<QList<AXElementRef>> elements() const;
    std::optional<AXTextRange> range() const;
};

// One element of another application's accessibility tree. Reads and writes
// are synchronous calls answered by that application. A password field's
// value is never read: a backend answers nothing for it.
class AXElement
{
public:
    virtual ~AXElement();
    virtual AXValue attribute(const QString &name) const = 0;
    // True when the write was accepted.
    virtual bool setAttribute(const QString &name, const QVariant &value) = 0;
    // The answer to "can this attribute be set?", or nothing when the query failed.
    virtual std::optional<bool> isAttributeSettable(const QString &name) const = 0;
};

// The desktop's accessibility interface.
class Accessibility
{
public:
    virtual ~Accessibility();
    // Whether Tovella may read other applications (on Linux: the accessibility
    // bus is enabled and reachable).
    virtual bool isTrusted() const = 0;
    // The system-wide element; its AXFocusedApplication is the frontmost
    // application's element.
    virtual AXElementRef systemWide() = 0;
};

} // namespace tovella

/*
 * Judges from accessibility attributes whether the focused element takes typed text, and writes
 * text into such an element without posting a key. The two calls lean opposite ways when the
 * desktop gives no answer: the check says yes when no focused element can be read, the write gives
 * up and returns false. Both share the role helpers below. The write reads the element back
 * afterwards, because an accepted write alone does not show that the text arrived.
 */
#include "TextInsertion.h"

#include "model/UnicodeText.h"

#include <QStringList>

#include <array>

namespace tovella {

namespace {

bool isTextInputRole(const QString &role)
{
    return role == AXRole::textField || role == AXRole::textArea || role == AXRole::comboBox
        || role == AXRole::searchField;
}

bool isNonEditableRole(const QString &role)
{
    return role == AXRole::staticText || role == AXRole::group || role == AXRole::image
        || role == AXRole::link || role == AXRole::list || role == AXRole::table;
}

bool describesEditableText(const QString &roleDescription)
{
    // Kept in lower case because they are compared with the lowered description. A match anywhere
    // counts: "Search Text Field" is already caught by "text field".
    static const std::array<QString, 5> keywords = {
        QStringLiteral("text entry"),
        QStringLiteral("text field"),
        QStringLiteral("editable text"),
        QStringLiteral("search text field"),
        QStringLiteral("text area"),
    };
    const QString lowered = roleDescription.toLower();
    for (const QString &keyword : keywords) {
        if (lowered.contains(keyword))
            return true;
    }
    return false;
}

QString roleOf(const AXElementRef &element)
{
    // An unreadable role becomes an empty string, so callers compare roles without a separate
    // missing case.
    return element->attribute(AXAttribute::role).string().value_or(QString());
}

// How many children of a focused web group are searched for a text field.
constexpr qsizetype webGroupChildrenSearched = 5;

} // namespace

TextInsertion::TextInsertion(Accessibility &accessibility)
    : m_accessibility(accessibility)
{ }

bool TextInsertion::isFocusedElementEditable() const
{
    // The first rule that applies gives the answer.
    const AXElementRef system = m_accessibility.systemWide();
    const AXElementRef application
        = system ? system->attribute(AXAttribute::focusedApplication).element() : AXElementRef();
    if (!application)
        return true;
    const AXElementRef focused = application->attribute(AXAttribute::focusedUIElement).element();
    if (!focused)
        return true;
    // An explicit answer beats the role both ways: a text field that reports false is not
    // editable. Only a missing answer goes on to the roles.
    if (const auto editable = focused->attribute(AXAttribute::editable).boolean())
        return *editable;

    const QString role = roleOf(focused);
    if (isTextInputRole(role))
        return true;
    if (isNonEditableRole(role))
        return false;
    // A role in neither list counts as editable; only a web area is examined further.
    if (role != AXRole::webArea)
        return true;

    // A web page: look at the page itself, then at what has the focus inside it.
    if (focused->isAttributeSettable(AXAttribute::value) == true)
        return true;
    const AXElementRef inner = focused->attribute(AXAttribute::focusedUIElement).element();
    // Unlike the outer lookups, a page with no readable inner focus counts as not editable.
    if (!inner)
        return false;
    const QString innerRole = roleOf(inner);
    if (isTextInputRole(innerRole))
        return true;
    // Here false and missing both fall through to the next test, where the outer element's false
    // was final.
    if (inner->attribute(AXAttribute::editable).boolean() == true)
        return true;
    if (const auto description = inner->attribute(AXAttribute::roleDescription).string();
        description && describesEditableText(*description))
        return true;
    if (inner->isAttributeSettable(AXAttribute::value) == true)
        return true;
    if (innerRole != AXRole::group)
        return false;
    const auto children = inner->attribute(AXAttribute::children).elements();
    if (!children)
        return false;
    // Direct children only, and no more than the bound: with eight children, indexes 0 to 4 are
    // tried and a text field at index 5 is not found.
    for (qsizetype i = 0; i < children->size() && i < webGroupChildrenSearched; ++i) {
        const AXElementRef &child = children->at(i);
        if (child && isTextInputRole(roleOf(child)))
            return true;
    }
    return false;
}

bool TextInsertion::insertTextViaAccessibility(const QString &text)
{
    const AXElementRef system = m_accessibility.systemWide();
    const AXElementRef focused
        = system ? system->attribute(AXAttribute::focusedUIElement).element() : AXElementRef();
    if (!focused)
        return false;
    if (!isTextInputRole(roleOf(focused)))
        return false;

    // Over the selection, or at the caret when nothing is selected.
    if (const auto range = focused->attribute(AXAttribute::selectedTextRange).range()) {
        // Taken before the write, to compare with afterwards: a caret at 4 that is still at 4
        // after writing "abc" gives false. If the range can no longer be read, the accepted write
        // counts as success.
        const qsizetype location = range->location;
        if (focused->setAttribute(AXAttribute::selectedText, text)) {
            const auto after = focused->attribute(AXAttribute::selectedTextRange).range();
            // A caret that did not move means the text never arrived.
            return !(after && after->location == location && !text.isEmpty());
        }
    }

    // No caret to write at: append to the value.
    const QString before = focused->attribute(AXAttribute::value).string().value_or(QString());
    // Also reached when the selection write was refused. The value is replaced as a whole, so the
    // old text has to be part of it: "Hi" and " all" are written as "Hi all".
    const QString updated = before.isEmpty() ? text : before + text;
    if (!focused->setAttribute(AXAttribute::value, updated))
        return false;
    const QString after = focused->attribute(AXAttribute::value).string().value_or(QString());
    // Success means a changed count, 2 to 6 in that example; an empty text changes nothing and
    // gives false here.
    return unicode::graphemeCount(after) != unicode::graphemeCount(before);
}

} // namespace tovella

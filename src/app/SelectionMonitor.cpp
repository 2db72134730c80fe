#include "SelectionMonitor.h"

#include "model/UnicodeText.h"
#include "platform/desktop/AtspiAccessibility.h"

namespace tovella {

namespace {

bool isValueRole(const QString &role)
{
    return role == AXRole::staticText || role == AXRole::textArea || role == AXRole::textField
        || role == AXRole::heading || role == AXRole::link || role == AXRole::cell;
}

bool isLabelledRole(const QString &role)
{
    return role == AXRole::webArea || role == AXRole::group;
}

void appendIfNotEmpty(const AXElementRef &element, const QString &attribute, QStringList &parts)
{
    const auto text = element->attribute(attribute).string();
    if (text && !text->isEmpty())
        parts.append(*text);
}

} // namespace

SelectionMonitor::SelectionMonitor(Accessibility &accessibility)
    : m_accessibility(accessibility)
{ }

SelectionMonitor &SelectionMonitor::shared()
{
    static SelectionMonitor instance(*AtspiAccessibility::shared());
    return instance;
}

std::optional<QString> SelectionMonitor::captureWindowContext()
{
    const AXElementRef system = m_accessibility.systemWide();
    if (!system)
        return std::nullopt;
    const AXElementRef application = system->attribute(AXAttribute::focusedApplication).element();
    if (!application)
        return std::nullopt;
    AXElementRef window = application->attribute(AXAttribute::focusedWindow).element();
    if (!window)
        window = application->attribute(AXAttribute::mainWindow).element();
    if (!window)
        return std::nullopt;

    QStringList parts;
    collectWindowText(window, parts, 0, maxDepth);
    if (parts.isEmpty())
        return std::nullopt;

    const QString joined = parts.join(QLatin1Char('\n'));
    // The cap applies to the joined text only; the walk itself is never cut short.
    if (unicode::graphemeCount(joined, maxCharacters) > maxCharacters)
        return unicode::leftGraphemes(joined, maxCharacters);
    return joined;
}

void SelectionMonitor::collectWindowText(
    const AXElementRef &element, QStringList &parts, int depth, int maxDepth)
{
    if (!element || depth >= maxDepth)
        return;

    const QString role = element->attribute(AXAttribute::role).string().value_or(QString());
    if (role == AXRole::secureTextField)
        return;

    if (isValueRole(role)) {
        const auto value = element->attribute(AXAttribute::value).string();
        if (value && !value->isEmpty()) {
            const QString trimmed = unicode::trimmedWhitespaceAndNewlines(*value);
            if (unicode::graphemeCount(trimmed, minValueCharacters) >= minValueCharacters)
                parts.append(trimmed);
        }
    } else if (isLabelledRole(role)) {
        // Titles and descriptions go in as the application wrote them, untrimmed.
        appendIfNotEmpty(element, AXAttribute::title, parts);
        appendIfNotEmpty(element, AXAttribute::description, parts);
    }

    const auto children = element->attribute(AXAttribute::children).elements();
    if (!children)
        return;
    for (const AXElementRef &child : *children)
        collectWindowText(child, parts, depth + 1, maxDepth);
}

} // namespace tovella

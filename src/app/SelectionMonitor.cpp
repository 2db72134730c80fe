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

// Whether the text holds at least minValueCharacters (two) clusters. Finding
// clusters means computing the attributes of the whole text, so the common case
// is answered from its first two units: a printable ASCII character after an
// ASCII one always starts a new cluster.
bool hasEnoughCharacters(QStringView text)
{
    static_assert(SelectionMonitor::minValueCharacters == 2);
    if (text.size() >= 2 && text[0].unicode() < 0x80 && text[1].unicode() >= 0x20 && text[1].unicode() < 0x7f)
        return true;
    return unicode::graphemeCount(text, SelectionMonitor::minValueCharacters)
        >= SelectionMonitor::minValueCharacters;
}

// The text cut to maxCharacters clusters. A cluster boundary depends only on
// the text before it and the character after, so the boundaries inside a
// prefix are those of the whole text: a window text of many thousand
// characters is measured only as far as the cut needs.
QString capped(const QString &text)
{
    const qsizetype max = SelectionMonitor::maxCharacters;
    for (qsizetype window = 2 * max; window < text.size(); window *= 2) {
        const QStringView prefix = QStringView(text).left(window);
        // All but the prefix's last cluster are whole; more than max of them
        // means the text is longer than the cap.
        if (unicode::graphemeCount(prefix, max + 1) > max + 1)
            return unicode::leftGraphemes(prefix, max);
    }
    if (unicode::graphemeCount(text, max) > max)
        return unicode::leftGraphemes(text, max);
    return text;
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

    // The cap applies to the joined text only; the walk itself is never cut short.
    return capped(parts.join(QLatin1Char('\n')));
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
            if (hasEnoughCharacters(trimmed))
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

#include "SelectionMonitor.h"

#include "model/UnicodeText.h"
#include "platform/desktop/AtspiAccessibility.h"

#include <algorithm>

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

// A text cut to at most some number of clusters: what is kept, how many
// clusters that is, and whether anything was cut off.
struct Capped
{
    QString text;
    qsizetype clusters = 0;
    bool cut = false;
};

// The text cut to max clusters. A cluster boundary depends only on the text
// before it and the character after, so the boundaries inside a prefix are
// those of the whole text: a text of many thousand characters is measured
// only as far as the cut needs.
Capped capped(const QString &text, qsizetype max)
{
    for (qsizetype window = std::max<qsizetype>(2 * max, 64); window < text.size(); window *= 2) {
        const QStringView prefix = QStringView(text).left(window);
        // All but the prefix's last cluster are whole; more than max of them
        // means the text is longer than the cap.
        if (unicode::graphemeCount(prefix, max + 1) > max + 1)
            return {unicode::leftGraphemes(prefix, max), max, true};
    }
    const qsizetype clusters = unicode::graphemeCount(text, max);
    if (clusters > max)
        return {unicode::leftGraphemes(text, max), max, true};
    return {text, clusters, false};
}

// The window's text parts in reading order, joined by line feeds and cut to
// maxCharacters. A line feed always ends the cluster before it (but a
// carriage return's, which it joins) and starts a new one after it, so each
// part is measured on its own. Once the cap is reached, later parts are read
// but no longer kept, so a long document is never joined or measured past it.
class WindowText
{
public:
    void append(const QString &part)
    {
        if (m_full)
            return;
        if (m_parts > 0) {
            if (!m_text.endsWith(u'\r')) {
                if (m_clusters == SelectionMonitor::maxCharacters) {
                    m_full = true;
                    return;
                }
                ++m_clusters;
            }
            m_text += u'\n';
        }
        ++m_parts;
        Capped kept = capped(part, SelectionMonitor::maxCharacters - m_clusters);
        m_text += kept.text;
        m_clusters += kept.clusters;
        m_full = kept.cut;
    }
    bool complete() const { return m_full; }
    bool isEmpty() const { return m_parts == 0; }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    qsizetype m_parts = 0;
    qsizetype m_clusters = 0;
    bool m_full = false;
};

// One step of the walk: appends the element's own text, then walks its
// children in order, one level deeper. Password fields and everything below
// them are never read.
void collectWindowText(const AXElementRef &element, WindowText &text, int depth)
{
    if (!element || depth >= SelectionMonitor::maxDepth)
        return;

    const QString role = element->attribute(AXAttribute::role).string().value_or(QString());
    if (role == AXRole::secureTextField)
        return;

    if (isValueRole(role)) {
        const auto value = element->attribute(AXAttribute::value).string();
        if (value && !value->isEmpty() && !text.complete()) {
            const QString trimmed = unicode::trimmedWhitespaceAndNewlines(*value);
            if (hasEnoughCharacters(trimmed))
                text.append(trimmed);
        }
    } else if (isLabelledRole(role)) {
        // Titles and descriptions go in as the application wrote them, untrimmed.
        for (const QString &attribute : {AXAttribute::title, AXAttribute::description}) {
            const auto label = element->attribute(attribute).string();
            if (label && !label->isEmpty())
                text.append(*label);
        }
    }

    const auto children = element->attribute(AXAttribute::children).elements();
    if (!children)
        return;
    for (const AXElementRef &child : *children)
        collectWindowText(child, text, depth + 1);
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

    WindowText text;
    collectWindowText(window, text, 0);
    if (text.isEmpty())
        return std::nullopt;
    return text.text();
}

} // namespace tovella

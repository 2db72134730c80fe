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

// The window's text parts in reading order, joined by line feeds and cut to
// maxCharacters. Once the parts hold more than that many clusters the cut
// text can no longer change: later parts are read but no longer kept, so a
// long document is never trimmed, joined or measured past the cap.
class WindowText
{
public:
    void append(const QString &part)
    {
        if (m_cut)
            return;
        m_parts.append(part);
        m_length += part.size() + 1;
        if (m_length < m_nextCheck)
            return;
        m_nextCheck = 2 * m_length;
        const QString joined = m_parts.join(QLatin1Char('\n'));
        QString cut = capped(joined);
        if (cut.size() < joined.size())
            m_cut = std::move(cut);
    }
    bool complete() const { return m_cut.has_value(); }
    bool isEmpty() const { return m_parts.isEmpty(); }
    QString text() const { return m_cut ? *m_cut : capped(m_parts.join(QLatin1Char('\n'))); }

private:
    QStringList m_parts;
    qsizetype m_length = 0;
    qsizetype m_nextCheck = 2 * SelectionMonitor::maxCharacters;
    std::optional<QString> m_cut;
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

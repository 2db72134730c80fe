/*
 * Keeps an accessibility tree in memory and answers attribute queries from what the test put
 * there. On a plain element, reads and writes go through one attribute table. Giving an element
 * text switches it to field mode, where value, selected text and selection range come from its
 * text and range instead of the table. A write is logged, then carried out according to its
 * configured behaviour, and if it is accepted the test's hook runs. The system-wide element is an
 * ordinary element that leads to the focused application.
 */
#include "FakeAccessibility.h"

namespace tovella::test {

FakeElementRef FakeElement::make(const QString &role)
{
    // A null role leaves the element without a role attribute; the system-wide element is built
    // this way.
    auto element = std::make_shared<FakeElement>();
    if (!role.isNull())
        element->set(AXAttribute::role, role);
    return element;
}

FakeElementRef FakeElement::make(const QString &role, const QList<FakeElementRef> &children)
{
    auto element = make(role);
    element->setChildren(children);
    return element;
}

FakeElement &FakeElement::set(const QString &name, AXValue value)
{
    if (value.isNone())
        m_attributes.remove(name);
    else
        m_attributes.insert(name, std::move(value));
    return *this;
}

FakeElement &FakeElement::set(const QString &name, const QString &text)
{
    return set(name, AXValue {text});
}

FakeElement &FakeElement::set(const QString &name, bool flag)
{
    return set(name, AXValue {flag});
}

FakeElement &FakeElement::set(const QString &name, const FakeElementRef &element)
{
    // A null element goes on as an empty value, which removes the attribute.
    if (!element)
        return set(name, AXValue {});
    return set(name, AXValue {AXElementRef(element)});
}

FakeElement &FakeElement::setChildren(const QList<FakeElementRef> &children)
{
    QList<AXElementRef> list;
    list.reserve(children.size());
    for (const auto &child : children)
        list.append(child);
    return set(AXAttribute::children, AXValue {list});
}

FakeElement &FakeElement::append(const FakeElementRef &child)
{
    // With no children attribute set yet, the list starts empty, so the first append creates it.
    auto list = m_attributes.value(AXAttribute::children).elements().value_or(QList<AXElementRef>());
    list.append(child);
    return set(AXAttribute::children, AXValue {list});
}

FakeElement &FakeElement::setSettable(const QString &name, std::optional<bool> settable)
{
    // Storing nullopt differs from storing nothing: the stored nullopt is returned as a failed
    // query, while a name that was never set answers false.
    m_settable.insert(name, settable);
    return *this;
}

FakeElement &FakeElement::setText(const QString &text, AXTextRange selection)
{
    m_isTextField = true;
    m_text = text;
    m_selection = selection;
    return *this;
}

FakeElement &FakeElement::setTextWithoutRange(const QString &text)
{
    m_isTextField = true;
    m_text = text;
    m_selection.reset();
    return *this;
}

FakeElement &FakeElement::setWriteBehaviour(const QString &name, Write behaviour)
{
    m_writeBehaviour.insert(name, behaviour);
    return *this;
}

FakeElement &FakeElement::setAfterWrite(std::function<void(FakeElement &)> hook)
{
    m_afterWrite = std::move(hook);
    return *this;
}

FakeElement &FakeElement::setRecordsReads(bool records)
{
    m_recordsReads = records;
    return *this;
}

void FakeElement::clearLog()
{
    m_writes.clear();
    m_reads.clear();
}

AXValue FakeElement::attribute(const QString &name) const
{
    // Logged before the lookup, so reads that find nothing are recorded too.
    if (m_recordsReads)
        m_reads.append(name);
    // In a text field these three names never reach the table, so values given to them with set()
    // stay hidden. With text "hello world" and selection {6, 5}, the selected text is "world".
    if (m_isTextField) {
        if (name == AXAttribute::value)
            return AXValue {m_text};
        if (name == AXAttribute::selectedTextRange)
            return m_selection ? AXValue {*m_selection} : AXValue {};
        if (name == AXAttribute::selectedText)
            return m_selection ? AXValue {m_text.mid(m_selection->location, m_selection->length)}
                               : AXValue {};
    }
    return m_attributes.value(name);
}

bool FakeElement::setAttribute(const QString &name, const QVariant &value)
{
    const bool accepted = applyWrite(name, value);
    // The hook runs for AcceptUnchanged as well, but not after a failed write. A hook that calls
    // setAttribute() comes back through here and runs again; set() and setText() do not trigger
    // it.
    if (accepted && m_afterWrite)
        m_afterWrite(*this);
    return accepted;
}

bool FakeElement::applyWrite(const QString &name, const QVariant &value)
{
    // Recorded before the outcome is known, so refused writes appear in the log as well.
    m_writes.append({name, value});
    const Write behaviour = m_writeBehaviour.value(name, Write::Apply);
    if (behaviour == Write::Reject)
        return false;
    if (behaviour == Write::AcceptUnchanged)
        return true;
    if (!m_isTextField) {
        // Stored as a string whatever the type written: a bool true reads back as the text "true".
        m_attributes.insert(name, AXValue {value.toString()});
        return true;
    }
    if (name == AXAttribute::selectedText) {
        // Without a selection range there is nowhere to insert, so the write fails and the text is
        // kept.
        if (!m_selection)
            return false;
        const QString inserted = value.toString();
        // Replacing {6, 5} of "hello world" with "there!" gives "hello there!". The caret then
        // sits at 6 + 6 = 12, or stays at 6 with AcceptCaretStays.
        m_text.replace(m_selection->location, m_selection->length, inserted);
        if (behaviour == Write::AcceptCaretStays)
            m_selection = AXTextRange {m_selection->location, 0};
        else
            m_selection = AXTextRange {m_selection->location + inserted.size(), 0};
        return true;
    }
    if (name == AXAttribute::value) {
        m_text = value.toString();
        // The old range may not fit the new text, so the caret moves to the end. A field without a
        // range stays without one.
        if (m_selection)
            m_selection = AXTextRange {m_text.size(), 0};
        return true;
    }
    m_attributes.insert(name, AXValue {value.toString()});
    return true;
}

std::optional<bool> FakeElement::isAttributeSettable(const QString &name) const
{
    const auto it = m_settable.constFind(name);
    if (it != m_settable.constEnd())
        return *it;
    return false;
}

FakeAccessibility::FakeAccessibility()
    : m_system(FakeElement::make())
{ }

AXElementRef FakeAccessibility::systemWide()
{
    if (!m_systemAvailable)
        return nullptr;
    return m_system;
}

FakeElementRef FakeAccessibility::focus(const FakeElementRef &window, const FakeElementRef &focused)
{
    // Each call builds a new application element, returned so the test can add more attributes to
    // it.
    auto application = FakeElement::make(AXRole::application);
    if (window)
        application->set(AXAttribute::focusedWindow, window);
    if (focused) {
        application->set(AXAttribute::focusedUIElement, focused);
        m_system->set(AXAttribute::focusedUIElement, focused);
    }
    m_system->set(AXAttribute::focusedApplication, application);
    return application;
}

} // namespace tovella::test

/*
 * Events go out only while m_running is set, but the modifier state is stored either way, so flags
 * set before start go with the first key or button pressed after it.
 */
#include "FakeInputMonitor.h"

namespace tovella::test {

bool FakeInputMonitor::start()
{
    m_running = available;
    return available;
}

void FakeInputMonitor::setFlags(quint32 flags)
{
    m_flags = flags;
    if (m_running)
        Q_EMIT flagsChanged(flags);
}

void FakeInputMonitor::pressKey(quint16 keyCode)
{
    if (m_running)
        Q_EMIT keyDown(KeyEvent {keyCode, m_flags});
}

void FakeInputMonitor::pressButton()
{
    if (m_running)
        Q_EMIT buttonDown(m_flags);
}

void FakeInputMonitor::tapControl()
{
    const quint32 others = m_flags & ~ModifierFlag::control;
    setFlags(others | ModifierFlag::control);
    setFlags(others);
}

} // namespace tovella::test

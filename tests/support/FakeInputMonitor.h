#pragma once

#include "platform/InputMonitor.h"

namespace tovella::test {

// A keyboard the test types on: it reports exactly what the test tells it to,
// while started.
class FakeInputMonitor final : public InputMonitor
{
    Q_OBJECT
public:
    using InputMonitor::InputMonitor;

    bool start() override;
    void stop() override { m_running = false; }
    bool isRunning() const { return m_running; }

    // What start answers.
    bool available = true;

    // Reports a new modifier state, as when a modifier key goes down or up.
    void setFlags(quint32 flags);
    // Reports a key going down with the modifiers held now.
    void pressKey(quint16 keyCode);
    // Reports a pointer button going down with the modifiers held now.
    void pressButton();
    // Control down and up again, keeping the other modifiers held now.
    void tapControl();
    quint32 flags() const { return m_flags; }

private:
    bool m_running = false;
    quint32 m_flags = 0;
};

} // namespace tovella::test

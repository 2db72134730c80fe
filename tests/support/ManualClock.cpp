/*
 * Keeps time that moves only through advance() and hands out timers bound to it. Each timer enters
 * itself in the clock's list when built and leaves it when destroyed, so start() only stores a
 * deadline for advance() to find. The clock clears the back pointers when it dies first, which
 * lets either side go first.
 */
#include "ManualClock.h"

#include <limits>

namespace tovella::test {

class ManualTimer final : public Timer
{
public:
    ManualTimer(ManualClock *clock, QObject *parent)
        : Timer(parent)
        , m_clock(clock)
    {
        m_clock->m_timers.append(this);
    }
    ~ManualTimer() override
    {
        if (m_clock)
            m_clock->m_timers.removeAll(this);
    }
    void start(int milliseconds) override
    {
        m_interval = std::max(0, milliseconds);
        m_deadline = m_clock->m_elapsed + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void fire()
    {
        // The state changes before the signal, so a slot that restarts the timer is not overruled.
        // The step of at least 1 lets a repeating timer of interval 0 pass the target instead of
        // looping forever.
        if (m_singleShot)
            m_active = false;
        else
            m_deadline += std::max<qint64>(1, m_interval);
        Q_EMIT timeout();
    }

    ManualClock *m_clock;
    qint64 m_deadline = 0;
    int m_interval = 0;
    bool m_active = false;
};

ManualClock::ManualClock()
    : m_wallStart(QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC))
{ }

ManualClock::~ManualClock()
{
    for (ManualTimer *t : std::as_const(m_timers))
        t->m_clock = nullptr;
}

std::unique_ptr<Timer> ManualClock::createTimer(QObject *parent)
{
    return std::make_unique<ManualTimer>(this, parent);
}

void ManualClock::advance(qint64 milliseconds)
{
    const qint64 target = m_elapsed + milliseconds;
    for (;;) {
        ManualTimer *next = nullptr;
        qint64 best = std::numeric_limits<qint64>::max();
        // Searched anew after every firing, since a slot may start, stop or delete timers. A
        // repeating 100 ms timer under advance(250) fires at 100 and 200, then time ends at 250.
        for (ManualTimer *t : std::as_const(m_timers)) {
            if (t->m_active && t->m_deadline <= target && t->m_deadline < best) {
                best = t->m_deadline;
                next = t;
            }
        }
        if (!next)
            break;
        m_elapsed = std::max(m_elapsed, best);
        next->fire();
    }
    m_elapsed = target;
}

int ManualClock::activeTimerCount() const
{
    int n = 0;
    for (ManualTimer *t : m_timers)
        n += t->m_active ? 1 : 0;
    return n;
}

} // namespace tovella::test

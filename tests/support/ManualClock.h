#pragma once

#include "platform/Clock.h"

#include <QList>
#include <QPointer>

namespace tovella::test {

// A clock whose time moves only when the test calls advance(); timers due by
// then fire in order of their deadlines, on the calling thread.
class ManualClock final : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    QDateTime now() const override { return m_wallStart.addMSecs(m_elapsed); }
    qint64 elapsedMs() const override { return m_elapsed; }
    std::unique_ptr<Timer> createTimer(QObject *parent = nullptr) override;

    void setNow(const QDateTime &now) { m_wallStart = now.addMSecs(-m_elapsed); }
    // Moves time forward, firing every timer that falls due on the way.
    void advance(qint64 milliseconds);
    int activeTimerCount() const;

private:
    friend class ManualTimer;
    QList<class ManualTimer *> m_timers;
    qint64 m_elapsed = 0;
    QDateTime m_wallStart;
};

} // namespace tovella::test

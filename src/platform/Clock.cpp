/*
 * Runs the application's timers and clock on Qt's real time. Each timer wraps a QTimer and passes
 * its timeouts on, and the two delay helpers are built on createTimer() alone, so they work the
 * same over a replaced clock.
 */
#include "Clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "Await.h"

namespace tovella {

Timer::~Timer() = default;
Clock::~Clock() = default;

namespace {

class SystemTimer final : public Timer
{
public:
    explicit SystemTimer(QObject *parent)
        : Timer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The flag is read at each timeout, so it may change while the timer runs. Stopping
            // comes before the signal, or it would cancel a restart made by a slot.
            if (m_singleShot)
                m_timer.stop();
            Q_EMIT timeout();
        });
    }
    void start(int milliseconds) override { m_timer.start(std::max(0, milliseconds)); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock
{
public:
    SystemClock() { m_elapsed.start(); }
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 elapsedMs() const override { return m_elapsed.elapsed(); }
    std::unique_ptr<Timer> createTimer(QObject *parent) override
    {
        return std::make_unique<SystemTimer>(parent);
    }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

void Clock::singleShot(int milliseconds, QObject *context, std::function<void()> fn)
{
    auto timer = createTimer().release();
    // The released timer has no parent, so it must delete itself: here when the context dies
    // first, otherwise after firing.
    QObject::connect(context, &QObject::destroyed, timer, [timer] { timer->deleteLater(); });
    QPointer<QObject> guard(context);
    QObject::connect(timer, &Timer::timeout, timer, [timer, guard, fn = std::move(fn)] {
        timer->deleteLater();
        if (guard)
            fn();
    });
    timer->start(milliseconds);
}

QCoro::Task<> Clock::sleep(int milliseconds)
{
    // The coroutine's frame owns the timer until it fires.
    auto timer = createTimer();
    timer->start(milliseconds);
    co_await nextSignal(timer.get(), &Timer::timeout);
}

Clock *Clock::system()
{
    static SystemClock clock;
    return &clock;
}

} // namespace tovella

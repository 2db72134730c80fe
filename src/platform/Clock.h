#pragma once

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tovella {

// A restartable timer created by a Clock. Real clocks back it with QTimer;
// the manual test clock fires it when the test advances time.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Timer() override;

    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

Q_SIGNALS:
    void timeout();

protected:
    bool m_singleShot = true;
};

// Every delay, timer and "now" of the application goes through a Clock so that
// tests can replace time with a manual clock and never sleep.
class Clock
{
public:
    virtual ~Clock();

    // Wall-clock time (cache ages, time stamps).
    virtual QDateTime now() const = 0;
    // Monotonic milliseconds since an arbitrary origin (durations).
    virtual qint64 elapsedMs() const = 0;
    virtual std::unique_ptr<Timer> createTimer(QObject *parent = nullptr) = 0;

    // Runs fn once after the delay unless context is destroyed first.
    void singleShot(int milliseconds, QObject *context, std::function<void()> fn);
    // Suspends the calling coroutine for the delay.
    QCoro::Task<> sleep(int milliseconds);

    // The process-wide real clock.
    static Clock *system();
};

} // namespace tovella

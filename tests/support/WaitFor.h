/*
 * Drives a coroutine to its end from ordinary blocking test code. The capture coroutine awaits the
 * task, stores its value or exception in the caller's locals, sets done and quits the loop, while
 * spin runs that loop under a timer. A value or error is read only after spin has seen done set.
 */
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace tovella::test {

namespace detail {
template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &done,
                      QEventLoop &loop)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        // Nothing awaits the runner, so the failure reaches waitForTask through this pointer.
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> capture(QCoro::Task<> task, std::exception_ptr &error, bool &done, QEventLoop &loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline void spin(QEventLoop &loop, bool &done, int timeoutMs)
{
    // A task that completes without suspending has already called quit, which does nothing before
    // exec; entering the loop now would wait out the whole timeout.
    if (done)
        return;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!done)
        throw std::runtime_error("the task did not finish in time");
}
} // namespace detail

// Runs the event loop until the task finishes and returns its result or
// rethrows its error; a task that never finishes fails after timeoutMs
// instead of hanging the test.
template<typename T>
T waitForTask(QCoro::Task<T> task, int timeoutMs = 60'000)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto runner = detail::capture(std::move(task), error, done, loop);
        detail::spin(loop, done, timeoutMs);
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = detail::capture(std::move(task), result, error, done, loop);
        detail::spin(loop, done, timeoutMs);
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace tovella::test

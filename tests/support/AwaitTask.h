#pragma once

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tovella::test {

namespace detail {

template<typename T>
QCoro::Task<> capture(QCoro::Task<T> task,
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> *result, std::exception_ptr *error,
    bool *done, QEventLoop *loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            *result = true;
        } else {
            *result = co_await task;
        }
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
    loop->quit();
}

} // namespace detail

// Runs the event loop until the task ends and returns its result, or rethrows
// its failure (QCoro::waitFor loses failures). Fails after timeoutMs so a
// broken test ends instead of hanging.
template<typename T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 30'000)
{
    QEventLoop loop;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = detail::capture<T>(std::move(task), &result, &error, &done, &loop);
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("the task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The task's failure, or null when it succeeded.
template<typename T>
std::exception_ptr failureOf(QCoro::Task<T> task, int timeoutMs = 30'000)
{
    try {
        awaitTask(std::move(task), timeoutMs);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace tovella::test

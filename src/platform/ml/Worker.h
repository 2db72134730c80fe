#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tovella::ml {

// Runs fn on the shared thread pool and resumes the awaiting coroutine on its
// own thread with fn's result; an exception thrown by fn is rethrown there.
// Pass fn as a named object: g++ 12 destroys a lambda (or any aggregate) made
// inside a co_await expression twice.
template<typename Fn>
QCoro::Task<std::invoke_result_t<Fn>> runOnWorker(Fn fn)
{
    using T = std::invoke_result_t<Fn>;
    struct State
    {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
        std::exception_ptr error;
        QPromise<void> promise;
    };
    auto state = std::make_shared<State>();
    QFuture<void> future = state->promise.future();
    state->promise.start();
    QThreadPool::globalInstance()->start([state, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<T>)
                fn();
            else
                state->value.emplace(fn());
        } catch (...) {
            state->error = std::current_exception();
        }
        state->promise.finish();
    });
    co_await future;
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

} // namespace tovella::ml

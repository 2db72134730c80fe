#pragma once

#include <QObject>
#include <QString>

#include "platform/Await.h"

#include <qcoro/qcorotask.h>

#include <deque>
#include <exception>
#include <memory>
#include <optional>

namespace tovella {

class AsyncStreamSignal : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void updated();
};

// A sequence of values that a producer fills while a consumer awaits them. The
// buffer is unbounded; the sequence ends once, normally or with an error, after
// the values that came before. A consumer that stops reading only drops its
// handle: the producer goes on and later values are discarded with the state.
template<typename T>
class AsyncStream
{
public:
    AsyncStream()
        : d(std::make_shared<State>())
    { }

    // Consumer: the next value; std::nullopt at a normal end; throws the error
    // that ended the sequence once the values before it have been read.
    QCoro::Task<std::optional<T>> next()
    {
        auto state = d; // keep the state alive across the suspension
        while (state->values.empty() && !state->finished)
            co_await nextSignal(&state->signal, &AsyncStreamSignal::updated);
        if (!state->values.empty()) {
            T value = std::move(state->values.front());
            state->values.pop_front();
            co_return value;
        }
        if (state->error)
            std::rethrow_exception(state->error);
        co_return std::nullopt;
    }

    // Reads to the end; returns the values concatenated (for string streams).
    QCoro::Task<T> collect()
    {
        T all {};
        while (auto value = co_await next())
            all += *value;
        co_return all;
    }

    // Producer side.
    void yield(T value)
    {
        if (d->finished)
            return;
        d->values.push_back(std::move(value));
        Q_EMIT d->signal.updated();
    }
    void finish(std::exception_ptr error = nullptr)
    {
        if (d->finished)
            return;
        d->finished = true;
        d->error = std::move(error);
        Q_EMIT d->signal.updated();
    }
    bool isFinished() const { return d->finished; }
    // Values buffered and not yet read.
    size_t pending() const { return d->values.size(); }
    // Emits updated() on every yield and on the end, for callers that react to
    // values without a coroutine.
    QObject *notifier() const { return &d->signal; }

private:
    struct State
    {
        std::deque<T> values;
        bool finished = false;
        std::exception_ptr error;
        AsyncStreamSignal signal;
    };
    std::shared_ptr<State> d;
};

using RewriteStream = AsyncStream<QString>;

} // namespace tovella

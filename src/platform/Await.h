#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>

namespace tovella {

// co_await nextSignal(obj, &Obj::signal) suspends until the signal's next
// emission. The coroutine resumes from the event loop, never inside the
// emission (so the emitter may be destroyed once it resumes), and exactly once
// however often the signal fires before then.
template<typename T, typename Signal>
class SignalAwaiter
{
public:
    SignalAwaiter(T *object, Signal signal)
        : m_object(object)
        , m_signal(signal)
    { }
    bool await_ready() const noexcept { return m_object.isNull(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto state = std::make_shared<State>();
        state->connection = QObject::connect(
            m_object.data(), m_signal, m_object.data(),
            [state, handle](auto &&...) {
                if (state->fired)
                    return;
                state->fired = true;
                QObject::disconnect(state->connection);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }
    void await_resume() const noexcept { }

private:
    struct State
    {
        bool fired = false;
        QMetaObject::Connection connection;
    };
    QPointer<T> m_object;
    Signal m_signal;
};

template<typename T, typename Signal>
SignalAwaiter<T, Signal> nextSignal(T *object, Signal signal)
{
    return SignalAwaiter<T, Signal>(object, signal);
}

} // namespace tovella

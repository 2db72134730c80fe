/*
 * Keeps one process-wide list of monitors, which it does not own, and calls them in the order they
 * were added, before and after each posted batch.
 */
#include "X11PostedKeystrokes.h"

namespace tovella {

X11PostedKeystrokes::Observer::~Observer() = default;

X11PostedKeystrokes &X11PostedKeystrokes::shared()
{
    static X11PostedKeystrokes instance;
    return instance;
}

void X11PostedKeystrokes::add(Observer *observer)
{
    if (!m_observers.contains(observer))
        m_observers.append(observer);
}

void X11PostedKeystrokes::remove(Observer *observer)
{
    m_observers.removeOne(observer);
}

void X11PostedKeystrokes::aboutToPost()
{
    // Loops over a copy, so a list changed during a callback does not disturb the iteration.
    for (Observer *observer : QList<Observer *>(m_observers))
        observer->settleBeforePosting();
}

void X11PostedKeystrokes::posted(const QList<Event> &events)
{
    for (Observer *observer : QList<Observer *>(m_observers))
        observer->settleAfterPosting(events);
}

} // namespace tovella

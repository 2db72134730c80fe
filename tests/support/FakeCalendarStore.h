/*
 * Serves calendars and reminder lists that the test fills in, and keeps what is saved for it to
 * inspect. Events are stored by id, so they can be fetched and overwritten; reminders are only
 * appended. Requesting access records the entity but leaves the authorization as the test set it.
 */
#pragma once

#include "platform/CalendarStore.h"

#include <QList>
#include <QMap>

namespace tovella::test {

// Calendars and events in memory; saves are recorded, or refused with
// saveError. Access is whatever the test grants.
class FakeCalendarStore final : public CalendarStore
{
public:
    Authorization authorizationStatus(Entity) const override { return authorization; }
    void requestFullAccess(Entity entity) override { accessRequests.append(entity); }
    QList<Calendar> calendars(Entity entity) const override
    {
        return entity == Entity::event ? eventCalendars : reminderLists;
    }
    std::optional<Calendar> defaultCalendar(Entity entity) const override
    {
        const QList<Calendar> &all = calendars(entity);
        // The first calendar in the list counts as the default; an empty list has none.
        return all.isEmpty() ? std::nullopt : std::optional(all.first());
    }
    void saveReminder(const Reminder &reminder) override
    {
        // The error is not cleared by throwing, so saves keep failing until the test resets it.
        if (saveError)
            throw CalendarStoreError(*saveError);
        reminders.append(reminder);
    }
    QString saveEvent(const Event &event) override
    {
        if (saveError)
            throw CalendarStoreError(*saveError);
        Event saved = event;
        // A new event gets "event-1", then "event-2"; one that already has an id keeps it and
        // replaces the stored event.
        if (saved.id.isEmpty())
            saved.id = QStringLiteral("event-%1").arg(++m_nextId);
        events.insert(saved.id, saved);
        return saved.id;
    }
    std::optional<Event> event(const QString &id) const override
    {
        return events.contains(id) ? std::optional(events.value(id)) : std::nullopt;
    }

    Authorization authorization = Authorization::fullAccess;
    QList<Entity> accessRequests;
    QList<Calendar> eventCalendars;
    QList<Calendar> reminderLists;
    QList<Reminder> reminders;
    QMap<QString, Event> events;
    std::optional<QString> saveError;

private:
    int m_nextId = 0;
};

} // namespace tovella::test

#pragma once

#include "platform/DescribedError.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace tovella {

// A calendar store's own failure (a save it refused); its text is shown unchanged.
class CalendarStoreError : public DescribedError
{
public:
    explicit CalendarStoreError(QString text)
        : m_text(std::move(text))
    { }
    QString description() const override { return m_text; }

private:
    QString m_text;
};

// The user's calendars and reminder lists. The desktop has no such store, so
// the default reports access as not granted and the callers take their
// fallbacks (an .ics file, a message).
class CalendarStore
{
public:
    enum class Entity { event, reminder };
    enum class Authorization { notDetermined, restricted, denied, writeOnly, fullAccess };

    struct Calendar
    {
        QString id;
        QString title;
        bool operator==(const Calendar &) const = default;
    };

    struct Reminder
    {
        QString title;
        std::optional<QString> notes;
        // Wall-clock date and time to the minute, with no zone.
        std::optional<QDate> dueDate;
        std::optional<QTime> dueTime;
        QString calendarId;
    };

    struct Event
    {
        // Set by the store when it saves a new event; may stay empty.
        QString id;
        std::optional<QString> title;
        QDateTime start;
        QDateTime end;
        std::optional<QString> location;
        std::optional<QString> notes;
        QString calendarId;
    };

    virtual ~CalendarStore();

    virtual Authorization authorizationStatus(Entity entity) const = 0;
    // Asks the user for full access; returns at once, the answer is not waited for.
    virtual void requestFullAccess(Entity entity) = 0;
    // The calendars (or reminder lists), in the store's order.
    virtual QList<Calendar> calendars(Entity entity) const = 0;
    virtual std::optional<Calendar> defaultCalendar(Entity entity) const = 0;
    // Save and commit at once; throw CalendarStoreError when refused.
    virtual void saveReminder(const Reminder &reminder) = 0;
    // Saves a new event (empty id) or the changes to an existing one, for
    // this occurrence only; gives the event's identifier (empty when the
    // store gives none).
    virtual QString saveEvent(const Event &event) = 0;
    virtual std::optional<Event> event(const QString &id) const = 0;

    static CalendarStore *shared();
    static void setShared(CalendarStore *store);
};

} // namespace tovella

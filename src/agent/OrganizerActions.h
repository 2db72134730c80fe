#pragma once

#include "agent/AgentBridge.h"

#include <QDateTime>

#include <optional>

namespace tovella {

class AppleScriptBridge;
class CalendarStore;

// A note in the notes application; without scripting, the note's text goes
// onto the clipboard.
class CreateNoteAction final : public AgentActionExecutable
{
public:
    CreateNoteAction(AppleScriptBridge &bridge, QString title, QString body, std::optional<QString> folder);

    QCoro::Task<QString> execute() override;
    QString script() const;

    static const QString fallbackResult;

    const QString title;
    const QString body;
    const std::optional<QString> folder;

private:
    AppleScriptBridge &m_bridge;
};

// A reminder in the calendar store's reminder lists.
class CreateReminderAction final : public AgentActionExecutable
{
public:
    CreateReminderAction(AppleScriptBridge &bridge, QString title, std::optional<QString> notes,
        std::optional<QDateTime> dueDate, std::optional<QString> list);

    QCoro::Task<QString> execute() override;
    QString createWithEventKit() const;

    static const QString fallbackResult;

    const QString title;
    const std::optional<QString> notes;
    const std::optional<QDateTime> dueDate;
    const std::optional<QString> list;

private:
    AppleScriptBridge &m_bridge;
};

// A new calendar event: in the calendar store, else as an .ics file opened
// by the desktop's calendar application.
class CreateCalendarEventAction final : public AgentActionExecutable
{
public:
    CreateCalendarEventAction(AppleScriptBridge &bridge, QString title, QDateTime startDate,
        QDateTime endDate, std::optional<QString> location, std::optional<QString> notes,
        std::optional<QString> calendarName);

    QCoro::Task<QString> execute() override;
    QString createWithEventKit() const;
    QString openICSFile() const;
    // The event as an iCalendar file, in local wall-clock time.
    QString icsText() const;

    static const QString icsFileName;
    static const QString icsContentType;

    const QString title;
    const QDateTime startDate;
    const QDateTime endDate;
    const std::optional<QString> location;
    const std::optional<QString> notes;
    const std::optional<QString> calendarName;

private:
    AppleScriptBridge &m_bridge;
};

// Changes an event the calendar store holds; there is no fallback.
class EditCalendarEventAction final : public AgentActionExecutable
{
public:
    EditCalendarEventAction(AppleScriptBridge &bridge, QString eventId, std::optional<QString> title,
        std::optional<QDateTime> startDate, std::optional<QDateTime> endDate, std::optional<QString> location,
        std::optional<QString> notes);

    QCoro::Task<QString> execute() override;

    const QString eventId;
    const std::optional<QString> title;
    const std::optional<QDateTime> startDate;
    const std::optional<QDateTime> endDate;
    const std::optional<QString> location;
    const std::optional<QString> notes;

private:
    AppleScriptBridge &m_bridge;
};

// The calendar store, when the user has given full access to events;
// otherwise throws the reason.
CalendarStore *fullAccessEventStore(CalendarStore *store);

// A text value escaped for an iCalendar property.
QString escapeForICalendar(const QString &text);

} // namespace tovella

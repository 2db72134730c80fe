#include "CalendarStore.h"

namespace tovella {

CalendarStore::~CalendarStore() = default;

namespace {

// The desktop offers no calendar store: access is never granted (and never
// pending, so no caller waits for a prompt that cannot come).
class NoCalendarStore final : public CalendarStore
{
public:
    Authorization authorizationStatus(Entity) const override { return Authorization::denied; }
    void requestFullAccess(Entity) override { }
    QList<Calendar> calendars(Entity) const override { return {}; }
    std::optional<Calendar> defaultCalendar(Entity) const override { return std::nullopt; }
    void saveReminder(const Reminder &) override { throw CalendarStoreError(unavailable()); }
    QString saveEvent(const Event &) override { throw CalendarStoreError(unavailable()); }
    std::optional<Event> event(const QString &) const override { return std::nullopt; }

private:
    static QString unavailable() { return QStringLiteral("No calendar store is available on this desktop."); }
};

CalendarStore *g_store = nullptr;

} // namespace

CalendarStore *CalendarStore::shared()
{
    static NoCalendarStore fallback;
    return g_store ? g_store : &fallback;
}

void CalendarStore::setShared(CalendarStore *store)
{
    g_store = store;
}

} // namespace tovella

/*
 * Hands out the process-wide address book, which is a fallback that answers with a reason until
 * another store is set.
 */
#include "ContactsStore.h"

namespace tovella {

ContactsStore::~ContactsStore() = default;

namespace {

class NoContactsStore final : public ContactsStore
{
public:
    Result contactsMatchingName(const QString &) override
    {
        return QStringLiteral("no address book is reachable on this desktop.");
    }
};

ContactsStore *g_store = nullptr;

} // namespace

ContactsStore *ContactsStore::shared()
{
    static NoContactsStore fallback;
    return g_store ? g_store : &fallback;
}

void ContactsStore::setShared(ContactsStore *store)
{
    // Not owned here; nullptr brings the fallback back.
    g_store = store;
}

} // namespace tovella

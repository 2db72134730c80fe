#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace tovella {

// One person of the user's address book.
struct Contact
{
    QString givenName;
    QString familyName;
    QStringList emailAddresses;
    // As the address book writes them.
    QStringList phoneNumbers;
    bool operator==(const Contact &) const = default;
};

// The user's address book. The desktop has none that Tovella can reach, so
// the default answers every search with the reason.
class ContactsStore
{
public:
    // The matches in the store's order, or why the store could not be read.
    using Result = std::variant<QList<Contact>, QString>;

    virtual ~ContactsStore();

    // The contacts whose name matches the query.
    virtual Result contactsMatchingName(const QString &query) = 0;

    static ContactsStore *shared();
    static void setShared(ContactsStore *store);
};

} // namespace tovella

#pragma once

#include "platform/ContactsStore.h"

#include <QStringList>

namespace tovella::test {

// Answers every search with the same result and records the queries.
class FakeContactsStore final : public ContactsStore
{
public:
    Result contactsMatchingName(const QString &query) override
    {
        queries.append(query);
        return result;
    }

    Result result = QList<Contact>();
    QStringList queries;
};

} // namespace tovella::test

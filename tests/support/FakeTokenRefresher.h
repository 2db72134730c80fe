#pragma once

#include "model/APIError.h"
#include "model/APIService.h"

#include <qcoro/qcorotask.h>

namespace tovella::test {

// Hands out "fresh-1", "fresh-2", ... and stores each in the client, or, while
// failing, refuses as a refresh for a signed-out user does.
class FakeTokenRefresher : public TokenRefresher
{
public:
    explicit FakeTokenRefresher(APIService *api)
        : m_api(api)
    { }

    QCoro::Task<QString> refreshIdToken() override
    {
        ++calls;
        if (failing)
            throw APIError::notAuthenticated();
        const QString token = QStringLiteral("fresh-%1").arg(calls);
        m_api->setIdToken(token);
        co_return token;
    }

    int calls = 0;
    bool failing = false;

private:
    APIService *m_api;
};

} // namespace tovella::test

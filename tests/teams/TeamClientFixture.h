#pragma once

// The team client on a loopback backend, as its request tests use it: the API
// client signed in as "tok-1" with a refresher that counts, and a way to name
// each failure by its type.

#include "FakeTokenRefresher.h"
#include "TestBackendServer.h"
#include "model/APIService.h"
#include "model/Errors.h"
#include "teams/TeamService.h"

#include <exception>

namespace tovella::test {

struct TeamClientFixture
{
    TestBackendServer server;
    APIService api {server.url("/api")};
    TeamService service {server.url("/team"), &api};
    FakeTokenRefresher refresher {&api};

    TeamClientFixture()
    {
        api.setTokenRefresher(&refresher);
        api.setIdToken(QStringLiteral("tok-1"));
    }
};

// The failure's type and text: "APIError: ...", "JsonDecodeError", "TransportError", or "" for success.
inline QString outcome(const std::exception_ptr &error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const APIError &e) {
        return QStringLiteral("APIError: ") + e.description();
    } catch (const JsonDecodeError &) {
        return QStringLiteral("JsonDecodeError");
    } catch (const TransportError &) {
        return QStringLiteral("TransportError");
    } catch (...) {
        return QStringLiteral("other");
    }
}

} // namespace tovella::test

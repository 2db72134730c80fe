#pragma once

#include "platform/net/HttpRules.h"

#include <QString>

#include <exception>
#include <string>

namespace tovella {

// Base of every error the application shows to a person: description() is the
// text the user sees, exactly as worded. (The speech engine keeps its own base.)
class DescribedError : public std::exception
{
public:
    virtual QString description() const = 0;
    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

// The text to show for any exception that reached a user-facing caller.
QString describeError(const std::exception &error);
QString describeError(const std::exception_ptr &error);

// A failure of the network transport: no connection, a time-out, a dropped
// connection, a refused TLS handshake, an answer cut short. Carried to callers
// unchanged.
class TransportError : public DescribedError
{
public:
    using Kind = net::TransportKind;

    TransportError(Kind kind, QString description)
        : m_kind(kind)
        , m_description(std::move(description))
    { }
    explicit TransportError(const net::TransportFailure &failure)
        : TransportError(failure.kind, failure.description)
    { }
    Kind kind() const { return m_kind; }
    QString description() const override { return m_description; }

    static TransportError badServerResponse();

private:
    Kind m_kind;
    QString m_description;
};

} // namespace tovella

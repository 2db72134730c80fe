#pragma once

#include <QString>

#include <exception>
#include <string>

namespace tovella {

// Base of every error the application shows to a person: description() is the
// text the user sees, exactly as worded.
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
// connection, a refused TLS handshake. Carried to callers unchanged.
class TransportError : public DescribedError
{
public:
    enum class Kind {
        Timeout,
        ConnectionRefused,
        HostNotFound,
        ConnectionLost,
        Cancelled,
        Tls,
        BadServerResponse, // an answer that is not HTTP
        Other,
    };
    TransportError(Kind kind, QString description)
        : m_kind(kind)
        , m_description(std::move(description))
    {
    }
    Kind kind() const { return m_kind; }
    QString description() const override { return m_description; }

    static TransportError badServerResponse();

private:
    Kind m_kind;
    QString m_description;
};

// An answer whose JSON does not match the record expected of it.
class JsonDecodeError : public DescribedError
{
public:
    explicit JsonDecodeError(QString detail)
        : m_detail(std::move(detail))
    {
    }
    QString detail() const { return m_detail; }
    QString description() const override;

private:
    QString m_detail;
};

} // namespace tovella

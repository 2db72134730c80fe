#pragma once

#include "model/Errors.h"

#include <QByteArray>

#include <optional>

namespace tovella {

// The error of every backend call; description() is what the user is shown.
class APIError : public DescribedError
{
public:
    enum class Kind {
        networkError,
        serverError,
        rateLimited,
        validationError,
        notAuthenticated,
        decodingError
    };

    // Wraps another error (a transport failure, usually) whose description follows "Network error: ".
    static APIError networkError(const DescribedError &underlying);
    static APIError networkError(QString underlyingDescription);
    static APIError serverError(QString text) { return APIError(Kind::serverError, std::move(text)); }
    static APIError rateLimited(QString text) { return APIError(Kind::rateLimited, std::move(text)); }
    static APIError validationError(QString text) { return APIError(Kind::validationError, std::move(text)); }
    static APIError notAuthenticated() { return APIError(Kind::notAuthenticated, {}); }
    static APIError decodingError() { return APIError(Kind::decodingError, {}); }
    // The serverError of a failed answer: the body's "error" text when the body
    // is a JSON object whose values are all strings (any number, boolean, null
    // or nested value voids it), else fallbackText, else "Server error: <status>".
    static APIError failedAnswer(
        int status, const QByteArray &body, const std::optional<QString> &fallbackText = std::nullopt);

    Kind kind() const { return m_kind; }
    // The carried text (serverError, rateLimited, validationError) or the wrapped
    // error's description (networkError).
    QString message() const { return m_message; }
    QString errorDescription() const;
    QString description() const override { return errorDescription(); }

    bool operator==(const APIError &other) const = default;

private:
    APIError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
    { }
    Kind m_kind;
    QString m_message;
};

} // namespace tovella

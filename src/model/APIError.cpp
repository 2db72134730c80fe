/*
 * Builds the errors of backend calls and turns each kind into the text a user reads. Only the
 * description of a wrapped error is kept, and the "Network error: " prefix is added when the text
 * is asked for, so message() stays without it.
 */
#include "APIError.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tovella {

APIError APIError::networkError(const DescribedError &underlying)
{
    return APIError(Kind::networkError, underlying.description());
}

APIError APIError::networkError(QString underlyingDescription)
{
    return APIError(Kind::networkError, std::move(underlyingDescription));
}

APIError APIError::failedAnswer(
    int status, const QByteArray &body, const std::optional<QString> &fallbackText)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        const QJsonObject object = doc.object();
        const bool allStrings
            = std::all_of(object.begin(), object.end(), [](const QJsonValue &v) { return v.isString(); });
        // A 500 with {"error":"Busy"} gives "Busy"; add "code":7 and allStrings is false, so
        // without a fallback the text is "Server error: 500".
        if (allStrings && object.contains(QStringLiteral("error")))
            return serverError(object.value(QStringLiteral("error")).toString());
    }
    return serverError(fallbackText.value_or(QStringLiteral("Server error: %1").arg(status)));
}

QString APIError::errorDescription() const
{
    switch (m_kind) {
    case Kind::networkError:
        return QStringLiteral("Network error: ") + m_message;
    case Kind::serverError:
    case Kind::rateLimited:
    case Kind::validationError:
        return m_message;
    case Kind::notAuthenticated:
        return QStringLiteral("Please sign in to continue");
    case Kind::decodingError:
        return QStringLiteral("Failed to process response");
    }
    // Reached only by a value outside the enumeration.
    return m_message;
}

} // namespace tovella

#include "APIError.h"

namespace tovella {

APIError APIError::networkError(const DescribedError &underlying)
{
    return APIError(Kind::networkError, underlying.description());
}

APIError APIError::networkError(QString underlyingDescription)
{
    return APIError(Kind::networkError, std::move(underlyingDescription));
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
    return m_message;
}

} // namespace tovella

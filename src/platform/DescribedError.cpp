/*
 * Turns exceptions into text for the user, taking the description of a DescribedError and falling
 * back to what() for other standard exceptions.
 */
#include "DescribedError.h"

namespace tovella {

const char *DescribedError::what() const noexcept
{
    // Kept in a member because the returned pointer must outlive this call; the next what()
    // replaces it.
    m_what = description().toStdString();
    return m_what.c_str();
}

QString describeError(const std::exception &error)
{
    if (const auto *described = dynamic_cast<const DescribedError *>(&error))
        return described->description();
    return QString::fromLocal8Bit(error.what());
}

QString describeError(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined, so it gives an empty text.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

TransportError TransportError::badServerResponse()
{
    return TransportError(net::transportFailure(Kind::BadServerResponse));
}

} // namespace tovella

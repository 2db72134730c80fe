#include "Errors.h"

#include <QCoreApplication>

namespace tovella {

const char *DescribedError::what() const noexcept
{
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
    return TransportError(Kind::BadServerResponse,
                          QStringLiteral("The server's answer could not be understood."));
}

QString JsonDecodeError::description() const
{
    return QStringLiteral("The server's answer could not be read (%1).").arg(m_detail);
}

} // namespace tovella

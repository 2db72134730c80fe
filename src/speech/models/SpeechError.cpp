/*
 * Turns errors into text for logs and callers. The free functions find the richest text an
 * exception offers, and what() routes the engine's own errors through the same virtual
 * localizedDescription().
 */
#include "SpeechError.h"

#include "platform/ml/ModelError.h"

#include <cstring>

namespace voxtide {

const char *Error::what() const noexcept
{
    // The returned pointer refers to m_what, so it is valid while this object lives and until
    // what() is called again.
    m_what = localizedDescription().toStdString();
    return m_what.c_str();
}

QString localizedDescription(const std::exception &error)
{
    if (const auto *own = dynamic_cast<const Error *>(&error))
        return own->localizedDescription();
    if (const auto *model = dynamic_cast<const tovella::ml::ModelError *>(&error))
        return model->localizedDescription();
    // Types without a description of their own have just what(), which is read as UTF-8.
    return QString::fromUtf8(error.what());
}

QString localizedDescription(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined, so it is answered with empty text first.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return localizedDescription(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

PlatformError::PlatformError(QString domain, qint64 code, QString description, QString filePath)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
    , m_filePath(std::move(filePath))
{ }

PlatformError PlatformError::fromErrno(int errnoValue, const QString &what, const QString &filePath)
{
    // The errno value is kept as the code, so callers can still tell failures apart without
    // parsing the text.
    return PlatformError(QStringLiteral("POSIX"), errnoValue,
        what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errnoValue)), filePath);
}

QString PlatformError::localizedDescription() const
{
    if (!m_description.isEmpty())
        return m_description;
    return QStringLiteral("The operation could not be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

QString PlatformError::textForm() const
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(m_domain)
        .arg(m_code)
        .arg(localizedDescription());
}

} // namespace voxtide

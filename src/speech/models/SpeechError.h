#pragma once

#include <QString>

#include <exception>
#include <string>

namespace voxtide {

// Base of the engine's own errors. localizedDescription() is the text a caller
// shows; what() returns the same text in UTF-8, so any std::exception handler
// of the application gets it too.
class Error : public std::exception
{
public:
    virtual QString localizedDescription() const = 0;
    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

// The description of any error that reached the engine's caller.
QString localizedDescription(const std::exception &error);
QString localizedDescription(const std::exception_ptr &error);

// A failure reported by the system underneath the engine: the file system, the
// network, the HTTP layer, memory. It has a domain and a code and, usually, a
// description and the file it concerns.
class PlatformError : public Error
{
public:
    // Domains used by the engine.
    static inline const QString fileDomain = QStringLiteral("File");
    static inline const QString networkDomain = QStringLiteral("Network");
    static inline const QString httpDomain = QStringLiteral("HTTP");
    static inline const QString audioDomain = QStringLiteral("Audio");

    // Codes of the file domain.
    enum FileCode : int {
        fileNoSuchFile = 4,
        fileReadCorruptFile = 259,
        fileReadUnknown = 256,
        fileWriteUnknown = 512,
    };

    PlatformError(QString domain, qint64 code, QString description = {}, QString filePath = {});

    // A file-system failure from an errno value, described as "<what>: <reason>".
    static PlatformError fromErrno(int errnoValue, const QString &what, const QString &filePath);

    QString domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    // The description given when the error was made, empty when there is none.
    QString description() const { return m_description; }
    QString filePath() const { return m_filePath; }
    bool hasUserInfo() const { return !m_description.isEmpty() || !m_filePath.isEmpty(); }

    // The description, or "The operation could not be completed. (<domain> error <code>.)".
    QString localizedDescription() const override;
    // Error Domain=<domain> Code=<code> "<description>" (the form used in log lines).
    QString textForm() const;

private:
    QString m_domain;
    qint64 m_code;
    QString m_description;
    QString m_filePath;
};

} // namespace voxtide

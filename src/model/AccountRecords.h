#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The answers of the backend's e-mail verification calls.
namespace tovella {

// The answer of POST /send-verification-code.
struct VerificationResponse
{
    std::optional<bool> sent;
    std::optional<bool> alreadyVerified;
    std::optional<QString> email;
    std::optional<QString> error;
    std::optional<qint64> waitSeconds;

    static VerificationResponse fromJson(const QJsonObject &object);
    bool operator==(const VerificationResponse &) const = default;
};

// The answer of POST /verify-code.
struct VerifyCodeResponse
{
    std::optional<bool> verified;
    std::optional<QString> error;
    std::optional<bool> expired;
    std::optional<bool> tooManyAttempts;
    std::optional<bool> invalid;
    std::optional<qint64> remainingAttempts;

    static VerifyCodeResponse fromJson(const QJsonObject &object);
    bool operator==(const VerifyCodeResponse &) const = default;
};

// The answer of GET /verification-status.
struct VerificationStatusResponse
{
    bool emailVerified = false;

    static VerificationStatusResponse fromJson(const QJsonObject &object);
};

} // namespace tovella

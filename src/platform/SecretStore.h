#pragma once

#include "platform/DescribedError.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <string>

namespace tovella {

// A failure of the secret store. unavailable is set when the store cannot be
// used on this desktop right now: there is none, it is locked, or it does not
// answer; a refusal of one entry, or any other fault, leaves it unset.
class SecretStoreError : public DescribedError
{
public:
    explicit SecretStoreError(QString description, bool unavailable = false)
        : m_description(std::move(description))
        , m_unavailable(unavailable)
    { }
    QString description() const override { return m_description; }
    bool isUnavailable() const { return m_unavailable; }

private:
    QString m_description;
    bool m_unavailable;
};

// Where secrets (the signed-in user's refresh token) are kept: never a plain
// file. Keys are plain names; values are opaque bytes.
class SecretStore
{
public:
    virtual ~SecretStore();

    // The stored value, or none when the key holds nothing. Throws SecretStoreError.
    virtual QCoro::Task<std::optional<QByteArray>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QByteArray value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// The desktop's Secret Service (the keyring), through QtKeychain. It never
// falls back to a plain file: without a keyring every call fails, as
// unavailable, and so does a keyring that is locked or does not answer.
class KeychainSecretStore final : public SecretStore
{
public:
    // How long the keyring may take to answer a ping (starting it on demand
    // included) before it counts as not there.
    static constexpr int kAnswerTimeoutMs = 5'000;

    // service: the name the entries are filed under in the keyring.
    explicit KeychainSecretStore(
        QString service = QStringLiteral("tovella"), int answerTimeoutMs = kAnswerTimeoutMs);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray value) override;
    QCoro::Task<> remove(QString key) override;

    static KeychainSecretStore *shared();

private:
    QString m_service;
    int m_answerTimeoutMs;
};

} // namespace tovella

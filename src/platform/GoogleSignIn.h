#pragma once

#include "platform/DescribedError.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <string>

namespace tovella {

namespace GoogleSignInErrorCode {
enum : int {
    unknown = -1,
    canceled = -5, // the person closed, refused or abandoned the sign-in
};
}

// A failure of the Google account sign-in.
class GoogleSignInError : public DescribedError
{
public:
    GoogleSignInError(int code, QString description)
        : m_code(code)
        , m_description(std::move(description))
    { }
    int code() const { return m_code; }
    QString description() const override { return m_description; }

private:
    int m_code;
    QString m_description;
};

// The tokens of a Google account sign-in, handed on to the sign-in service.
struct GoogleSignInResult
{
    std::optional<QString> idToken;
    QString accessToken;
};

// The Google account sign-in: it lets the person pick and approve an account
// and answers with that account's tokens.
class GoogleSignIn
{
public:
    virtual ~GoogleSignIn();

    // The OAuth client the sign-in runs as.
    virtual void configure(const QString &clientId) = 0;
    // False when there is nowhere to show the sign-in page.
    virtual bool canPresent() const = 0;
    // Runs one sign-in; throws GoogleSignInError (code canceled when the person
    // gave up). A sign-in started while another runs cancels the older one.
    virtual QCoro::Task<GoogleSignInResult> signIn() = 0;
    // Ends the running sign-in as cancelled; nothing when none runs.
    virtual void cancel() = 0;
    virtual void signOut() = 0;
};

} // namespace tovella

/*
 * Holds small stateless rules for joining a team. Tokens and addresses are trimmed before they are
 * measured or compared, and a caught failure becomes text to show.
 */
#include "TeamJoining.h"

#include "model/APIError.h"
#include "model/UnicodeText.h"

namespace tovella::TeamJoining {

QString normalizedToken(QStringView text)
{
    return unicode::trimmedHorizontalWhitespace(text);
}

bool worthLookingUp(QStringView normalizedToken)
{
    return unicode::graphemeCount(normalizedToken, lookupMinimumLength) >= lookupMinimumLength;
}

QString comparableEmail(QStringView email)
{
    // Composing makes "e" plus a combining accent equal the single accented letter.
    return unicode::trimmedHorizontalWhitespace(email.toString().toLower())
        .normalized(QString::NormalizationForm_C);
}

bool emailMismatch(const std::optional<InviteInfo> &invite, const AuthUserPtr &user)
{
    if (!invite || !user || user->email.isEmpty())
        return false;
    return comparableEmail(user->email) != comparableEmail(invite->invitedEmail);
}

QString failureText(const std::exception_ptr &error, const QString &fallback)
{
    // Rethrowing recovers the error's type. The pointer must hold an exception, since rethrowing a
    // null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const APIError &apiError) {
        return apiError.description();
    } catch (...) { }
    return fallback;
}

} // namespace tovella::TeamJoining

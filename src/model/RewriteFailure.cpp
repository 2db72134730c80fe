/*
 * Rethrows the held exception to learn its type, then lets the first matching handler turn it into
 * text, or into nothing for a cancelled transport.
 */
#include "RewriteFailure.h"

#include "model/APIError.h"
#include "platform/DescribedError.h"

namespace tovella {

std::optional<QString> rewriteFailureMessage(const std::exception_ptr &failure)
{
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const APIError &error) {
        return error.description();
    } catch (const TransportError &error) {
        if (error.kind() == TransportError::Kind::Cancelled)
            return std::nullopt;
        return QStringLiteral("An unexpected error occurred: ") + error.description();
    } catch (...) {
        return QStringLiteral("An unexpected error occurred: ") + describeError(std::current_exception());
    }
}

} // namespace tovella

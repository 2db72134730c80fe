#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace tovella {

// What the user reads when a rewrite request failed, the same wherever the
// request was made: a backend error's own description, any other failure
// after "An unexpected error occurred: ". A cancelled request has nothing to
// say (none).
std::optional<QString> rewriteFailureMessage(const std::exception_ptr &failure);

} // namespace tovella

#pragma once

#include <QString>

#include <exception>

namespace tovella {

// The user-facing description of any failure on the voice road: the
// application's described errors, the speech engine's errors, the capture's.
QString errorText(const std::exception_ptr &error);

} // namespace tovella

#include "Errors.h"

namespace tovella {

QString JsonDecodeError::description() const
{
    return QStringLiteral("The server's answer could not be read (%1).").arg(m_detail);
}

} // namespace tovella

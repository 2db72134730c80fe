/*
 * Keeps a UTF-8 copy of the description for what() to point into.
 */
#include "ModelError.h"

namespace tovella::ml {

ModelError::ModelError(Code code, QString description)
    : m_code(code)
    , m_description(std::move(description))
    , m_utf8(m_description.toStdString())
{ }

} // namespace tovella::ml

#pragma once

#include "platform/DescribedError.h"

#include <QString>

namespace tovella {

// An answer whose JSON does not match the record expected of it.
class JsonDecodeError : public DescribedError
{
public:
    explicit JsonDecodeError(QString detail)
        : m_detail(std::move(detail))
    { }
    QString detail() const { return m_detail; }
    QString description() const override;

private:
    QString m_detail;
};

} // namespace tovella

/*
 * Typed reads of an attribute answer: each succeeds only when the variant holds exactly that type,
 * with no conversion, so a wrong type and an absent answer look alike to the caller.
 */
#include "Accessibility.h"

namespace tovella {

AXElement::~AXElement() = default;
Accessibility::~Accessibility() = default;

std::optional<QString> AXValue::string() const
{
    if (const auto *s = std::get_if<QString>(&value))
        return *s;
    return std::nullopt;
}

std::optional<bool> AXValue::boolean() const
{
    if (const auto *b = std::get_if<bool>(&value))
        return *b;
    return std::nullopt;
}

AXElementRef AXValue::element() const
{
    // Null means a wrong type as well as a held reference that is itself null.
    if (const auto *e = std::get_if<AXElementRef>(&value))
        return *e;
    return nullptr;
}

std::optional<QList<AXElementRef>> AXValue::elements() const
{
    if (const auto *l = std::get_if<QList<AXElementRef>>(&value))
        return *l;
    return std::nullopt;
}

std::optional<AXTextRange> AXValue::range() const
{
    if (const auto *r = std::get_if<AXTextRange>(&value))
        return *r;
    return std::nullopt;
}

} // namespace tovella

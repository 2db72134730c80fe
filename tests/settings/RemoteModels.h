#pragma once

// Catalogue entries as the presets' tests offer them.

#include "model/Models.h"

#include <optional>

namespace tovella::test {

inline RemoteModel model(
    const char *id, const char *name, std::optional<QString> tier, bool deprecated = false)
{
    RemoteModel m;
    m.id = QString::fromUtf8(id);
    m.displayName = QString::fromUtf8(name);
    m.tier = std::move(tier);
    m.isDeprecated = deprecated;
    return m;
}

} // namespace tovella::test

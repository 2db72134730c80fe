#pragma once

#include "agent/AgentBridge.h"

#include <QDateTime>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace tovella {

class AppleScriptBridge;

// Checks a tool call's arguments (with "type" holding the tool name) and
// builds the action it asks for; throws ActionRouterError, having done
// nothing. Nothing runs here.
std::unique_ptr<AgentActionExecutable> routeAction(const QJsonObject &parameters, AppleScriptBridge &bridge);

// An internet date-time ("2025-03-15T14:00:00Z", "...+01:00"); with
// fractionalSeconds, a decimal fraction of the second before the zone.
std::optional<QDateTime> parseInternetDateTime(const QString &text, bool fractionalSeconds);

} // namespace tovella

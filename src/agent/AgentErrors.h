/*
 * Defines the two errors of the agent's actions: one for an action that failed while running, one
 * for a tool call that never became an action. Both are plain values made through named factories,
 * since the constructors are private, and each factory fills just the fields its kind uses.
 * Callers branch on kind(), and description() builds the text from the same fields.
 */
#pragma once

#include "platform/DescribedError.h"

#include <QString>

namespace tovella {

// A failure of an application-automation script, or of an action that takes
// its place.
class AppleScriptError : public DescribedError
{
public:
    enum class Kind { executionFailed, automationDenied };

    static AppleScriptError executionFailed(QString message, int code)
    {
        return AppleScriptError(Kind::executionFailed, std::move(message), code);
    }
    static AppleScriptError automationDenied(QString app)
    {
        return AppleScriptError(Kind::automationDenied, std::move(app), 0);
    }

    Kind kind() const { return m_kind; }
    // executionFailed: the message; automationDenied: the application.
    const QString &message() const { return m_text; }
    // Reads the same string as message(), so check kind() before deciding what it means.
    const QString &app() const { return m_text; }
    int code() const { return m_code; }

    QString description() const override
    {
        // executionFailed("No window", 5) reads "Action error (5): No window". The message is
        // filled in last, so a "%1" inside it stays as it is.
        if (m_kind == Kind::executionFailed)
            // No script language runs here: the text names the action, not one.
            return QStringLiteral("Action error (%1): %2").arg(m_code).arg(m_text);
        return QStringLiteral("Tovella doesn't have permission to control %1.").arg(m_text);
    }

    // Two errors are equal only if kind, text and code all agree.
    bool operator==(const AppleScriptError &) const = default;

private:
    AppleScriptError(Kind kind, QString text, int code)
        : m_kind(kind)
        , m_text(std::move(text))
        , m_code(code)
    { }
    Kind m_kind;
    QString m_text;
    int m_code;
};

// Why a tool call could not be turned into an action; nothing ran.
class ActionRouterError : public DescribedError
{
public:
    enum class Kind { missingField, unsupportedAction, missingType, invalidDate };

    static ActionRouterError missingField(QString action, QString field)
    {
        return ActionRouterError(Kind::missingField, std::move(action), std::move(field));
    }
    static ActionRouterError unsupportedAction(QString type)
    {
        return ActionRouterError(Kind::unsupportedAction, std::move(type), {});
    }
    static ActionRouterError missingType() { return ActionRouterError(Kind::missingType, {}, {}); }
    static ActionRouterError invalidDate() { return ActionRouterError(Kind::invalidDate, {}, {}); }

    Kind kind() const { return m_kind; }

    QString description() const override
    {
        // There is no default, so a compiler can warn about a kind that has no case. Such a kind
        // would otherwise end up with the date text below the switch.
        switch (m_kind) {
        case Kind::missingField:
            // Both strings go in with one call, so a "%2" in the action's name is not replaced by
            // the field.
            return QStringLiteral("Action '%1' is missing required field: %2").arg(m_first, m_second);
        case Kind::unsupportedAction:
            return QStringLiteral("Unsupported action type: '%1'").arg(m_first);
        case Kind::missingType:
            return QStringLiteral("Action dictionary is missing 'type' key");
        case Kind::invalidDate:
            break;
        }
        return QStringLiteral("Could not parse date string (expected ISO 8601 format)");
    }

    bool operator==(const ActionRouterError &) const = default;

private:
    ActionRouterError(Kind kind, QString first, QString second)
        : m_kind(kind)
        , m_first(std::move(first))
        , m_second(std::move(second))
    { }
    Kind m_kind;
    // The action's name for missingField, the rejected type for unsupportedAction, otherwise
    // empty.
    QString m_first;
    // Set for missingField only.
    QString m_second;
};

} // namespace tovella

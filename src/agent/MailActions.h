#pragma once

#include "agent/AgentBridge.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace tovella {

class AppleScriptBridge;

// Sends an e-mail through the mail application's scripting; without it, opens
// a filled-in mail link for the user to send.
class SendEmailAction final : public AgentActionExecutable
{
public:
    SendEmailAction(AppleScriptBridge &bridge, std::optional<QString> from, QStringList to, QString subject,
        QString body, QStringList cc, QStringList bcc);

    QCoro::Task<QString> execute() override;
    QString script() const;

    static const QString fallbackResult;

    const std::optional<QString> from;
    const QStringList to;
    const QString subject;
    const QString body;
    const QStringList cc;
    const QStringList bcc;

private:
    AppleScriptBridge &m_bridge;
};

// Opens a new e-mail draft; the result names the draft so a later send can
// remove it.
class DraftEmailAction final : public AgentActionExecutable
{
public:
    DraftEmailAction(AppleScriptBridge &bridge, std::optional<QString> from, QStringList to, QString subject,
        QString body);

    QCoro::Task<QString> execute() override;
    QString script() const;
    QString openMailtoDraft() const;

    const std::optional<QString> from;
    const QStringList to;
    const QString subject;
    const QString body;

private:
    AppleScriptBridge &m_bridge;
};

// Sends a chat message; without scripting, the message goes onto the
// clipboard for the user to paste.
class SendMessageAction final : public AgentActionExecutable
{
public:
    SendMessageAction(AppleScriptBridge &bridge, QString to, QString body, QString service);

    QCoro::Task<QString> execute() override;
    QString script() const;

    const QString to;
    const QString body;
    const QString service;

private:
    AppleScriptBridge &m_bridge;
};

// A mail link with the recipients as its path and the values as query items,
// every value percent-encoded; none when no link can be made of them.
std::optional<QUrl> mailtoUrl(const QStringList &to, const QList<QPair<QString, QString>> &items);

} // namespace tovella

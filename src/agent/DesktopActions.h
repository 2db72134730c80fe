#pragma once

#include "agent/AgentBridge.h"

#include <QStringList>

#include <atomic>
#include <memory>

namespace tovella {

class AppleScriptBridge;
struct FileSearchResult;

// Opens a web link in the user's browser.
class OpenURLAction final : public AgentActionExecutable
{
public:
    OpenURLAction(AppleScriptBridge &bridge, QString url);
    QCoro::Task<QString> execute() override;

    const QString url;

private:
    AppleScriptBridge &m_bridge;
};

// Reads the page open in the browser (read-only; never throws).
class GetSafariContextAction final : public AgentActionExecutable
{
public:
    explicit GetSafariContextAction(AppleScriptBridge &bridge);
    QCoro::Task<QString> execute() override;
    static QString script();

    static const QString fallbackResult;

private:
    AppleScriptBridge &m_bridge;
};

// Shows a file or folder selected in the file manager.
class RevealInFinderAction final : public AgentActionExecutable
{
public:
    RevealInFinderAction(AppleScriptBridge &bridge, QString path);
    QCoro::Task<QString> execute() override;

    const QString path;

private:
    AppleScriptBridge &m_bridge;
};

// Looks people up in the address book (read-only; never throws).
class SearchContactsAction final : public AgentActionExecutable
{
public:
    static constexpr int contactsListed = 5;

    SearchContactsAction(AppleScriptBridge &bridge, QString query);
    QCoro::Task<QString> execute() override;

    const QString query;

private:
    AppleScriptBridge &m_bridge;
};

// Finds files or folders in the home folder by name (read-only; never
// throws). The search runs on a worker; once the action is cancelled or gone,
// the search is told to stop and its result is dropped.
class SearchFilesAction final : public AgentActionExecutable
{
public:
    static constexpr int pathsListed = 10;

    SearchFilesAction(AppleScriptBridge &bridge, QString query, bool folderOnly);
    ~SearchFilesAction() override;
    QCoro::Task<QString> execute() override;
    void cancel() override;

    // The result text for what a search found.
    static QString describe(
        const FileSearchResult &found, const QString &query, bool folderOnly, const QString &home);

    const QString query;
    const bool folderOnly;

private:
    AppleScriptBridge &m_bridge;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
};

} // namespace tovella

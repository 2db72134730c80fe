/*
 * Carries out the agent's link, browser page, file manager, contact and file search requests
 * through the services in the bridge's Desktop, and answers each with a text. Opening a link and
 * revealing a path throw when they fail, while the other three put the failure into their text.
 * Only the file search suspends its task, so it alone has to cope with its action being destroyed
 * halfway. The actions hold the bridge by reference, so it must outlive them.
 */
#include "DesktopActions.h"

#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "platform/ContactsStore.h"
#include "platform/DesktopOpener.h"
#include "platform/FileSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace tovella {

OpenURLAction::OpenURLAction(AppleScriptBridge &bridge, QString url)
    : url(std::move(url))
    , m_bridge(bridge)
{ }

QCoro::Task<QString> OpenURLAction::execute()
{
    // Only web links: any other scheme could start a program or open a local
    // file on the agent's word.
    const QUrl link(url, QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != u"http" && scheme != u"https") || link.host().isEmpty())
        throw AppleScriptError::executionFailed(QStringLiteral("Invalid URL: ") + url, -1);
    if (const auto error = m_bridge.desktop().opener->openUrl(link))
        throw AppleScriptError::executionFailed(*error, -1);
    co_return QStringLiteral("Opened ") + url;
}

const QString GetSafariContextAction::fallbackResult = QStringLiteral(
    "Could not read the browser page — Tovella cannot read the pages of a web browser on Linux.");

GetSafariContextAction::GetSafariContextAction(AppleScriptBridge &bridge)
    : m_bridge(bridge)
{ }

QString GetSafariContextAction::script()
{
    return QStringLiteral("tell application \"Safari\"\n"
                          "    set currentURL to URL of front document\n"
                          "    set currentTitle to name of front document\n"
                          "    return \"Title: \" & currentTitle & \"\\nURL: \" & currentURL\n"
                          "end tell");
}

QCoro::Task<QString> GetSafariContextAction::execute()
{
    // A missing runner, a failed script and a refused permission all end in the same fallback
    // text, so the caller gets an answer and no exception.
    try {
        co_return m_bridge.runAppleScript(script());
    } catch (...) { }
    co_return fallbackResult;
}

RevealInFinderAction::RevealInFinderAction(AppleScriptBridge &bridge, QString path)
    : path(std::move(path))
    , m_bridge(bridge)
{ }

QCoro::Task<QString> RevealInFinderAction::execute()
{
    const AppleScriptBridge::Desktop &desktop = m_bridge.desktop();
    // Only the "~" is cut off, so the slash after it joins the two parts: with the home folder
    // "/home/u", "~/a/b" becomes "/home/u/a/b". A form such as "~other/a" is left as it is and
    // fails the absolute path check below. The messages keep the path as it was given.
    QString absolute = path;
    // The file search names paths in the home folder with "~".
    if (absolute == u"~")
        absolute = desktop.homePath;
    else if (absolute.startsWith(QStringLiteral("~/")))
        absolute = desktop.homePath + absolute.mid(1);
    if (!QDir::isAbsolutePath(absolute))
        throw AppleScriptError::executionFailed(QStringLiteral("Not an absolute path: ") + path, -1);
    if (!QFileInfo::exists(absolute))
        throw AppleScriptError::executionFailed(QStringLiteral("No such file or folder: ") + path, -1);
    if (const auto error = desktop.opener->revealFile(QDir::cleanPath(absolute)))
        throw AppleScriptError::executionFailed(*error, -1);
    co_return QStringLiteral("Revealed ") + path + QStringLiteral(" in the file manager");
}

SearchContactsAction::SearchContactsAction(AppleScriptBridge &bridge, QString query)
    : query(std::move(query))
    , m_bridge(bridge)
{ }

QCoro::Task<QString> SearchContactsAction::execute()
{
    const ContactsStore::Result result = m_bridge.desktop().contacts->contactsMatchingName(query);
    if (const auto *error = std::get_if<QString>(&result))
        co_return QStringLiteral("Could not access contacts: ") + *error;
    const QList<Contact> &contacts = std::get<QList<Contact>>(result);
    if (contacts.isEmpty())
        co_return QStringLiteral("No contacts found matching \"") + query + u'"';
    QStringList lines;
    // The count passed to first() must not exceed the list's size, hence the minimum. Seven
    // matches give five lines and the note "(showing 5 of 7 matches)"; five or fewer give no note.
    for (const Contact &contact : contacts.first(std::min<qsizetype>(contacts.size(), contactsListed))) {
        QStringList nameParts;
        // Empty parts are left out before joining, so a contact with only a family name gets no
        // leading space.
        for (const QString &part : {contact.givenName, contact.familyName}) {
            if (!part.isEmpty())
                nameParts.append(part);
        }
        QString line = nameParts.isEmpty() ? QStringLiteral("(no name)") : nameParts.join(u' ');
        if (!contact.emailAddresses.isEmpty())
            line += QStringLiteral(" — emails: ") + contact.emailAddresses.join(QStringLiteral(", "));
        if (!contact.phoneNumbers.isEmpty())
            line += QStringLiteral(" — phones: ") + contact.phoneNumbers.join(QStringLiteral(", "));
        lines.append(line);
    }
    QString text = lines.join(u'\n');
    if (contacts.size() > contactsListed)
        text += QStringLiteral("\n(showing %1 of %2 matches)").arg(contactsListed).arg(contacts.size());
    co_return text;
}

SearchFilesAction::SearchFilesAction(AppleScriptBridge &bridge, QString query, bool folderOnly)
    : query(std::move(query))
    , folderOnly(folderOnly)
    , m_bridge(bridge)
{ }

// Does not wait for a running search. The worker holds its own share of the flag and can still
// read it after the action is gone.
SearchFilesAction::~SearchFilesAction()
{
    cancel();
}

void SearchFilesAction::cancel()
{
    // The flag is not set back anywhere, so an action that was cancelled once gives an empty text
    // on a later execute() as well.
    m_cancelled->store(true);
}

QString SearchFilesAction::describe(
    const FileSearchResult &found, const QString &query, bool folderOnly, const QString &home)
{
    if (!found.error.isEmpty())
        return QStringLiteral("Search failed: ") + found.error;
    // A walk cut short by its bounds says so, whatever it found before.
    const QString stoppedEarly = found.cutShort
        ? QStringLiteral("\n(search stopped early — not every folder was searched)")
        : QString();
    if (found.total == 0 || found.firstMatches.isEmpty())
        return QStringLiteral("No %1 found matching \"").arg(folderOnly ? u"folders" : u"files") + query
            + u'"' + stoppedEarly;
    QStringList paths;
    for (const QString &match :
        found.firstMatches.first(std::min<qsizetype>(found.firstMatches.size(), pathsListed))) {
        // The slash keeps sibling folders apart: with the home folder "/home/u", "/home/u/a.txt"
        // becomes "~/a.txt", but "/home/u2/a.txt" stays whole. RevealInFinderAction turns the
        // short form back into a full path.
        if (!home.isEmpty() && (match == home || match.startsWith(home + u'/')))
            paths.append(u'~' + match.mid(home.size()));
        else
            paths.append(match);
    }
    QString text = paths.join(u'\n');
    // The total may be larger than the list of matches handed over: 42 matches show at most ten
    // paths, followed by "(42 total matches — showing first 10)".
    if (found.total > pathsListed)
        text += QStringLiteral("\n(%1 total matches — showing first %2)").arg(found.total).arg(pathsListed);
    return text + stoppedEarly;
}

namespace {

// Starts the search on a worker; everything it needs goes with it by value.
QFuture<FileSearchResult> searchOnWorker(
    FileSearch *files, QString query, bool foldersOnly, std::shared_ptr<std::atomic_bool> cancelled)
{
    // The file search itself is passed as a bare pointer, so it must stay alive until the worker
    // ends, even if the action does not.
    return QtConcurrent::run(
        [files, query = std::move(query), foldersOnly, cancelled = std::move(cancelled)] {
            return files->search(query, foldersOnly, *cancelled);
        });
}

} // namespace

QCoro::Task<QString> SearchFilesAction::execute()
{
    // What the rest of this task uses is copied here: the action may be gone
    // by the time the search ends.
    const QString home = m_bridge.desktop().homePath;
    const QString wanted = query;
    const bool foldersOnly = folderOnly;
    std::shared_ptr<std::atomic_bool> cancelled = m_cancelled;
    // The task is suspended here until the worker is done. No member may be used after this point,
    // which is why describe() is static and gets all it needs as arguments.
    const FileSearchResult found
        = co_await searchOnWorker(m_bridge.desktop().files, wanted, foldersOnly, cancelled);
    // Reads the flag through the local share. A search that finished before it noticed the
    // cancelling still has its result dropped here.
    if (cancelled->load())
        co_return QString();
    co_return describe(found, wanted, foldersOnly, home);
}

} // namespace tovella

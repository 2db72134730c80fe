/*
 * Finds out what the person is working on by asking Mail, Safari and Notes through AppleScript,
 * hands the agent's actions to the router, and collects the addresses of the mail accounts. The
 * services it works with come in through the Desktop passed to the constructor. currentAppContext
 * starts at the frontmost application and turns to appContext when that is this very process; both
 * may set m_previousFrontApp, which insertTargetName reads later. Failures while reading are not
 * reported: a context is then simply absent, and the account lookup moves on to its next source.
 */
#include "AppleScriptBridge.h"

#include "agent/ActionRouter.h"
#include "agent/ChildProcess.h"
#include "agent/ScriptQuoting.h"
#include "platform/CalendarStore.h"
#include "platform/Clock.h"
#include "platform/ContactsStore.h"
#include "platform/DesktopOpener.h"
#include "platform/FileSearch.h"
#include "platform/ScriptRunner.h"
#include "platform/desktop/AtspiAccessibility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariant>
#include <QXmlStreamReader>

namespace tovella {

namespace {

// Puts a line about the first visible compose window before the first selected message, so the
// result may hold either or both. With neither it returns an empty string, which contextFromScript
// takes as no context. The inner try leaves the recipients blank if they cannot be read, and keeps
// the rest. Message content is cut at 3000 characters.
const QString mailContextScript = QStringLiteral(
    "tell application \"Mail\"\n"
    "    -- Check if there's an open compose/reply window\n"
    "    set composeInfo to \"\"\n"
    "    set visibleOutgoing to (outgoing messages whose visible is true)\n"
    "    if (count of visibleOutgoing) > 0 then\n"
    "        set draft to item 1 of visibleOutgoing\n"
    "        set draftSubject to subject of draft\n"
    "        set draftTo to \"\"\n"
    "        try\n"
    "            set draftTo to address of every to recipient of draft as string\n"
    "        end try\n"
    "        set composeInfo to \"[COMPOSE WINDOW OPEN] Subject: \" & draftSubject & \" | To: \" & draftTo & "
    "linefeed\n"
    "    end if\n"
    "\n"
    "    -- Get selected message context\n"
    "    set selectedMsgs to selection\n"
    "    if (count of selectedMsgs) > 0 then\n"
    "        set msg to item 1 of selectedMsgs\n"
    "        set msgSender to sender of msg\n"
    "        set msgSubject to subject of msg\n"
    "        set msgDate to date received of msg as string\n"
    "        set msgTo to address of every to recipient of msg\n"
    "        set msgContent to content of msg\n"
    "        -- Truncate content to avoid huge payloads\n"
    "        if length of msgContent > 3000 then\n"
    "            set msgContent to text 1 thru 3000 of msgContent & \"... (truncated)\"\n"
    "        end if\n"
    "        return composeInfo & \"From: \" & msgSender & linefeed & \"To: \" & (msgTo as string) & "
    "linefeed & "
    "\"Date: \" & msgDate & linefeed & \"Subject: \" & msgSubject & linefeed & linefeed & msgContent\n"
    "    else\n"
    "        if composeInfo is not \"\" then\n"
    "            return composeInfo\n"
    "        end if\n"
    "        return \"\"\n"
    "    end if\n"
    "end tell");

// Without an open document the script raises an error; contextFromScript turns that into no
// context.
const QString safariContextScript
    = QStringLiteral("tell application \"Safari\"\n"
                     "    set currentURL to URL of front document\n"
                     "    set currentTitle to name of front document\n"
                     "    return \"Page: \" & currentTitle & linefeed & \"URL: \" & currentURL\n"
                     "end tell");

// Takes plaintext because the body of a note is HTML. Only the first selected note is read, up to
// 2000 characters.
const QString notesContextScript
    = QStringLiteral("tell application \"Notes\"\n"
                     "    set selectedNotes to selection\n"
                     "    if (count of selectedNotes) > 0 then\n"
                     "        set n to item 1 of selectedNotes\n"
                     "        set noteTitle to name of n\n"
                     "        set noteBody to plaintext of n\n"
                     "        if length of noteBody > 2000 then\n"
                     "            set noteBody to text 1 thru 2000 of noteBody & \"... (truncated)\"\n"
                     "        end if\n"
                     "        return \"Note: \" & noteTitle & linefeed & linefeed & noteBody\n"
                     "    else\n"
                     "        return \"\"\n"
                     "    end if\n"
                     "end tell");

// Writes one address per line, the form mailAccounts splits on. The linefeed after the last
// address leaves an empty piece there, which the split skips.
const QString mailAccountsScript = QStringLiteral("tell application \"Mail\"\n"
                                                  "    set output to \"\"\n"
                                                  "    repeat with acct in accounts\n"
                                                  "        set addrs to email addresses of acct\n"
                                                  "        repeat with addr in addrs\n"
                                                  "            set output to output & addr & linefeed\n"
                                                  "        end repeat\n"
                                                  "    end repeat\n"
                                                  "    return output\n"
                                                  "end tell");

// Both paths begin with a slash because they are appended directly to homePath.
// mailAccountsFromDefaults tries this one first, and mailAccountsFromPreferences reads no other.
const QString containerPreferences
    = QStringLiteral("/Library/Containers/com.apple.mail/Data/Library/Preferences/com.apple.mail.plist");
const QString userPreferences = QStringLiteral("/Library/Preferences/com.apple.mail.plist");

// "OK" is what the runner reports for a script that gave nothing back.
bool isNoText(const QString &text)
{
    return text.isEmpty() || text == u"OK";
}

// A property list in its XML form, as nested QVariant lists and maps.
QVariant readPlistValue(QXmlStreamReader &xml)
{
    // The reader must stand on a start element when this is called and stands on the matching end
    // element on return, which is what lets the loops below step from sibling to sibling. The name
    // is a view into the reader and goes stale once it moves on; each branch returns before the
    // name is looked at again.
    const QStringView name = xml.name();
    if (name == u"dict") {
        QVariantMap map;
        QString key;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"key")
                key = xml.readElementText();
            else
                map.insert(key, readPlistValue(xml));
        }
        return map;
    }
    if (name == u"array") {
        QVariantList list;
        while (xml.readNextStartElement())
            list.append(readPlistValue(xml));
        return list;
    }
    if (name == u"string")
        return xml.readElementText();
    // Numbers, booleans, dates and data come back as an invalid QVariant. The element still has to
    // be read to its end, or the caller's loop would lose its place.
    xml.skipCurrentElement();
    return {};
}

// Converting a QVariant of another type gives an empty list or map, so an unexpected shape yields
// no addresses and needs no checks of its own.
QStringList emailAddressesOf(const QVariant &accounts)
{
    QStringList addresses;
    for (const QVariant &account : accounts.toList()) {
        for (const QVariant &address : account.toMap().value(QStringLiteral("EmailAddresses")).toList()) {
            if (address.typeId() == QMetaType::QString)
                addresses.append(address.toString());
        }
    }
    return addresses;
}

// Prefers the session's runtime folder and falls back to the cache when the variable is unset,
// empty or does not name an existing folder. This only works out the path; it creates nothing.
QString defaultPrivateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("tovella"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("tovella/private"));
}

} // namespace

// These ids are compared with those of the frontmost and running applications by plain equality,
// so letter case counts.
const QString AppleScriptBridge::mailId = QStringLiteral("com.apple.mail");
const QString AppleScriptBridge::safariId = QStringLiteral("com.apple.Safari");
const QString AppleScriptBridge::notesId = QStringLiteral("com.apple.Notes");

// The scripts are set up from m_desktop and not from the parameter, which has been moved from by
// then. This needs m_desktop to be declared before m_scripts, since members are initialised in the
// order of their declaration.
AppleScriptBridge::AppleScriptBridge(Desktop desktop)
    : m_desktop(std::move(desktop))
    , m_scripts(m_desktop.scriptRunner, m_desktop.osascriptPath)
{ }

// The running and runningApplications members are not set here. currentAppContext and appContext
// test them before use and take an unset one as no application found.
AppleScriptBridge::Desktop AppleScriptBridge::systemDesktop()
{
    Desktop desktop;
    desktop.scriptRunner = ScriptRunner::shared();
    desktop.homePath = QDir::homePath();
    desktop.privateFolder = defaultPrivateFolder();
    desktop.opener = DesktopOpener::shared();
    desktop.calendar = CalendarStore::shared();
    desktop.contacts = ContactsStore::shared();
    desktop.files = FileSearch::shared();
    desktop.clock = Clock::system();
    desktop.accessibility = AtspiAccessibility::shared();
    desktop.ownProcessId = QCoreApplication::applicationPid();
    return desktop;
}

std::unique_ptr<AgentActionExecutable> AppleScriptBridge::execute(const QJsonObject &parameters)
{
    return routeAction(parameters, *this);
}

// The action is taken by reference and used until the task finishes, so the caller has to own it
// for that long.
QCoro::Task<QString> AppleScriptBridge::runAction(AgentActionExecutable &action)
{
    co_return co_await action.execute();
}

std::optional<AgentAppContext> AppleScriptBridge::currentAppContext()
{
    const auto frontmost = m_desktop.running ? m_desktop.running->frontmostApplication() : std::nullopt;
    if (!frontmost)
        return std::nullopt;
    const QString name = frontmost->name.isEmpty() ? QStringLiteral("Unknown") : frontmost->name;
    // Any window of this process is Tovella itself.
    if (frontmost->processId == m_desktop.ownProcessId)
        return appContext();
    // Recorded before any script runs, so the application is known as the target even if it gives
    // no text. Tovella itself has already returned above and so does not replace the last real
    // application.
    m_previousFrontApp = frontmost;
    std::optional<QString> text;
    if (frontmost->id == mailId)
        text = mailContext();
    else if (frontmost->id == safariId)
        text = safariContext();
    else if (frontmost->id == notesId)
        text = notesContext();
    // Any other application, and one of the three whose script gave nothing, is described by name
    // alone, for example "User is in Notes".
    if (text)
        return AgentAppContext {name, *text};
    return AgentAppContext {name, QStringLiteral("User is in ") + name};
}

// Used while Tovella itself is in front. The first application that is running and gives text
// wins, in the order of the table: Mail, then Safari, then Notes. If none does, m_previousFrontApp
// keeps its earlier value.
std::optional<AgentAppContext> AppleScriptBridge::appContext()
{
    const QList<FrontmostApplication> running
        = m_desktop.runningApplications ? m_desktop.runningApplications() : QList<FrontmostApplication>();
    const auto isRunning = [&running](const QString &id) {
        return std::any_of(running.begin(), running.end(), [&id](const auto &app) { return app.id == id; });
    };
    struct Reader
    {
        QString id;
        QString name;
        std::optional<QString> (AppleScriptBridge::*read)() const;
    };
    const Reader readers[] = {
        {mailId, QStringLiteral("Mail"), &AppleScriptBridge::mailContext},
        {safariId, QStringLiteral("Safari"), &AppleScriptBridge::safariContext},
        {notesId, QStringLiteral("Notes"), &AppleScriptBridge::notesContext},
    };
    for (const Reader &reader : readers) {
        // A tell block starts an application that is not running, so without this test merely
        // looking for context could open Mail, Safari or Notes.
        if (!isRunning(reader.id))
            continue;
        if (const auto text = (this->*reader.read)()) {
            // Read the list again: the application may have quit meanwhile.
            const QList<FrontmostApplication> now = m_desktop.runningApplications
                ? m_desktop.runningApplications()
                : QList<FrontmostApplication>();
            const auto found = std::find_if(
                now.begin(), now.end(), [&reader](const auto &app) { return app.id == reader.id; });
            // If the application is gone by now the target is cleared, so insertTargetName gives
            // no stale name. The text already read is still returned.
            m_previousFrontApp = found != now.end() ? std::optional(*found) : std::nullopt;
            return AgentAppContext {reader.name, *text};
        }
    }
    return std::nullopt;
}

// An exception, an empty answer and a bare "OK" all end as no value, so callers have a single case
// to handle.
std::optional<QString> AppleScriptBridge::contextFromScript(const QString &script) const
{
    try {
        const QString text = runAppleScript(script);
        if (!isNoText(text))
            return text;
    } catch (...) { }
    return std::nullopt;
}

std::optional<QString> AppleScriptBridge::mailContext() const
{
    return contextFromScript(mailContextScript);
}

std::optional<QString> AppleScriptBridge::safariContext() const
{
    return contextFromScript(safariContextScript);
}

std::optional<QString> AppleScriptBridge::notesContext() const
{
    return contextFromScript(notesContextScript);
}

// Asks four sources in turn: the script runner, the osascript program, the defaults program, and
// the preferences file read directly. Each is tried only when those before it gave no address, and
// the lists are not merged, so the result comes from one source alone.
QStringList AppleScriptBridge::mailAccounts()
{
    QStringList addresses;
    try {
        const QString output = runAppleScript(mailAccountsScript);
        if (!isNoText(output)) {
            for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
                addresses.append(line);
        }
    } catch (...) { }
    if (!addresses.isEmpty())
        return addresses;
    addresses = mailAccountsViaOsascript();
    if (!addresses.isEmpty())
        return addresses;
    addresses = mailAccountsFromDefaults();
    if (!addresses.isEmpty())
        return addresses;
    return mailAccountsFromPreferences();
}

QStringList AppleScriptBridge::mailAccountsViaOsascript() const
{
    const ChildOutcome child = runChildProcess(m_desktop.osascriptPath,
        {QStringLiteral("-e"),
            QStringLiteral("tell application \"Mail\" to get email addresses of every account")});
    if (!child.succeeded())
        return {};
    const QString output = decodeTrimmedOutput(child.standardOutput);
    if (isNoText(output))
        return {};
    // The osascript program prints a list as its items separated by a comma and a space, also
    // where each account has a list of its own, so one split yields the addresses of all accounts.
    return output.split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

QStringList AppleScriptBridge::mailAccountsFromDefaults() const
{
    // A file that is absent, cannot be read by the program or holds no address leads on to the
    // next path; the first that yields addresses ends the search.
    for (const QString &relative : {containerPreferences, userPreferences}) {
        const QString path = m_desktop.homePath + relative;
        if (!QFileInfo::exists(path))
            continue;
        const ChildOutcome child = runChildProcess(
            m_desktop.defaultsPath, {QStringLiteral("read"), path, QStringLiteral("MailAccounts")});
        if (!child.succeeded())
            continue;
        const auto output = decodeOutput(child.standardOutput);
        if (!output)
            continue;
        const QStringList addresses = parseDefaultsMailAccounts(*output);
        if (!addresses.isEmpty())
            return addresses;
    }
    return {};
}

// Scans the text that defaults prints, line by line, without parsing the whole property list. A
// line with "EmailAddresses" and an opening bracket starts a list; the lines after it are taken as
// entries until one holds the closing bracket. Lines outside such a list are ignored.
QStringList AppleScriptBridge::parseDefaultsMailAccounts(const QString &output)
{
    static const QRegularExpression quotedAddress(QStringLiteral(R"re("([^"]+@[^"]+)")re"));
    const auto trimBlanks = [](QString line) {
        qsizetype start = 0;
        qsizetype end = line.size();
        while (start < end && (line[start] == u' ' || line[start] == u'\t'))
            ++start;
        while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
            --end;
        return line.mid(start, end - start);
    };
    QStringList addresses;
    bool inList = false;
    for (const QString &raw : output.split(u'\n')) {
        const QString line = trimBlanks(raw);
        if (line.contains(QStringLiteral("EmailAddresses")) && line.contains(u'(')) {
            const QRegularExpressionMatch match = quotedAddress.match(line);
            if (match.hasMatch())
                addresses.append(match.captured(1));
            // A closing bracket on the same line means the list is already complete. Otherwise the
            // following lines would be read as its entries.
            inList = !line.contains(u')');
        } else if (inList) {
            QString stripped = line;
            stripped.remove(u'"');
            stripped.remove(u',');
            stripped.remove(u')');
            // Trimmed a second time because taking away quotes and commas can expose blanks that
            // were not at the edge before.
            stripped = trimBlanks(stripped);
            if (stripped.contains(u'@'))
                addresses.append(stripped);
            // Tests the line and not the stripped copy, which has lost its brackets. It comes
            // after the append, so an address on the closing line is still kept.
            if (line.contains(u')'))
                inList = false;
        }
    }
    return addresses;
}

QStringList AppleScriptBridge::mailAccountsFromPreferences() const
{
    // No desktop-wide preferences domain exists here; only the file is read.
    QFile file(m_desktop.homePath + containerPreferences);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // The first step reaches the plist root, the second its one top value, where readPlistValue
    // has to begin. A property list in the binary form is not XML, so it stops here with an empty
    // list.
    if (!xml.readNextStartElement() || xml.name() != u"plist" || !xml.readNextStartElement())
        return {};
    const QVariant top = readPlistValue(xml);
    // The error is checked after reading because a broken file ends the loops in readPlistValue
    // early and leaves a partial value, which is thrown away here. The top value must also be a
    // dictionary for the lookup below.
    if (xml.hasError() || top.typeId() != QMetaType::QVariantMap)
        return {};
    return emailAddressesOf(top.toMap().value(QStringLiteral("MailAccounts")));
}

void AppleScriptBridge::requestAutomationAccess(const QString &app)
{
    // An empty name stands for Mail. The name is escaped because it goes inside a quoted
    // AppleScript string, where a bare quote would end the string.
    const QString name = escapeForAppleScript(app.isEmpty() ? QStringLiteral("Mail") : app);
    m_scripts.runIgnoringOutcome(
        QStringLiteral("tell application \"") + name + QStringLiteral("\"\n    return name\nend tell"));
}

// The id goes in as plain digits, so it needs no escaping. The try block in the script covers a
// draft that no longer exists, and the outcome is dropped, so the caller is not told whether
// anything was deleted.
void AppleScriptBridge::deleteMailDraft(qint64 messageId)
{
    m_scripts.runIgnoringOutcome(QStringLiteral("tell application \"Mail\"\n"
                                                "    try\n"
                                                "        delete outgoing message id %1\n"
                                                "    end try\n"
                                                "end tell")
                                     .arg(messageId));
}

// Empty until an application has been recorded, and again after appContext found that the one it
// read from had quit.
QString AppleScriptBridge::insertTargetName() const
{
    return m_previousFrontApp ? m_previousFrontApp->name : QString();
}

} // namespace tovella

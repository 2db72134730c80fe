#pragma once

#include "agent/AgentBridge.h"
#include "agent/AppleScriptRunner.h"
#include "platform/Workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovella {

class Accessibility;
class CalendarStore;
class Clock;
class ContactsStore;
class DesktopOpener;
class FileSearch;
class KeySynthesizer;
class Pasteboard;
class RunningApplications;
class ScriptRunner;
class TextOutput;

// The agent's way to the desktop: turns tool calls into actions, runs them,
// runs their scripts, and reads what the user is looking at and which
// addresses mail can go out from.
class AppleScriptBridge final : public AgentBridge
{
public:
    // What the bridge and its actions work on. The application passes the
    // desktop's implementations; tests pass fakes, stand-in tools and folders.
    struct Desktop
    {
        ScriptRunner *scriptRunner = nullptr;
        QString osascriptPath = QStringLiteral("/usr/bin/osascript");
        QString defaultsPath = QStringLiteral("/usr/bin/defaults");
        QString homePath;
        // A folder only the user can enter, for the event file; made when needed.
        QString privateFolder;
        DesktopOpener *opener = nullptr;
        Pasteboard *pasteboard = nullptr;
        CalendarStore *calendar = nullptr;
        ContactsStore *contacts = nullptr;
        FileSearch *files = nullptr;
        Clock *clock = nullptr;
        RunningApplications *running = nullptr;
        Accessibility *accessibility = nullptr;
        KeySynthesizer *keys = nullptr;
        // The one way text goes into other applications, shared with the
        // shell: its clipboard holds, source-window rule and failure report.
        TextOutput *output = nullptr;
        // Every running application, in the desktop's order; none when the
        // desktop cannot list them.
        std::function<QList<FrontmostApplication>()> runningApplications;
        // Windows of this process are Tovella's own.
        qint64 ownProcessId = 0;
    };

    // Identifiers of the applications whose context a script can read.
    static const QString mailId;
    static const QString safariId;
    static const QString notesId;

    explicit AppleScriptBridge(Desktop desktop);

    // This desktop's implementations, but for the pasteboard, the keys, the
    // running applications and the text output, which the caller shares with
    // the shell.
    static Desktop systemDesktop();

    std::unique_ptr<AgentActionExecutable> execute(const QJsonObject &parameters) override;
    QCoro::Task<QString> runAction(AgentActionExecutable &action) override;
    std::optional<AgentAppContext> currentAppContext() override;
    QStringList mailAccounts() override;
    void requestAutomationAccess(const QString &app) override;
    void deleteMailDraft(qint64 messageId) override;
    QString insertTargetName() const override;

    QString runAppleScript(const QString &source) const { return m_scripts.runAppleScript(source); }
    const AppleScriptRunner &scripts() const { return m_scripts; }
    const Desktop &desktop() const { return m_desktop; }

    // Context when Tovella itself is in front: what a running mail, browser
    // or notes application shows.
    std::optional<AgentAppContext> appContext();
    std::optional<QString> mailContext() const;
    std::optional<QString> safariContext() const;
    std::optional<QString> notesContext() const;

    QStringList mailAccountsViaOsascript() const;
    QStringList mailAccountsFromDefaults() const;
    QStringList mailAccountsFromPreferences() const;
    // The sender addresses in the defaults tool's listing of the accounts.
    static QStringList parseDefaultsMailAccounts(const QString &output);

    // The window whose context was read last: where an inserted text goes.
    const std::optional<FrontmostApplication> &previousFrontApp() const { return m_previousFrontApp; }
    void setPreviousFrontApp(std::optional<FrontmostApplication> application)
    {
        m_previousFrontApp = std::move(application);
    }

private:
    std::optional<QString> contextFromScript(const QString &script) const;

    Desktop m_desktop;
    AppleScriptRunner m_scripts;
    std::optional<FrontmostApplication> m_previousFrontApp;
};

} // namespace tovella

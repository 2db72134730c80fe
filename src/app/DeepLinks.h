#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovella {

class HostedWindow;
class LanguageManager;
class SingleInstance;

// A link as Tovella reads it. Names and values of the query are decoded;
// scheme and host are kept exactly as written, so they compare
// case-sensitively.
struct ParsedLink
{
    struct QueryItem
    {
        QString name;
        // None for an item without an equals sign.
        std::optional<QString> value;
    };

    QString scheme;
    // Empty when the link has no authority.
    QString host;
    // None when the link has no query.
    std::optional<QList<QueryItem>> queryItems;
};

namespace DeepLinks {

inline constexpr char scheme[] = "tovella";
inline constexpr char joinHost[] = "join";
inline constexpr char tokenItem[] = "token";

// Reads text as a URI; none when it is not one (characters a URI cannot hold,
// broken percent-encoding, a missing or malformed scheme, text that does not
// decode as UTF-8).
std::optional<ParsedLink> parse(const QString &text);

// The invitation token of a "tovella://join?token=..." link: the first
// "token" item's decoded value, possibly empty; none for any other link.
std::optional<QString> inviteToken(const ParsedLink &link);

// What a later launch hands to the running Tovella: the first argument that is
// a link of Tovella's scheme, else a request to reopen the popover.
QByteArray launchMessage(const QStringList &arguments);
// The link a launch message carries, or none.
std::optional<QString> linkFromMessage(const QByteArray &message);
// The link among a launch's arguments, or none.
std::optional<QString> linkArgument(const QStringList &arguments);

} // namespace DeepLinks

// Receives Tovella's own links and opens the "Team Invite" window for an
// invitation. Everything else is dropped without a word. Link text comes from
// other processes and is never logged.
class DeepLinkHandler : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize teamInviteSize {360, 320};

    // Builds the window's content for a token; onDismiss closes the window.
    using ViewFactory = std::function<QWidget *(const QString &token, std::function<void()> onDismiss)>;

    explicit DeepLinkHandler(
        LanguageManager *languageManager, ViewFactory viewFactory = {}, QObject *parent = nullptr);
    ~DeepLinkHandler() override;

    // A link's text as it arrived from outside.
    void handleURLEvent(const QString &text);
    void handleDeepLink(const ParsedLink &link);
    void handleTeamInviteLink(const ParsedLink &link);
    void showTeamInviteWindow(const QString &token);

    // A later launch's message; false when it carries no link.
    bool handleLaunchMessage(const QByteArray &message);

    // The last team-invite window opened, visible or not.
    HostedWindow *teamInviteWindow() const;

Q_SIGNALS:
    void teamInviteWindowShown(HostedWindow *window);

private:
    LanguageManager *m_languageManager;
    ViewFactory m_viewFactory;
    QPointer<HostedWindow> m_teamInviteWindow;
};

} // namespace tovella

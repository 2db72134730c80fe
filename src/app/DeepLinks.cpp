/*
 * Carries an invitation link from a launch argument or a URL event to the "Team Invite" window. A
 * later launch packs its link with launchMessage; the running instance unpacks it in
 * handleLaunchMessage and goes on as for a URL event: parse, check of scheme and host, token,
 * window. Any step may drop the link, and parse gives a whole result or none. The window is opened
 * on a later turn of the event loop, and one window at most is kept.
 */
#include "DeepLinks.h"

#include "app/HostedWindow.h"
#include "model/UnicodeText.h"
#include "platform/SingleInstance.h"
#include "teams/TeamInviteView.h"

#include <QRegularExpression>
#include <QTimer>

namespace tovella {

namespace DeepLinks {

namespace {

// launchMessage writes this prefix and linkFromMessage looks for it, so both must agree; the
// trailing space separates it from the link.
constexpr char openUrlPrefix[] = "open-url ";
constexpr char reopenMessage[] = "reopen";

bool isUriCharacter(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    // Unreserved and reserved characters, and '%' of an escape.
    return QStringView(u"-._~:/?#[]@!$&'()*+,;=%").contains(QChar(c));
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Percent-decodes a component; none when the bytes are not UTF-8.
std::optional<QString> decode(QStringView component)
{
    // toLatin1 loses nothing, since parse has already refused characters outside ASCII. "%C3%A9"
    // becomes two bytes and then one letter, while "%C3" alone is refused. A '+' stays a plus
    // sign.
    return unicode::decodeUtf8(QByteArray::fromPercentEncoding(component.toLatin1()));
}

} // namespace

std::optional<ParsedLink> parse(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isUriCharacter(c))
            return std::nullopt;
        // The length test comes first and keeps the two reads inside the text: in "a%4" the '%' is
        // at 1, and 1 + 2 reaches the size of 3.
        if (c == u'%'
            && (i + 2 >= text.size() || !isHexDigit(text.at(i + 1).unicode())
                || !isHexDigit(text.at(i + 2).unicode())))
            return std::nullopt;
    }

    // scheme ":" [ "//" authority ] path [ "?" query ] [ "#" fragment ]
    static const QRegularExpression shape(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?://([^/?#]*))?[^?#]*(?:\\?([^#]*))?(?:#(.*))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    ParsedLink link;
    link.scheme = match.captured(1);

    if (match.capturedStart(2) >= 0) {
        QStringView host = match.capturedView(2);
        // Drops user information before the host: "user@join:80" becomes "join:80" here and "join"
        // once the port is cut off.
        if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0)
            host = host.mid(at + 1);
        // A bracketed address has colons of its own, so a port is looked for only after the
        // bracket: "[::1]:80" gives "[::1]", brackets included.
        if (host.startsWith(u'[')) {
            const qsizetype close = host.indexOf(u']');
            if (close < 0)
                return std::nullopt;
            const QStringView rest = host.mid(close + 1);
            if (!rest.isEmpty() && !rest.startsWith(u':'))
                return std::nullopt;
            host = host.left(close + 1);
        } else if (const qsizetype colon = host.lastIndexOf(u':'); colon >= 0) {
            // The port is checked for digits and then dropped. An empty one, as in "join:",
            // passes.
            for (QChar digit : host.mid(colon + 1)) {
                if (!digit.isDigit())
                    return std::nullopt;
            }
            host = host.left(colon);
        }
        // Decoded only after the cuts above, so an escaped '@' or ':' is part of the host and not
        // a separator.
        const std::optional<QString> decodedHost = decode(host);
        if (!decodedHost)
            return std::nullopt;
        link.host = *decodedHost;
    }

    if (match.capturedStart(3) >= 0) {
        QList<ParsedLink::QueryItem> items;
        const QStringView query = match.capturedView(3);
        if (!query.isEmpty()) {
            // Split before decoding, so "token=a%26b" stays one item with the value "a&b". Empty
            // pieces are kept: "a=1&&b=2" gives three items, the middle one without name or value.
            for (QStringView item : query.split(u'&')) {
                ParsedLink::QueryItem parsed;
                const qsizetype equals = item.indexOf(u'=');
                // Only the first equals sign separates: "token=a=b" has the value "a=b".
                const std::optional<QString> name = decode(equals < 0 ? item : item.left(equals));
                if (!name)
                    return std::nullopt;
                parsed.name = *name;
                if (equals >= 0) {
                    parsed.value = decode(item.mid(equals + 1));
                    if (!parsed.value)
                        return std::nullopt;
                }
                items.append(parsed);
            }
        }
        link.queryItems = items;
    }
    return link;
}

std::optional<QString> inviteToken(const ParsedLink &link)
{
    if (link.scheme != QLatin1String(scheme) || link.host != QLatin1String(joinHost))
        return std::nullopt;
    if (!link.queryItems)
        return std::nullopt;
    for (const ParsedLink::QueryItem &item : *link.queryItems) {
        // The first item of that name decides, even without a value: "?token&token=x" gives no
        // token.
        if (item.name == QLatin1String(tokenItem))
            return item.value;
    }
    return std::nullopt;
}

std::optional<QString> linkArgument(const QStringList &arguments)
{
    // The program's own name comes first.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QString::fromLatin1(scheme) + u':', Qt::CaseInsensitive))
            return arguments.at(i);
    }
    return std::nullopt;
}

QByteArray launchMessage(const QStringList &arguments)
{
    if (const std::optional<QString> link = linkArgument(arguments)) {
        // The instance socket carries messages of limited length: a link that
        // would arrive cut (another token, another link) is not handed over.
        const QByteArray message = QByteArray(openUrlPrefix) + link->toUtf8();
        if (message.size() <= SingleInstance::maxMessageBytes)
            return message;
    }
    return QByteArray(reopenMessage);
}

std::optional<QString> linkFromMessage(const QByteArray &message)
{
    if (!message.startsWith(openUrlPrefix))
        return std::nullopt;
    // sizeof counts the terminating zero, hence the minus one: 10 - 1 skips the 9 characters of
    // the prefix.
    return unicode::decodeUtf8(QByteArrayView(message).sliced(qsizetype(sizeof(openUrlPrefix) - 1)));
}

} // namespace DeepLinks

DeepLinkHandler::DeepLinkHandler(LanguageManager *languageManager, ViewFactory viewFactory, QObject *parent)
    : QObject(parent)
    , m_languageManager(languageManager)
    , m_viewFactory(std::move(viewFactory))
{
    // After this m_viewFactory can be called without a check, whether or not the caller gave one.
    if (!m_viewFactory) {
        m_viewFactory = [this](const QString &token, std::function<void()> onDismiss) -> QWidget * {
            return new TeamInviteView(token, std::move(onDismiss), m_languageManager);
        };
    }
}

DeepLinkHandler::~DeepLinkHandler()
{
    // The window has no parent to delete it. If it is already gone, the QPointer is null and the
    // delete does nothing.
    delete m_teamInviteWindow;
}

HostedWindow *DeepLinkHandler::teamInviteWindow() const
{
    return m_teamInviteWindow.data();
}

// True says only that the message carried a link; the link may still be dropped further on.
bool DeepLinkHandler::handleLaunchMessage(const QByteArray &message)
{
    const std::optional<QString> link = DeepLinks::linkFromMessage(message);
    if (!link)
        return false;
    handleURLEvent(*link);
    return true;
}

void DeepLinkHandler::handleURLEvent(const QString &text)
{
    if (const std::optional<ParsedLink> link = DeepLinks::parse(text))
        handleDeepLink(*link);
}

void DeepLinkHandler::handleDeepLink(const ParsedLink &link)
{
    if (link.scheme != QLatin1String(DeepLinks::scheme) || link.host != QLatin1String(DeepLinks::joinHost))
        return;
    handleTeamInviteLink(link);
}

void DeepLinkHandler::handleTeamInviteLink(const ParsedLink &link)
{
    const std::optional<QString> token = DeepLinks::inviteToken(link);
    if (!token)
        return;
    // After the current event has been handled.
    QTimer::singleShot(0, this, [this, token = *token] { showTeamInviteWindow(token); });
}

void DeepLinkHandler::showTeamInviteWindow(const QString &token)
{
    if (m_teamInviteWindow && m_teamInviteWindow->isVisible()) {
        // The open window keeps its own invitation.
        m_teamInviteWindow->bringForward();
        return;
    }
    // The view is built before the window that holds it, so its dismiss callback shares a pointer
    // that is filled in afterwards. As a QPointer it turns null when the window is deleted, and a
    // late dismissal then does nothing.
    auto windowRef = std::make_shared<QPointer<HostedWindow>>();
    QWidget *view = m_viewFactory(token, [windowRef] {
        if (*windowRef)
            (*windowRef)->close();
    });
    auto *window = new HostedWindow(QStringLiteral("Team Invite"), teamInviteSize, view);
    *windowRef = window;
    window->present();
    // The earlier window is closed; only the last one is kept.
    if (m_teamInviteWindow)
        m_teamInviteWindow->deleteLater();
    m_teamInviteWindow = window;
    Q_EMIT teamInviteWindowShown(window);
}

} // namespace tovella

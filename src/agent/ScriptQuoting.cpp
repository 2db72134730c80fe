/*
 * Turns outside text into script literals or note HTML by plain string replacement; the two script
 * functions share one escaping step and differ in how they treat line breaks and tabs.
 */
#include "ScriptQuoting.h"

#include <QStringList>

namespace tovella {

namespace {

QString escapeLiteral(QString text)
{
    // Backslashes go first; otherwise the one added before a quotation mark would itself be
    // doubled.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    return text;
}

} // namespace

QString escapeForAppleScript(const QString &text)
{
    QString escaped = escapeLiteral(text);
    escaped.replace(u'\n', u' ');
    escaped.replace(u'\r', u' ');
    escaped.replace(u'\t', u' ');
    return escaped;
}

QString appleScriptTextExpression(const QString &text)
{
    QString normalized = text;
    // Pairs go first, or one CR LF would count as two breaks.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    QStringList quoted;
    for (const QString &line : normalized.split(u'\n'))
        quoted.append(u'"' + escapeLiteral(line) + u'"');
    return quoted.join(QStringLiteral(" & return & "));
}

QString escapeForNotesHTML(const QString &text, bool convertLineFeeds)
{
    QString html = text.toHtmlEscaped();
    if (convertLineFeeds)
        html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

} // namespace tovella

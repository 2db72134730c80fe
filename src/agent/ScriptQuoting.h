#pragma once

#include <QString>

namespace tovella {

// Quoting for the texts the agent splices into automation scripts and into
// the HTML of a note. Every value from outside goes through one of these.

// A one-line value inside a double-quoted script string: backslashes and
// quotation marks are escaped; line feeds, carriage returns and tabs become
// blanks, so the value cannot end the literal or start a new statement.
QString escapeForAppleScript(const QString &text);

// A text of several lines as a script expression: each line a quoted literal
// (backslashes and quotation marks escaped, tabs kept), joined by
// " & return & ". CR LF and lone CR count as line feeds; an empty text is
// one empty literal.
QString appleScriptTextExpression(const QString &text);

// HTML for a note's body: &, <, > and quotation marks become entities; with
// convertLineFeeds each line feed then becomes "<br>".
QString escapeForNotesHTML(const QString &text, bool convertLineFeeds);

} // namespace tovella

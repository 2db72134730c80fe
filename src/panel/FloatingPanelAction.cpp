/*
 * Describes the actions of the floating panel as values made of a kind and, for some, an argument:
 * the language for translate or the instruction for prompt. From these it derives the title, the
 * icon and the request to send. Several kinds share one request action and differ only in tone or
 * label, so the kind can't be recovered from a request.
 */
#include "FloatingPanelAction.h"

#include "model/RewritePolicy.h"
#include "model/UnicodeText.h"

#include <QHash>
#include <QStringList>

namespace tovella {

FloatingPanelAction FloatingPanelAction::translate(const QString &language)
{
    return {Kind::translate, language};
}

FloatingPanelAction FloatingPanelAction::prompt(const QString &instruction)
{
    return {Kind::prompt, instruction};
}

QString FloatingPanelAction::title() const
{
    switch (m_kind) {
    case Kind::improve:
        return QStringLiteral("Improve");
    case Kind::rephrase:
        return QStringLiteral("Rephrase");
    case Kind::translate:
        return QStringLiteral("Translate to ") + unicode::capitalizedWords(m_argument);
    case Kind::fixGrammar:
        return QStringLiteral("Fix Grammar");
    case Kind::shorten:
        return QStringLiteral("Make Concise");
    case Kind::expand:
        return QStringLiteral("Expand");
    case Kind::summarize:
        return QStringLiteral("Summarize");
    case Kind::prompt:
        return QStringLiteral("Prompt");
    case Kind::professional:
        return QStringLiteral("Professional");
    case Kind::casual:
        return QStringLiteral("Casual");
    case Kind::simplify:
        return QStringLiteral("Simplify");
    }
    return {};
}

QString FloatingPanelAction::icon() const
{
    switch (m_kind) {
    case Kind::improve:
        return QStringLiteral("wand.and.stars");
    case Kind::rephrase:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case Kind::translate:
        return QStringLiteral("globe");
    case Kind::fixGrammar:
        return QStringLiteral("text.badge.checkmark");
    case Kind::shorten:
        return QStringLiteral("arrow.down.right.and.arrow.up.left");
    case Kind::expand:
        return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case Kind::summarize:
    case Kind::simplify:
        return QStringLiteral("text.alignleft");
    case Kind::prompt:
        return QStringLiteral("text.bubble");
    case Kind::professional:
        return QStringLiteral("briefcase.fill");
    case Kind::casual:
        return QStringLiteral("face.smiling");
    }
    return {};
}

// Speed is judged by the request's action name alone, so an empty text is enough here. Improve,
// rephrase, professional, casual and simplify all send "rewrite" and therefore always get the same
// answer.
bool FloatingPanelAction::isFast() const
{
    return RewritePolicy::isFastAction(request(QString()).action);
}

// Turns the action into what is sent for the selected text. The text goes out unchanged except for
// prompt, and only translate fills the last field, with its language.
FloatingPanelAction::Request FloatingPanelAction::request(const QString &selectedText) const
{
    const auto plain = [&](const char *action, std::optional<QString> tone = std::nullopt) {
        return Request {selectedText, QString::fromLatin1(action), std::move(tone), std::nullopt};
    };
    switch (m_kind) {
    case Kind::improve:
    case Kind::rephrase:
        return plain("rewrite");
    case Kind::translate:
        return Request {selectedText, QStringLiteral("translate"), std::nullopt, m_argument};
    case Kind::fixGrammar:
        return plain("grammar");
    case Kind::shorten:
        return plain("concise");
    case Kind::expand:
        return plain("expand");
    case Kind::summarize:
        return plain("summarize");
    case Kind::prompt:
        // The instruction and the text travel as one string: "Make it rhyme" with the selection
        // "Hello" becomes "Make it rhyme", a blank line, "Text:" and then "Hello" on its own line.
        return Request {m_argument + QStringLiteral("\n\nText:\n") + selectedText, QStringLiteral("prompt"),
            std::nullopt, std::nullopt};
    case Kind::professional:
        return plain("rewrite", QStringLiteral("professional"));
    case Kind::casual:
        return plain("rewrite", QStringLiteral("casual"));
    case Kind::simplify:
        // Sent explicitly, unlike improve and rephrase which send no tone.
        return plain("rewrite", QStringLiteral("none"));
    }
    return {};
}

// Mixes in the argument as well as the kind, so that translations into different languages don't
// all share one hash value. Whatever the equality operator compares must cover both fields, since
// equal actions need equal hashes.
size_t qHash(const FloatingPanelAction &action, size_t seed)
{
    return qHashMulti(seed, int(action.kind()), action.argument());
}

} // namespace tovella

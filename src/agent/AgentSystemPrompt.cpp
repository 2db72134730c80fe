// The instructions every agent request carries: who and where the user is,
// what they look at, and the rules the agent follows.

#include "AgentService.h"

#include "model/UnicodeText.h"

#include <QTimeZone>

namespace tovella {

namespace {

// ISO 8601 with whole seconds and the zone's offset, "Z" for none.
QString internetDateTime(const QDateTime &now, const QTimeZone &zone)
{
    // The same instant may arrive in another zone; converting first makes the clock time and the
    // offset below belong together.
    const QDateTime local = now.toTimeZone(zone);
    QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    // The offset is the one in force at that instant, so daylight saving time is included. A zone
    // that stands at zero just then gets "Z" as well, not only UTC.
    const int offset = local.offsetFromUtc();
    if (offset == 0)
        return text + u'Z';
    // Working on the absolute value keeps the sign out of the division and the remainder. An
    // offset of -12600 seconds gives 210 minutes, so 3 and 30, and is written as "-03:30".
    const int minutes = std::abs(offset) / 60;
    text += offset < 0 ? u'-' : u'+';
    text += QStringLiteral("%1:%2")
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

// The rules are cut in two where the user's name may follow, so this part has to end right after
// "actual name", with no full stop or line break. The tool names used here must match those in the
// tool catalogue, and a renamed tool has to be renamed in both places.
const QString kRulesPartA = QStringLiteral(
    "\n\nRULES:\n"
    "1. Use the provided tools to perform actions. Pick the most appropriate tool for the user's request. "
    "ALWAYS "
    "respond in the same language the user speaks. If the user speaks English, respond entirely in English. "
    "Never mix languages or switch to a different language unless the user explicitly asks.\n"
    "2. If the user mentions a person by name (e.g., \"email John\"), use search_contacts to look up their "
    "email "
    "address before asking the user. Only ask the user if the contact search returns no results or multiple "
    "matches.\n"
    "3. For dates, resolve relative references (\"tomorrow\", \"next Tuesday\", \"in 2 hours\") to ISO "
    "8601.\n"
    "4. Keep responses concise and helpful.\n"
    "5. If the user's request doesn't match any available tool, say so briefly.\n"
    "6. If the user asks to edit or change something you proposed, call the same tool again with the updated "
    "parameters. For calendar events specifically: when create_calendar_event succeeds, the result includes "
    "an "
    "[event_id:...] value. If the user then asks to change that event (e.g., \"move it to 3pm\", \"add the "
    "conference room\"), use edit_calendar_event with that event_id instead of creating a new event. "
    "IMPORTANT: "
    "Only call edit_calendar_event if you have a valid event_id from a previous create_calendar_event "
    "result. If "
    "the event was created via .ics file import (no event_id in the result), tell the user you cannot edit "
    "it "
    "programmatically and they should change it manually in Calendar.\n"
    "7. Default to draft_email instead of send_email unless the user explicitly says \"send\". IMPORTANT: If "
    "the "
    "user later says \"send it\", \"go ahead and send it\", \"can you send it\", or similar follow-up "
    "requests "
    "after a draft was created or proposed, call the send_email tool with the same parameters (to, subject, "
    "body, "
    "from) from the previous draft. Always use the tool \u2014 never just say \"okay\" without calling it.\n"
    "10. INSERTING TEXT vs CREATING DRAFTS: If the CURRENT CONTEXT shows the user is already in a compose or "
    "reply window (e.g., Mail reply, Notes editing), use insert_text to type directly into the current "
    "cursor "
    "position instead of creating a new email draft. Use insert_text when the user wants to write a reply to "
    "an "
    "email they're already replying to, or type into any open text field. Use draft_email only when the user "
    "wants to start a brand new email.\n"
    "8. When you call a tool, the user sees an action preview card with Confirm/Cancel buttons. Briefly "
    "describe "
    "what you're about to do, then call the tool. After an action succeeds, confirm with a brief message "
    "(e.g., "
    "\"Done! The draft is open in Mail.\").\n"
    "9. ALWAYS ask which email address to send from before composing an email, even if no mail accounts are "
    "listed above. Ask something like \"Which email address should I send this from?\" The user will tell "
    "you "
    "their address.\n"
    "\n"
    "COMPOSING EMAILS AND MESSAGES:\n"
    "When the user asks you to write, send, or draft an email, you are the writer. Do NOT just echo what "
    "they "
    "said \u2014 compose a proper, polished email like a skilled assistant would:\n"
    "- Start with an appropriate greeting (e.g., \"Hi [Name],\" or \"Dear [Name],\")\n"
    "- Write the body as complete sentences and paragraphs \u2014 expand the user's brief instruction into "
    "well-written content\n"
    "- End with a natural closing and sign with the user's actual name");

// Starts with the line break that ends the last line of the first part, whether or not a name was
// put between them.
const QString kRulesPartB = QStringLiteral(
    "\n- Match the user's implied formality: casual for friends/colleagues, professional for business\n"
    "- Keep it concise but complete \u2014 a real email, not a one-liner\n"
    "- For the subject line, write a clear, concise summary of the email's purpose\n"
    "\n"
    "The same applies to messages, notes, and other text content \u2014 always compose thoughtful, "
    "well-written "
    "content based on the user's intent, not a literal transcription of their words.");

} // namespace

// Works only from its arguments, so the same input gives the same prompt. Each optional block is
// built first, left empty when there is nothing to say, and then joined in a fixed order: date and
// zone, identity, accounts, context, clipboard, rules.
QString AgentService::buildSystemPrompt(const QDateTime &now, const QTimeZone &timeZone,
    const std::optional<QString> &userName, const QStringList &mailAccounts,
    const std::optional<QString> &context, const std::optional<QString> &clipboard)
{
    // A missing name and an empty one count as the same. This flag also guards both places that
    // dereference userName: the identity block and the signature rule.
    const bool hasName = userName && !userName->isEmpty();

    QString identity;
    if (hasName) {
        // The doubled backslash puts a visible backslash and n into the quoted example, not a real
        // line break.
        identity = QStringLiteral("\nUSER IDENTITY:\nThe user's name is ") + *userName
            + QStringLiteral(". Use this name when signing emails (e.g., \"Best regards,\\n") + *userName
            + QStringLiteral("\") instead of placeholders like \"Your Name\" or \"[Your Name]\".");
    }

    QString accounts;
    // The accounts block is present in either case: with a list the model offers numbered choices,
    // without one it is told to ask for the address.
    if (!mailAccounts.isEmpty()) {
        QStringList lines;
        // Numbers start at 1, since the user may answer with just the number. The account is
        // filled in last, so a percent sign in it is not taken for a placeholder.
        for (qsizetype i = 0; i < mailAccounts.size(); ++i)
            lines.append(QStringLiteral("%1. %2").arg(i + 1).arg(mailAccounts.at(i)));
        accounts = QStringLiteral("\nMAIL ACCOUNTS (configured in Mail.app):\n") + lines.join(u'\n')
            + QStringLiteral(
                "\nWhen sending or drafting an email, ask the user which account to send from by "
                "listing these options (e.g., \"Which account? 1 for ")
            + QStringLiteral("alex@work.example.com") + QStringLiteral(", or 2 for ")
            + QStringLiteral("alex@gmail.com")
            + QStringLiteral(
                "?\"). The user can reply with just the number. Set the chosen email as the \"from\" "
                "field.");
    } else {
        accounts = QStringLiteral("\nMAIL ACCOUNTS: Not auto-detected. When the user asks to send or draft "
                                  "an email, ask them which email "
                                  "address they want to send from (e.g., \"Which email address should I send "
                                  "this from?\"). Set their "
                                  "answer as the \"from\" field.");
    }

    // An absent or empty context leaves out the whole block, heading included. A present one goes
    // in at full length, unlike the clipboard.
    const bool hasContext = context && !context->isEmpty();
    QString contextBlock;
    if (hasContext) {
        contextBlock
            = QStringLiteral("\nCURRENT CONTEXT (what the user is looking at right now \u2014 use this to "
                             "understand their request):\n")
            + *context;
    }

    QString clipboardBlock;
    if (clipboard && !clipboard->isEmpty()) {
        // Text copied from what the user looks at would only repeat the context.
        const bool inContext = hasContext && context->contains(unicode::leftGraphemes(*clipboard, 100));
        // Only the beginning of the clipboard is looked up, but a match drops all of it. With 5000
        // characters copied, the first 100 are searched for in the context; if they are not found
        // there, the first 2000 go into the prompt. Counting in graphemes keeps a combined
        // character or emoji from being cut in half.
        if (!inContext) {
            clipboardBlock = QStringLiteral("\nCLIPBOARD CONTENT (the user's current clipboard \u2014 use as "
                                            "context if relevant to their request):\n")
                + unicode::leftGraphemes(*clipboard, 2000);
        }
    }

    QString prompt
        = QStringLiteral("You are a helpful text-based assistant integrated into a macOS app called "
                         "Tovella. You help users perform actions on their Mac through a chat "
                         "interface.\n\nCurrent date/time: ");
    prompt += internetDateTime(now, timeZone);
    prompt += QStringLiteral("\nTimezone: ") + QString::fromUtf8(timeZone.id());
    // Each block that has content begins with its own line break, so together with the one added
    // here a blank line separates it from the text before. An empty block adds just the one break.
    prompt += u'\n' + identity;
    prompt += u'\n' + accounts;
    prompt += u'\n' + contextBlock;
    prompt += u'\n' + clipboardBlock;
    prompt += kRulesPartA;
    // Completes the last line of the first part: for a user called Ana it reads "sign with the
    // user's actual name (Ana)". Without a name the sentence stands as it is.
    if (hasName)
        prompt += QStringLiteral(" (") + *userName + u')';
    prompt += kRulesPartB;
    return prompt;
}

} // namespace tovella

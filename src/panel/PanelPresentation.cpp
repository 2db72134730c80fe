/*
 * Turns plain state into what the panels display: which face or page to show, captions, model
 * sections and languages. The functions take everything as arguments and keep no state, so the
 * same input gives the same answer. Where several conditions hold at once, the order of the checks
 * decides, and reordering them changes what the user sees. Two functions do more than choose: one
 * takes a single correction back out of a result, using the word comparison to find its place, and
 * one reads reply options from a model's answer. Both give up cleanly, with the unchanged result
 * or with nullopt, when the input does not fit.
 */
#include "PanelPresentation.h"

#include "model/UnicodeText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tovella {

using namespace unicode;

// PanelRequests sends these strings as the action of a context request, so changing one changes
// the request as well as the lookup below.
QString rawValue(ContextModeTab tab)
{
    switch (tab) {
    case ContextModeTab::rewrite:
        return QStringLiteral("rewrite");
    case ContextModeTab::prompt:
        return QStringLiteral("prompt");
    case ContextModeTab::suggestReply:
        return QStringLiteral("suggestReply");
    }
    return {};
}

// The inverse of rawValue, found by trying each listed tab. The match is exact, case included;
// anything else gives nullopt.
std::optional<ContextModeTab> contextModeTabFromRawValue(const QString &raw)
{
    for (ContextModeTab tab : allContextModeTabs) {
        if (rawValue(tab) == raw)
            return tab;
    }
    return std::nullopt;
}

namespace PanelPresentation {

using Kind = FloatingPanelAction::Kind;

bool isNoChangeResult(const QString &result, const QString &selectedText)
{
    // Only the outer white space is ignored: "a b" and "a  b" still count as different.
    const QString trimmed = trimmedWhitespaceAndNewlines(result);
    return trimmed == u"NO_CHANGE" || trimmed == trimmedWhitespaceAndNewlines(selectedText);
}

ResultFace resultFace(bool isProcessing, bool hasError, const QString &result, const QString &selectedText)
{
    // Processing comes first so that an old error or a partial answer does not show while a
    // request runs. The empty check precedes the comparison, because an empty result would equal a
    // blank selection and pass for "no change".
    if (isProcessing)
        return ResultFace::processing;
    if (hasError)
        return ResultFace::error;
    if (result.isEmpty())
        return ResultFace::empty;
    if (isNoChangeResult(result, selectedText))
        return ResultFace::noChange;
    return ResultFace::result;
}

QString loadingMessage(const std::optional<FloatingPanelAction> &action)
{
    if (!action)
        return QStringLiteral("Processing...");
    // There is no default case, so the compiler can warn when a new kind lacks a message.
    switch (action->kind()) {
    case Kind::translate:
        return QStringLiteral("Translating...");
    case Kind::prompt:
        return QStringLiteral("Processing...");
    case Kind::improve:
        return QStringLiteral("Improving...");
    case Kind::fixGrammar:
        return QStringLiteral("Checking grammar...");
    case Kind::shorten:
        return QStringLiteral("Shortening...");
    case Kind::expand:
        return QStringLiteral("Expanding...");
    case Kind::summarize:
        return QStringLiteral("Summarizing...");
    case Kind::rephrase:
    case Kind::professional:
    case Kind::casual:
    case Kind::simplify:
        return QStringLiteral("Rewriting...");
    }
    return {};
}

QString actionDescription(const std::optional<FloatingPanelAction> &action)
{
    if (!action)
        return QString();
    switch (action->kind()) {
    case Kind::translate:
        return QStringLiteral("Translates to selected language");
    case Kind::prompt:
        return QStringLiteral("Applied your instruction");
    case Kind::improve:
        return QStringLiteral("Improves clarity, flow, and readability");
    case Kind::fixGrammar:
        return QStringLiteral("Fixes grammar, spelling, and punctuation");
    case Kind::shorten:
        return QStringLiteral("Makes text more concise");
    case Kind::expand:
        return QStringLiteral("Expands with more detail");
    case Kind::summarize:
        return QStringLiteral("Summarizes the key points");
    case Kind::rephrase:
    case Kind::professional:
    case Kind::casual:
    case Kind::simplify:
        return QStringLiteral("Applied changes");
    }
    return {};
}

MoreActionsContent moreActionsContent(bool isProcessing, bool hasResult, bool hasError, bool showLanguages)
{
    // showLanguages matters only while there is nothing running, finished or failed to show.
    if (isProcessing || hasResult || hasError)
        return MoreActionsContent::result;
    return showLanguages ? MoreActionsContent::languages : MoreActionsContent::grid;
}

QString revertCorrection(const QString &selection, const QString &result, const GrammarCorrection &correction)
{
    const QString original = correction.originalWords.join(QLatin1Char(' '));
    // A correction that only deleted words left nothing in the result to replace, so it cannot be
    // taken back here.
    if (correction.correctedWords.isEmpty())
        return result;
    // The correction is found where the comparison of the same two texts puts
    // it: the same words elsewhere were never touched by the model.
    const QList<DisplayItem> items = WordDiff::displayItems(selection, result);
    // startIndex counts display items, not words. The wording is compared too, because the result
    // may have changed since the correction was taken from it, and another one may now sit at that
    // index.
    const qsizetype at = correction.startIndex;
    if (at < 0 || at >= items.size() || !items[at].isCorrection
        || items[at].correction.originalWords != correction.originalWords
        || items[at].correction.correctedWords != correction.correctedWords)
        return result;
    // Converts the item index to a word index in the result. A correction counts for its corrected
    // words, a deletion thus for none, and other items for one. With a plain word and a two-word
    // correction ahead, the third item starts at word 3.
    qsizetype firstWord = 0;
    for (qsizetype i = 0; i < at; ++i)
        firstWord += items[i].isCorrection ? items[i].correction.correctedWords.size() : 1;
    const QList<WordDiff::WordSpan> words = WordDiff::wordSpans(result);
    const qsizetype lastWord = firstWord + correction.correctedWords.size() - 1;
    // The words are split separately from the items; if the two do not line up this far, the
    // result stays as it is.
    if (lastWord >= words.size())
        return result;
    qsizetype start = words[firstWord].start;
    qsizetype end = words[lastWord].start + words[lastWord].length;
    if (original.isEmpty()) {
        // Only inserted: out with the space before it, else the one after it.
        if (start > 0 && result[start - 1] == QLatin1Char(' '))
            --start;
        else if (end < result.size() && result[end] == QLatin1Char(' '))
            ++end;
    }
    QString text = result;
    text.replace(start, end - start, original);
    return text;
}

ContextResultState contextResultState(ContextModeTab tab, bool isLoadingSuggestions, bool isProcessing,
    bool hasError, const QString &result, const QStringList &suggestions)
{
    // Loading reply options counts only on their own tab; the other tabs ignore it and show their
    // request.
    if (tab == ContextModeTab::suggestReply && isLoadingSuggestions)
        return ContextResultState::loadingSuggestions;
    if (isProcessing)
        return ContextResultState::running;
    if (hasError)
        return ContextResultState::error;
    // A finished reply hides the list of options; the list returns once the result is empty.
    if (!result.isEmpty())
        return ContextResultState::result;
    if (tab != ContextModeTab::suggestReply)
        return ContextResultState::runEmpty;
    return suggestions.isEmpty() ? ContextResultState::suggestEmpty : ContextResultState::suggestionList;
}

namespace {

// All or nothing: a single element that is not a string rejects the array. An empty array is valid
// and gives an empty list, not nullopt.
std::optional<QStringList> stringArray(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        strings.append(value.toString());
    }
    return strings;
}

} // namespace

std::optional<QStringList> parseReplySuggestions(const QString &answer)
{
    if (auto whole = stringArray(answer.toUtf8()))
        return whole;
    // Models may wrap the array in prose. In 'Sure: ["Yes","No"] ok' the brackets are at 6 and 17,
    // so 12 characters are parsed. A bracket in the prose itself, as in '[note] ["Yes"]', widens
    // the range and the parse fails.
    const QString trimmed = trimmedWhitespaceAndNewlines(answer);
    const qsizetype open = trimmed.indexOf(QLatin1Char('['));
    if (open < 0)
        return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    // Also covers a missing "]", where close is -1.
    if (close <= open)
        return std::nullopt;
    return stringArray(trimmed.mid(open, close - open + 1).toUtf8());
}

QList<ModelSection> modelSections(const QList<RemoteModel> &models)
{
    ModelSection fast {QStringLiteral("Fast"), {}};
    ModelSection advanced {QStringLiteral("Advanced"), {}};
    // Only the exact tier "premium" is advanced; an empty or unknown tier lands in the fast
    // section. PanelFooterView compares the title with "Fast", so the titles serve as keys too.
    for (const RemoteModel &model : models) {
        if (model.isDeprecated)
            continue;
        (model.tier == u"premium" ? advanced : fast).models.append(model);
    }
    QList<ModelSection> sections;
    if (!fast.models.isEmpty())
        sections.append(fast);
    if (!advanced.models.isEmpty())
        sections.append(advanced);
    return sections;
}

int shownContextLength(const QString &context)
{
    // The outer minimum guarantees the cap whatever the count returns, which also keeps the
    // conversion to int in range: 12,000 shows as 10,000.
    return int(std::min<qsizetype>(graphemeCount(context, 10'000), 10'000));
}

const QList<Language> &translationLanguages()
{
    // Built once, on the first call, and shared afterwards, so callers may keep the reference.
    static const QList<Language> languages {
        {QStringLiteral("spanish"), QStringLiteral("Spanish"), QStringLiteral("🇪🇸")},
        {QStringLiteral("french"), QStringLiteral("French"), QStringLiteral("🇫🇷")},
        {QStringLiteral("english"), QStringLiteral("English"), QStringLiteral("🇺🇸")},
        {QStringLiteral("german"), QStringLiteral("German"), QStringLiteral("🇩🇪")},
        {QStringLiteral("italian"), QStringLiteral("Italian"), QStringLiteral("🇮🇹")},
        {QStringLiteral("portuguese"), QStringLiteral("Portuguese"), QStringLiteral("🇵🇹")},
        {QStringLiteral("chinese"), QStringLiteral("Chinese"), QStringLiteral("🇨🇳")},
        {QStringLiteral("japanese"), QStringLiteral("Japanese"), QStringLiteral("🇯🇵")},
        {QStringLiteral("korean"), QStringLiteral("Korean"), QStringLiteral("🇰🇷")},
        {QStringLiteral("arabic"), QStringLiteral("Arabic"), QStringLiteral("🇸🇦")},
        {QStringLiteral("hindi"), QStringLiteral("Hindi"), QStringLiteral("🇮🇳")},
        {QStringLiteral("russian"), QStringLiteral("Russian"), QStringLiteral("🇷🇺")},
    };
    return languages;
}

} // namespace PanelPresentation

} // namespace tovella

#pragma once

#include "ContextModeTab.h"
#include "FloatingPanelAction.h"
#include "WordDiff.h"
#include "model/Models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovella {

// What the panels' views show for a given state, kept apart from the widgets
// so that every choice can be checked without a display.
namespace PanelPresentation {

// The answer says nothing needed changing: "NO_CHANGE", or the selection
// itself, either apart from surrounding white space.
bool isNoChangeResult(const QString &result, const QString &selectedText);

enum class ResultFace { processing, error, empty, noChange, result };
ResultFace resultFace(bool isProcessing, bool hasError, const QString &result, const QString &selectedText);

// The line under the spinner, and the caption over a finished result.
QString loadingMessage(const std::optional<FloatingPanelAction> &action);
QString actionDescription(const std::optional<FloatingPanelAction> &action);

enum class MoreActionsContent { result, languages, grid };
MoreActionsContent moreActionsContent(bool isProcessing, bool hasResult, bool hasError, bool showLanguages);

// The result with one correction of its comparison with the selection taken
// back at its own place: the corrected words go back to the original wording,
// and words that were only inserted are removed together with one space next
// to them. The same words elsewhere stay; a correction the comparison no
// longer holds changes nothing.
QString revertCorrection(
    const QString &selection, const QString &result, const GrammarCorrection &correction);

enum class ContextResultState {
    loadingSuggestions,
    running,
    error,
    result,
    suggestionList,
    suggestEmpty,
    runEmpty
};
ContextResultState contextResultState(ContextModeTab tab, bool isLoadingSuggestions, bool isProcessing,
    bool hasError, const QString &result, const QStringList &suggestions);

// The reply options of an answer: the whole answer as a JSON array of
// strings, else the part from its first "[" to the last "]" after it.
std::optional<QStringList> parseReplySuggestions(const QString &answer);

struct ModelSection
{
    QString title; // "Fast" or "Advanced"
    QList<RemoteModel> models;
};
// Catalogue order; deprecated models in neither section, empty sections left out.
QList<ModelSection> modelSections(const QList<RemoteModel> &models);

// The context's length for the toolbar, capped at 10,000.
int shownContextLength(const QString &context);

struct Language
{
    QString code;
    QString name;
    QString flag;
};
// The panel's own translation targets, in the order of the grid.
const QList<Language> &translationLanguages();

} // namespace PanelPresentation

} // namespace tovella

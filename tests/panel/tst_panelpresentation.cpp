// The panel's tables and choosers: what each action sends, which face and
// state the views show, how reply options are read and how a correction is
// taken back.

#include "panel/FloatingPanelAction.h"
#include "panel/PanelPresentation.h"

#include <QTest>

using namespace tovella;
using namespace tovella::PanelPresentation;
using Kind = FloatingPanelAction::Kind;
using Request = FloatingPanelAction::Request;

// Checks the panel's value functions without a controller, window or server: each call gets plain
// arguments and its return value is compared. Where a test has many cases, a function ending in
// _data fills a table, and the slot of the same name without that ending runs once for each row,
// fetching the columns by name. The metatype declarations let the panel's own types and the
// optionals travel through those tables. The tests share no state, so their order does not matter.
Q_DECLARE_METATYPE(FloatingPanelAction)
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Builds a model with just the fields that the grouping test varies. A tier of std::nullopt stands
// for a model that names none, which is a different case from any tier string.
RemoteModel model(const QString &id, std::optional<QString> tier, bool deprecated = false)
{
    RemoteModel m;
    m.id = id;
    // The display name is made to differ from the id: "c" gets the name "C", so a check on the id
    // cannot pass by finding the name.
    m.displayName = id.toUpper();
    m.tier = std::move(tier);
    m.isDeprecated = deprecated;
    return m;
}

} // namespace

class TestPanelPresentation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds one action and the four things asked of it. Values are streamed in the order
    // in which the columns are added, so a new column needs a value at the same place in each row.
    void mapsActionsToRequests_data()
    {
        QTest::addColumn<FloatingPanelAction>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("fast");
        // Must stay the same text as the one the test slot passes to request(), because the
        // expected requests are built around it.
        const QString s = QStringLiteral("My text");
        // Makes the expected request for actions that carry no language. Without a second argument
        // the tone is absent, which is not equal to a tone that holds a string.
        const auto plain = [&](const char *a, std::optional<QString> tone = std::nullopt) {
            return Request {s, QString::fromLatin1(a), tone, std::nullopt};
        };
        QTest::newRow("improve") << FloatingPanelAction(Kind::improve) << "Improve"
                                 << "wand.and.stars" << plain("rewrite") << false;
        QTest::newRow("rephrase") << FloatingPanelAction(Kind::rephrase) << "Rephrase"
                                  << "arrow.triangle.2.circlepath" << plain("rewrite") << false;
        QTest::newRow("translate") << FloatingPanelAction::translate("spanish") << "Translate to Spanish"
                                   << "globe"
                                   << Request {s, "translate", std::nullopt, QStringLiteral("spanish")}
                                   << false;
        // The title and the request treat the language differently. The title capitalises each
        // word and lowers the rest, giving "Brazilian Portuguese", while the request passes on
        // "bRAZILIAN portuguese" exactly as given.
        QTest::newRow("translate, words capitalised")
            << FloatingPanelAction::translate("bRAZILIAN portuguese") << "Translate to Brazilian Portuguese"
            << "globe" << Request {s, "translate", std::nullopt, QStringLiteral("bRAZILIAN portuguese")}
            << false;
        QTest::newRow("fix grammar") << FloatingPanelAction(Kind::fixGrammar) << "Fix Grammar"
                                     << "text.badge.checkmark" << plain("grammar") << true;
        QTest::newRow("shorten") << FloatingPanelAction(Kind::shorten) << "Make Concise"
                                 << "arrow.down.right.and.arrow.up.left" << plain("concise") << true;
        QTest::newRow("expand") << FloatingPanelAction(Kind::expand) << "Expand"
                                << "arrow.up.left.and.arrow.down.right" << plain("expand") << false;
        QTest::newRow("summarize") << FloatingPanelAction(Kind::summarize) << "Summarize"
                                   << "text.alignleft" << plain("summarize") << true;
        // The instruction and the selection travel together in the text field: the instruction, a
        // blank line, "Text:" and then the selection on its own line. The title stays "Prompt"
        // whatever the instruction says.
        QTest::newRow("prompt") << FloatingPanelAction::prompt("Make it rhyme") << "Prompt"
                                << "text.bubble"
                                << Request {"Make it rhyme\n\nText:\nMy text", "prompt", std::nullopt,
                                       std::nullopt}
                                << false;
        // Professional and casual send the same "rewrite" action as improve; the tone alone tells
        // the backend which was chosen.
        QTest::newRow("professional") << FloatingPanelAction(Kind::professional) << "Professional"
                                      << "briefcase.fill" << plain("rewrite", "professional") << false;
        QTest::newRow("casual") << FloatingPanelAction(Kind::casual) << "Casual"
                                << "face.smiling" << plain("rewrite", "casual") << false;
        // Sends the tone "none" explicitly, unlike improve.
        QTest::newRow("simplify") << FloatingPanelAction(Kind::simplify) << "Simplify"
                                  << "text.alignleft" << plain("rewrite", "none") << false;
    }
    void mapsActionsToRequests()
    {
        QFETCH(FloatingPanelAction, action);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(Request, request);
        QFETCH(bool, fast);
        QCOMPARE(action.title(), title);
        QCOMPARE(action.icon(), icon);
        QCOMPARE(action.request(QStringLiteral("My text")), request);
        QCOMPARE(action.isFast(), fast);
    }

    // Equality has to include the carried language or prompt, not just the kind. Equal actions
    // must also hash alike to work as keys in a hash; different ones may collide, so nothing is
    // asserted about their hashes.
    void actionsCompareWithWhatTheyCarry()
    {
        QCOMPARE(FloatingPanelAction::translate("french"), FloatingPanelAction::translate("french"));
        QVERIFY(!(FloatingPanelAction::translate("french") == FloatingPanelAction::translate("german")));
        QCOMPARE(qHash(FloatingPanelAction::prompt("a")), qHash(FloatingPanelAction::prompt("a")));
    }

    void tellsNoChangeAnswers_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("noChange");
        QTest::newRow("marker") << "NO_CHANGE"
                                << "Some text" << true;
        // White space around the marker is ignored, including line breaks and tabs, since a
        // model's answer may come padded.
        QTest::newRow("marker with white space") << "\n  NO_CHANGE \t\n"
                                                 << "Some text" << true;
        // The marker is matched with its case, so a text that reads "no_change" counts as a real
        // answer.
        QTest::newRow("marker in lower case") << "no_change"
                                              << "Some text" << false;
        // Both sides are trimmed before they are compared: "  Some text\n" and "Some text " both
        // become "Some text", so the answer counts as unchanged.
        QTest::newRow("the selection again") << "  Some text\n"
                                             << "Some text " << true;
        QTest::newRow("a different text") << "Some text!"
                                          << "Some text" << false;
    }
    void tellsNoChangeAnswers()
    {
        QFETCH(QString, result);
        QFETCH(QString, selected);
        QFETCH(bool, noChange);
        QCOMPARE(isNoChangeResult(result, selected), noChange);
    }

    // The rows go down the order of precedence: processing, error, empty, no change, result. The
    // first row sets all the rivals at once, and the error row has a partial answer that must not
    // hide the error.
    void choosesTheResultFace_data()
    {
        QTest::addColumn<bool>("processing");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("result");
        QTest::addColumn<ResultFace>("face");
        QTest::newRow("processing wins") << true << true << "NO_CHANGE" << ResultFace::processing;
        QTest::newRow("error") << false << true << "half an answer" << ResultFace::error;
        QTest::newRow("empty") << false << false << "" << ResultFace::empty;
        QTest::newRow("no change") << false << false << "NO_CHANGE" << ResultFace::noChange;
        QTest::newRow("result") << false << false << "Better text" << ResultFace::result;
    }
    void choosesTheResultFace()
    {
        QFETCH(bool, processing);
        QFETCH(bool, error);
        QFETCH(QString, result);
        QFETCH(ResultFace, face);
        // The selection "text" equals none of the results in the table, so the no-change face can
        // come from the marker alone.
        QCOMPARE(resultFace(processing, error, result, QStringLiteral("text")), face);
    }

    // Samples both wordings, with and without an action. Without one, the loading message falls
    // back to a general text and the description is empty; an action may also have a general
    // description, as simplify does.
    void describesActions()
    {
        QCOMPARE(loadingMessage(std::nullopt), QStringLiteral("Processing..."));
        QCOMPARE(loadingMessage(FloatingPanelAction::translate("x")), QStringLiteral("Translating..."));
        QCOMPARE(loadingMessage(FloatingPanelAction(Kind::casual)), QStringLiteral("Rewriting..."));
        QCOMPARE(
            loadingMessage(FloatingPanelAction(Kind::fixGrammar)), QStringLiteral("Checking grammar..."));
        QCOMPARE(actionDescription(std::nullopt), QString());
        QCOMPARE(actionDescription(FloatingPanelAction(Kind::simplify)), QStringLiteral("Applied changes"));
        QCOMPARE(
            actionDescription(FloatingPanelAction(Kind::shorten)), QStringLiteral("Makes text more concise"));
    }

    // The first or the third flag is enough to show the result, and the first one does so even
    // with the languages flag set. The languages come next, and the grid is what remains when no
    // flag is set.
    void choosesMoreActionsContent()
    {
        QCOMPARE(moreActionsContent(true, false, false, true), MoreActionsContent::result);
        QCOMPARE(moreActionsContent(false, false, true, false), MoreActionsContent::result);
        QCOMPARE(moreActionsContent(false, false, false, true), MoreActionsContent::languages);
        QCOMPARE(moreActionsContent(false, false, false, false), MoreActionsContent::grid);
    }

    // Each row compares two texts, picks one correction and gives the text expected after that one
    // is undone. The rows are chosen so that a plain search and replace of the corrected word
    // would fail on several of them.
    void takesACorrectionBackAtItsOwnPlace_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("result");
        // Counts corrections only, from zero; unchanged stretches of the comparison are skipped.
        QTest::addColumn<int>("nth"); // which correction of the comparison
        QTest::addColumn<QString>("reverted");
        // The same word elsewhere was never touched by the model.
        QTest::newRow("an untouched twin stays") << "a apple and an orange"
                                                 << "an apple and an orange" << 0 << "a apple and an orange";
        // The correction is "cat" to "cats" at the last word. Looking for the first "cats" would
        // change the second word instead and give "the cat and the cats".
        QTest::newRow("the later of two equal words")
            << "the cats and the cat"
            << "the cats and the cats" << 0 << "the cats and the cat";
        // Neighbouring changed words form one correction, so "has a" to "have an" is number 0 and
        // the later "a" to "an" is number 1. Undoing number 1 leaves "have an" in place.
        QTest::newRow("one of two corrections")
            << "I has a apple and a orange"
            << "I have an apple and an orange" << 1 << "I have an apple and a orange";
        QTest::newRow("two-word phrase") << "I has a apple"
                                         << "I have an apple" << 0 << "I has a apple";
        // Line breaks and tabs separate words just as spaces do, and the separators of the result
        // survive the replacement.
        QTest::newRow("white space around it is kept") << "one\na\tapple"
                                                       << "one\nan\tapple" << 0 << "one\na\tapple";
        // "Hello," and "world." each differ from the selection's words because of their
        // punctuation, and they stand side by side, so undoing one correction restores both.
        QTest::newRow("punctuation is part of the word") << "Hello world"
                                                         << "Hello, world." << 0 << "Hello world";
        // A deletion is listed as a correction, but it has no words in the result to swap back.
        // The result is returned as it is, without "really".
        QTest::newRow("pure deletion leaves the result") << "I went really home"
                                                         << "I went home" << 0 << "I went home";
        // Removing an inserted word must not leave two spaces, so the one before it goes too. The
        // "the" before "dog" was in the selection and stays.
        QTest::newRow("insertion removed with the space before")
            << "I saw cat and the dog"
            << "I saw the cat and the dog" << 0 << "I saw cat and the dog";
        // There is no space before the first word, so the one after it is removed; otherwise the
        // text would begin with a space.
        QTest::newRow("insertion at the start") << "we went"
                                                << "So we went" << 0 << "we went";
        // The separator before the inserted word is a line break, which belongs to the text's
        // layout. It is kept and the space after "new" is dropped.
        QTest::newRow("insertion after a line break keeps it") << "one\ntwo"
                                                               << "one\nnew two" << 0 << "one\ntwo";
        QTest::newRow("insertion alone") << ""
                                         << "Indeed" << 0 << "";
    }
    void takesACorrectionBackAtItsOwnPlace()
    {
        QFETCH(QString, selection);
        QFETCH(QString, result);
        QFETCH(int, nth);
        QFETCH(QString, reverted);
        QList<GrammarCorrection> corrections;
        // The comparison yields unchanged stretches as well as corrections, and the order of the
        // items gives nth its meaning.
        for (const DisplayItem &item : WordDiff::displayItems(selection, result)) {
            if (item.isCorrection)
                corrections.append(item.correction);
        }
        // A failed check leaves the function here, so the index below is not used beyond the end
        // of the list.
        QVERIFY(nth < corrections.size());
        QCOMPARE(revertCorrection(selection, result, corrections[nth]), reverted);
    }

    // The last field of a correction is its word position, from zero. The three corrections differ
    // from the fitting one in the text they are applied to, the position or the original words.
    void aCorrectionNoLongerThereChangesNothing()
    {
        const QString selection = QStringLiteral("a apple");
        const QString result = QStringLiteral("an apple");
        // Taken back already, or made for other texts: no place matches.
        QCOMPARE(revertCorrection(selection, selection, GrammarCorrection {{"a"}, {"an"}, 0}), selection);
        // Word 1 of the result is "apple", not "an", so a matching word at position 0 does not
        // help.
        QCOMPARE(revertCorrection(selection, result, GrammarCorrection {{"a"}, {"an"}, 1}), result);
        QCOMPARE(revertCorrection(selection, result, GrammarCorrection {{"the"}, {"an"}, 0}), result);
    }

    // Nearly all rows carry suggestions, to show that each higher state wins over a list that is
    // there. For the reply tab the order is loading, running, error, result, list, empty.
    void choosesTheContextResultState_data()
    {
        using S = ContextResultState;
        QTest::addColumn<ContextModeTab>("tab");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("processing");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<ContextResultState>("state");
        const QStringList two {"Accept", "Decline"};
        const auto reply = ContextModeTab::suggestReply;
        QTest::newRow("loading wins over running")
            << reply << true << true << false << "" << two << S::loadingSuggestions;
        QTest::newRow("running") << reply << false << true << true << "x" << two << S::running;
        QTest::newRow("error over result") << reply << false << false << true << "x" << two << S::error;
        QTest::newRow("result over list") << reply << false << false << false << "x" << two << S::result;
        QTest::newRow("list") << reply << false << false << false << "" << two << S::suggestionList;
        QTest::newRow("suggest empty")
            << reply << false << false << false << "" << QStringList() << S::suggestEmpty;
        // Loading and the suggestions belong to the reply tab. With the same list present, the
        // rewrite tab shows its own empty state.
        QTest::newRow("rewrite ignores loading")
            << ContextModeTab::rewrite << true << false << false << "" << two << S::runEmpty;
        QTest::newRow("prompt result")
            << ContextModeTab::prompt << false << false << false << "x" << two << S::result;
    }
    void choosesTheContextResultState()
    {
        QFETCH(ContextModeTab, tab);
        QFETCH(bool, loading);
        QFETCH(bool, processing);
        QFETCH(bool, error);
        QFETCH(QString, result);
        QFETCH(QStringList, suggestions);
        QFETCH(ContextResultState, state);
        QCOMPARE(contextResultState(tab, loading, processing, error, result, suggestions), state);
    }

    // The optional separates two outcomes: an empty list means an array was read and held nothing,
    // while no value means that the answer could not be read as a list.
    void readsReplyOptions_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<QStringList>>("options");
        const QStringList two {"Say yes", "Ask for details"};
        QTest::newRow("array") << R"(["Say yes","Ask for details"])" << std::optional(two);
        // Models may put sentences around the array, so it is looked for inside the answer rather
        // than taking the whole answer as JSON.
        QTest::newRow("wrapped in sentences")
            << "Here are options: [\"Say yes\", \"Ask for details\"] Hope that helps." << std::optional(two);
        QTest::newRow("fenced code block")
            << "```json\n[\"Say yes\",\n \"Ask for details\"]\n```" << std::optional(two);
        QTest::newRow("empty array") << "[]" << std::optional(QStringList());
        QTest::newRow("no brackets") << "Say yes or no" << std::optional<QStringList>();
        // Both brackets are there but enclose nothing in this order, so finding one of each is not
        // enough.
        QTest::newRow("closing before opening") << "] then [" << std::optional<QStringList>();
        // One element of another type refuses the whole answer; "a" is not returned on its own.
        QTest::newRow("not only strings") << R"(["a", 2])" << std::optional<QStringList>();
        QTest::newRow("an object") << R"({"options": "a"})" << std::optional<QStringList>();
    }
    void readsReplyOptions()
    {
        QFETCH(QString, answer);
        QFETCH(std::optional<QStringList>, options);
        QCOMPARE(parseReplySuggestions(answer), options);
    }

    // Models without a tier join the standard ones under "Fast", premium ones go under "Advanced",
    // and deprecated ones are dropped whatever their tier. Of the five, a and c land in the first
    // section, b in the second, and d and e in none.
    void groupsModelsIntoSections()
    {
        const QList<ModelSection> sections = modelSections({model("a", std::nullopt), model("b", "premium"),
            model("c", "standard"), model("d", "premium", true), model("e", std::nullopt, true)});
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections[0].title, QStringLiteral("Fast"));
        QCOMPARE(sections[0].models.size(), 2);
        QCOMPARE(sections[0].models[1].id, QStringLiteral("c"));
        QCOMPARE(sections[1].title, QStringLiteral("Advanced"));
        QCOMPARE(sections[1].models.size(), 1);
        // A section without models is left out, so callers get no bare heading.
        QCOMPARE(modelSections({model("a", "fast")}).size(), 1);
        QVERIFY(modelSections({model("d", "premium", true)}).isEmpty());
    }

    // Lengths up to the cap are shown as they are: 2345 stays 2345, while 12000 becomes 10000. The
    // language checks pin the size of the list and the place of one entry, so reordering it shows
    // up here.
    void capsTheShownContextLength()
    {
        QCOMPARE(shownContextLength(QString()), 0);
        QCOMPARE(shownContextLength(QString(2345, QLatin1Char('x'))), 2345);
        QCOMPARE(shownContextLength(QString(12000, QLatin1Char('x'))), 10000);
        QCOMPARE(translationLanguages().size(), 12);
        QCOMPARE(translationLanguages()[8].code, QStringLiteral("korean"));
    }
};

// Runs with a core application and no GUI, so the functions tested here must not need windows or a
// display.
QTEST_GUILESS_MAIN(TestPanelPresentation)
#include "tst_panelpresentation.moc"

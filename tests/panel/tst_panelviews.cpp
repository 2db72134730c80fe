// The panels as a person meets them: every face rendered to a picture, and
// the clicks, hovers and switches that drive the controller.

#include "PanelFixture.h"
#include "panel/ContextModeInputView.h"
#include "panel/ContextModePanelView.h"
#include "panel/ContextModeResultView.h"
#include "panel/ContextModeTabBarView.h"
#include "panel/ContextModeToolbarView.h"
#include "panel/FloatingPanelContentView.h"
#include "panel/FloatingPanelView.h"
#include "panel/InteractiveDiffTextView.h"
#include "panel/MoreActionsView.h"
#include "panel/PanelFooterView.h"
#include "panel/ResultView.h"
#include "panel/TabBarView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tovella;
using namespace tovella::test;
using Face = PanelPresentation::ResultFace;
using State = PanelPresentation::ContextResultState;

namespace {

// Pictures go where TOVELLA_PANEL_FACES points, else to a temporary folder.
QString facesFolder()
{
    QString folder = qEnvironmentVariable("TOVELLA_PANEL_FACES");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("tovella-panel-faces"));
    QDir().mkpath(folder);
    return folder;
}

void render(QWidget *window, const QString &name)
{
    QApplication::processEvents();
    window->adjustSize();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QDir(facesFolder()).filePath(name + QStringLiteral(".png"))));
}

ResultView *resultView(FloatingPanelController &c)
{
    return c.panelWindow()->findChild<ResultView *>();
}

void click(QPushButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    button->click();
}

QPushButton *buttonNamed(QWidget *root, const QString &name)
{
    // Widgets added to a shown window appear once the event loop ran.
    QApplication::processEvents();
    for (QPushButton *b : root->findChildren<QPushButton *>(name)) {
        if (b->isVisibleTo(root))
            return b;
    }
    return nullptr;
}

void hover(QWidget *widget, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

} // namespace

class TestPanelViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rewritePanelFaces()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        const QString selection = QStringLiteral("I has a apple and <b>she</b> dont like it. Line two of the "
                                                 "selection goes on.\nThird line.\nFourth line is cut.");
        c.showPanelDirectly(selection, QPointF(500, 500));
        FloatingPanelView *panel = c.panelWindow();
        QVERIFY(panel->findChild<QLabel *>(QStringLiteral("selectionPreview")));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("selectionPreview"))->textFormat(), Qt::PlainText);
        render(panel, QStringLiteral("panel-1-initial"));

        // Processing: first the spinner, then the text with a small spinner.
        f.answer({ScriptedResponse::events({"data: {\"content\":\"I have an apple and <b>she</b>\"}\n\n",
                                               "data: {\"content\":\" doesn't like it.\"}\n\n"},
            700)});
        click(panel->contentView()->tabBar()->button(FloatingPanelTab::fixGrammar));
        QCOMPARE(c.selectedTab(), std::optional(FloatingPanelTab::fixGrammar));
        QCOMPARE(resultView(c)->face(), Face::processing);
        render(panel, QStringLiteral("panel-2-processing"));
        QTRY_VERIFY(!c.result().isEmpty());
        QVERIFY(!buttonNamed(panel, QStringLiteral("replace")));
        render(panel, QStringLiteral("panel-3-streaming"));
        QTRY_VERIFY(!c.isProcessing());

        // After a grammar fix: the comparison, with its caption and buttons.
        QCOMPARE(resultView(c)->face(), Face::result);
        InteractiveDiffTextView *diff = resultView(c)->diffView();
        QVERIFY(diff);
        QCOMPARE(diff->width(), 368);
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("caption"))->text(),
            QStringLiteral("Fixes grammar, spelling, and punctuation"));
        const GrammarCorrection first = diff->items()[1].correction;
        QCOMPARE(first.id(), QStringLiteral("1_hasa_havean"));
        hover(diff->correctionWidget(first.id()), true);
        QCOMPARE(diff->hoveredCorrectionId(), std::optional(first.id()));
        QVERIFY(diff->controls());
        QVERIFY(diff->controls()->findChild<QPushButton *>(QStringLiteral("addToDictionary")));
        render(panel, QStringLiteral("panel-4-grammar-result"));

        // "Keep original" restores the wording and the comparison is redone.
        click(diff->controls()->findChild<QPushButton *>(QStringLiteral("keepOriginal")));
        QCOMPARE(c.result(), QStringLiteral("I has a apple and <b>she</b> doesn't like it."));
        QTRY_VERIFY(!diff->controls());
        QCOMPARE(diff->rewrittenText(), c.result());
        QVERIFY(!diff->correctionWidget(first.id()));

        // Copy shows its feedback for a moment.
        ResultView *view = resultView(c);
        click(buttonNamed(panel, QStringLiteral("copy")));
        QVERIFY(view->showsCopiedFeedback());
        QCOMPARE(buttonNamed(panel, QStringLiteral("copy"))->text(), QStringLiteral("Copied!"));
        QCOMPARE(f.pasteboard.string(), std::optional(c.result()));
        render(panel, QStringLiteral("panel-5-copied"));
        QTRY_VERIFY_WITH_TIMEOUT(!view->showsCopiedFeedback(), 3000);

        // Errors show alone, without buttons.
        f.answer({ScriptedResponse::text(500, R"({"error":"The model is busy"})", "application/json")});
        click(buttonNamed(panel, QStringLiteral("retry")));
        QTRY_COMPARE(resultView(c)->face(), Face::error);
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("errorText"))->text(),
            QStringLiteral("The model is busy"));
        QVERIFY(!buttonNamed(panel, QStringLiteral("retry")));
        render(panel, QStringLiteral("panel-6-error"));

        // An answer equal to the selection: nothing needed changing.
        f.answer({PanelFixture::stream({"  NO_CHANGE\n"})});
        click(panel->contentView()->tabBar()->button(FloatingPanelTab::rewrite));
        QTRY_COMPARE(resultView(c)->face(), Face::noChange);
        render(panel, QStringLiteral("panel-7-no-change"));

        // Another action's result is plain selectable text.
        f.answer({PanelFixture::stream({"A tidy, <i>plain</i> answer."})});
        click(panel->contentView()->tabBar()->button(FloatingPanelTab::prompt));
        QTRY_COMPARE(resultView(c)->face(), Face::result);
        QVERIFY(!resultView(c)->diffView());
        auto *text = panel->findChild<QLabel *>(QStringLiteral("resultText"));
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(f.sentBodies().last().value("text").toString(),
            selection + QStringLiteral("\n\nText:\n") + selection);
        render(panel, QStringLiteral("panel-8-result"));

        // An answer with no text leaves the empty face.
        f.answer({ScriptedResponse::events({"\n"})});
        click(panel->contentView()->tabBar()->button(FloatingPanelTab::rewrite));
        QTRY_COMPARE(resultView(c)->face(), Face::empty);
        render(panel, QStringLiteral("panel-9-empty"));
    }

    void moreTabShowsActionsLanguagesAndResults()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("Hola, buenos días"), QPointF(500, 500));
        FloatingPanelView *panel = c.panelWindow();
        click(panel->contentView()->tabBar()->button(FloatingPanelTab::more));
        QVERIFY(f.server.requests("/api/rewrite").empty());
        auto *more = panel->findChild<MoreActionsView *>();
        QVERIFY(more);
        for (const char *title : {"Make Concise", "Expand", "Summarize", "Translate"})
            QVERIFY2(panel->findChild<QPushButton *>(QString::fromLatin1(title)), title);
        render(panel, QStringLiteral("panel-10-more"));

        click(panel->findChild<QPushButton *>(QStringLiteral("Translate")));
        QVERIFY(more->showLanguages());
        QVERIFY(f.server.requests("/api/rewrite").empty());
        render(panel, QStringLiteral("panel-11-languages"));
        click(buttonNamed(panel, QStringLiteral("back")));
        QVERIFY(!more->showLanguages());
        click(panel->findChild<QPushButton *>(QStringLiteral("Translate")));

        f.answer({PanelFixture::stream({"Hello, good morning"})});
        click(panel->findChild<QPushButton *>(QStringLiteral("spanish")));
        QTRY_VERIFY(more->resultView() && !c.isProcessing());
        QCOMPARE(f.sentBodies().last().value("language").toString(), QStringLiteral("spanish"));
        QCOMPARE(more->resultView()->face(), Face::result);
        // "More" again clears the result and, the view surviving, shows the languages.
        click(panel->contentView()->tabBar()->button(FloatingPanelTab::more));
        QVERIFY(c.result().isEmpty());
        QCOMPARE(panel->findChild<MoreActionsView *>(), more);
        QVERIFY(more->showLanguages());
    }

    void footerListsTheCatalogueInSections()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(500, 500));
        PanelFooterView *footer = c.panelWindow()->contentView()->footer();
        QComboBox *menu = footer->menu();
        QVERIFY(menu->count() > 0);
        QCOMPARE(menu->itemText(0), QStringLiteral("Fast"));
        QCOMPARE(menu->currentData().toString(), c.selectedModelId());
        const int last = menu->count() - 1;
        const QString id = menu->itemData(last).toString();
        QVERIFY(!id.isEmpty());
        footer->selectModel(id);
        QCOMPARE(c.selectedModelId(), id);
        QCOMPARE(menu->currentIndex(), last);
        QVERIFY(!f.defaults.stringValue(QStringLiteral("selectedModel")));
        c.setSelectedModelId(QStringLiteral("no-such-model"));
        QCOMPARE(menu->currentIndex(), -1);
    }

    void diffViewOffersWhatEachCorrectionAllows()
    {
        QList<GrammarCorrection> reverted, added;
        InteractiveDiffTextView view([&](const GrammarCorrection &c) { reverted.append(c); },
            [&](const GrammarCorrection &c) { added.append(c); }, Qt::red, Qt::darkGreen);
        view.setFixedWidth(368);
        view.setTexts(QStringLiteral("we was going really home"), QStringLiteral("we were going home now"));
        view.show();
        // "really" was only removed: never hovered, never offered.
        QWidget *removal = view.correctionWidget(QStringLiteral("3_really_"));
        QVERIFY(removal);
        hover(removal, true);
        QVERIFY(!view.hoveredCorrectionId());
        QVERIFY(!view.controls());
        // "now" was only added: Keep original alone.
        QWidget *addition = view.correctionWidget(QStringLiteral("5__now"));
        QVERIFY(addition);
        hover(addition, true);
        QVERIFY(view.controls());
        QVERIFY(view.controls()->findChild<QPushButton *>(QStringLiteral("keepOriginal")));
        QVERIFY(!view.controls()->findChild<QPushButton *>(QStringLiteral("addToDictionary")));
        hover(addition, false);
        QVERIFY(!view.hoveredCorrectionId());
        // A replacement offers both; the text left unchanged keeps it reverted.
        QWidget *replacement = view.correctionWidget(QStringLiteral("1_was_were"));
        hover(replacement, true);
        view.controls()->findChild<QPushButton *>(QStringLiteral("addToDictionary"))->click();
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().originalWords, QStringList {"was"});
        QVERIFY(view.revertedCorrections().contains(QStringLiteral("1_was_were")));
        QApplication::processEvents();
        QVERIFY(!view.controls());
        hover(replacement, true);
        QVERIFY(!view.controls());
        QVERIFY(reverted.isEmpty());
        // The same texts again are not compared again.
        const QUuid token = view.items().first().token.id;
        view.setTexts(QStringLiteral("we was going really home"), QStringLiteral("we were going home now"));
        QCOMPARE(view.items().first().token.id, token);
    }

    void contextPanelFaces()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(
            QStringLiteral("From: Bob\nAre we still on for lunch on Friday?"), QPointF(600, 700));
        ContextModePanelView *panel = c.contextPanelWindow();
        QCOMPARE(panel->resultView()->state(), State::runEmpty);
        QPushButton *run = buttonNamed(panel, QStringLiteral("run"));
        QVERIFY(run && !run->isEnabled());
        QCOMPARE(panel->toolbar()->countLabel()->text(), QStringLiteral("46 chars"));
        // Unlike the rewrite panel, this one takes the keyboard, into its editor.
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QCOMPARE(QApplication::focusWidget(), panel->input()->editor());
        render(panel, QStringLiteral("context-1-empty"));

        f.answer({PanelFixture::stream({"Yes, Friday works. ", "See you at noon."}, 600)});
        panel->input()->editor()->setPlainText(QStringLiteral("yes friday ok"));
        QCOMPARE(c.contextModeInput(), QStringLiteral("yes friday ok"));
        click(buttonNamed(panel, QStringLiteral("run")));
        QCOMPARE(panel->resultView()->state(), State::running);
        render(panel, QStringLiteral("context-2-running"));
        QTRY_COMPARE(panel->resultView()->state(), State::result);
        QVERIFY(!buttonNamed(panel, QStringLiteral("back")));
        render(panel, QStringLiteral("context-3-result"));

        // Switching the context off hides Suggest Reply and the count.
        panel->toolbar()->contextSwitch()->click();
        QVERIFY(!c.contextEnabled());
        QVERIFY(panel->tabBar()->button(ContextModeTab::suggestReply)->isHidden());
        QVERIFY(panel->toolbar()->countLabel()->isHidden());
        panel->toolbar()->contextSwitch()->click();

        f.answer({PanelFixture::stream({R"(["Confirm Friday at noon", "Suggest Saturday instead"])"}),
            PanelFixture::stream({"Friday at noon is perfect."})});
        panel->tabBar()->select(ContextModeTab::suggestReply);
        QVERIFY(panel->input()->isHidden());
        QTRY_COMPARE(panel->resultView()->state(), State::suggestionList);
        render(panel, QStringLiteral("context-4-suggestions"));
        const QList<QPushButton *> options = panel->findChildren<QPushButton *>(QStringLiteral("suggestion"));
        QCOMPARE(options.size(), 2);
        click(options.first());
        QTRY_COMPARE(panel->resultView()->state(), State::result);
        QCOMPARE(f.sentBodies().last().value("text").toString(),
            QStringLiteral("Write a reply that: Confirm Friday at noon"));
        render(panel, QStringLiteral("context-5-reply"));
        click(buttonNamed(panel, QStringLiteral("back")));
        QCOMPARE(panel->resultView()->state(), State::suggestionList);

        f.answer({ScriptedResponse::text(500, R"({"error":"Backend unavailable"})", "application/json")});
        click(buttonNamed(panel, QStringLiteral("refresh")));
        QTRY_COMPARE(panel->resultView()->state(), State::error);
        render(panel, QStringLiteral("context-6-error"));
        // Back on a tab with text typed, that text is run at once; the
        // request ends before the panel goes.
        f.answer({PanelFixture::stream({"Noon works for me."})});
        panel->tabBar()->select(ContextModeTab::prompt);
        QVERIFY(!c.errorMessage());
        QVERIFY(!panel->input()->isHidden());
        QCOMPARE(panel->resultView()->state(), State::running);
        QTRY_COMPARE(panel->resultView()->state(), State::result);
        QCOMPARE(c.result(), QStringLiteral("Noon works for me."));
    }
};

QTEST_MAIN(TestPanelViews)
#include "tst_panelviews.moc"

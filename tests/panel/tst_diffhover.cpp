// The word comparison under the real pointer on an X display: resting on a
// correction raises its buttons, wandering across the text moves them along,
// and the buttons take a correction back and protect a word, all with real
// motion, crossing and button events.

#include "PanelFixture.h"
#include "X11Pointer.h"
#include "panel/FloatingPanelContentView.h"
#include "panel/FloatingPanelView.h"
#include "panel/InteractiveDiffTextView.h"
#include "panel/ResultView.h"
#include "panel/TabBarView.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

const QString selection = QStringLiteral("teh cat sat on teh mat and she dont like it");
const QString corrected = QStringLiteral("the cat sat on the mat and she doesn't like it");

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// The drawn word of a correction.
QLabel *wordIn(QWidget *unit, const QString &text)
{
    for (QLabel *label : unit->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return label;
    }
    return nullptr;
}

// The correction whose new words read text.
QString correctionAdding(const InteractiveDiffTextView *diff, const QString &text)
{
    for (const DisplayItem &item : diff->items()) {
        if (item.isCorrection && item.correction.correctedWords.join(u' ') == text)
            return item.correction.id();
    }
    return {};
}

QPushButton *controlsButton(const InteractiveDiffTextView *diff, const QString &name)
{
    return diff->controls() ? diff->controls()->findChild<QPushButton *>(name) : nullptr;
}

// Rests the pointer on a correction's new word; its buttons show.
bool restOn(const InteractiveDiffTextView *diff, const QString &id, const QString &word)
{
    // A comparison made anew shows its words once the event loop ran.
    QLabel *label = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        QWidget *unit = diff->correctionWidget(id);
        label = unit ? wordIn(unit, word) : nullptr;
        return label != nullptr;
    });
    if (!shown || !movePointerTo(centreOf(label)))
        return false;
    return QTest::qWaitFor([&] {
        return diff->hoveredCorrectionId() == id && diff->controls() && diff->controls()->isVisible();
    });
}

// Goes from the correction up onto one of its buttons, the way a hand does:
// across to the button's column inside the correction, then straight up.
bool reachButton(const InteractiveDiffTextView *diff, const QString &id, const QString &name)
{
    QPushButton *button = controlsButton(diff, name);
    QWidget *unit = diff->correctionWidget(id);
    if (!button || !unit)
        return false;
    const QPoint target = centreOf(button);
    if (!movePointerTo(QPoint(target.x(), centreOf(unit).y())) || !movePointerTo(target, 3))
        return false;
    QTest::qWait(50);
    return diff->hoveredCorrectionId() == id && controlsButton(diff, name) == button && button->isVisible()
        && button->underMouse();
}

} // namespace

class TestDiffHover : public QObject
{
    Q_OBJECT

    // Opens the panel over the selection, settled where it shows.
    static FloatingPanelView *openPanel(PanelFixture &f)
    {
        f.answer({PanelFixture::stream({corrected.toStdString()})});
        f.controller->showPanelDirectly(selection, QPointF(500, 400));
        FloatingPanelView *panel = f.controller->panelWindow();
        if (!QTest::qWaitForWindowExposed(panel) || !QTest::qWaitFor([&] {
                return panel->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly).isEmpty();
            }))
            return nullptr;
        return panel;
    }

private Q_SLOTS:
    void pointerUsesTheCorrectionsButtons()
    {
        PanelFixture f(false);
        FloatingPanelController &c = *f.controller;
        FloatingPanelView *panel = openPanel(f);
        QVERIFY(panel);
        // Fix Grammar chosen with the pointer, which then rests off the text.
        QVERIFY(movePointerTo(
            centreOf(panel->contentView()->tabBar()->button(FloatingPanelTab::fixGrammar)), 40));
        QVERIFY(clickHere());
        QTRY_VERIFY_WITH_TIMEOUT(!c.isProcessing() && !c.result().isEmpty(), 10'000);
        QCOMPARE(c.result(), corrected);
        InteractiveDiffTextView *diff = panel->findChild<ResultView *>()->diffView();
        QVERIFY(diff);
        QTRY_VERIFY(diff->isVisible());

        // Onto the green "the": the buttons rise above it.
        const QString first = diff->items().first().correction.id();
        QVERIFY(restOn(diff, first, QStringLiteral("the")));
        QVERIFY(controlsButton(diff, QStringLiteral("keepOriginal")));
        QVERIFY(controlsButton(diff, QStringLiteral("addToDictionary")));
        QVERIFY(diff->controls()->geometry().bottom()
            < diff->correctionWidget(first)->mapTo(panel, QPoint(0, 1)).y());

        // Across the line and back: each correction in turn, none on a plain word.
        const QString second = diff->items().at(4).correction.id();
        QVERIFY(second != first && diff->items().at(4).isCorrection);
        QVERIFY(restOn(diff, second, QStringLiteral("the")));
        QLabel *cat = nullptr;
        for (QLabel *label : diff->findChildren<QLabel *>()) {
            if (label->text() == u"cat")
                cat = label;
        }
        QVERIFY(movePointerTo(centreOf(cat)));
        QTRY_VERIFY(!diff->hoveredCorrectionId());
        QTRY_VERIFY(!diff->controls());
        QVERIFY(restOn(diff, first, QStringLiteral("the")));

        // Up onto "Keep original": the buttons stay while the pointer crosses
        // to them, and a click takes this "the" back.
        QVERIFY(reachButton(diff, first, QStringLiteral("keepOriginal")));
        QVERIFY(clickHere());
        const QString kept = QStringLiteral("teh cat sat on the mat and she doesn't like it");
        QTRY_COMPARE(c.result(), kept);
        QTRY_COMPARE(diff->rewrittenText(), kept);

        // "doesn't" protects "dont" and takes it back.
        const qsizetype protectedBefore = f.whitelist.whitelistWords().size();
        const QString rest = correctionAdding(diff, QStringLiteral("doesn't"));
        QVERIFY(!rest.isEmpty());
        QVERIFY(restOn(diff, rest, QStringLiteral("doesn't")));
        QVERIFY(reachButton(diff, rest, QStringLiteral("addToDictionary")));
        QVERIFY(clickHere());
        QTRY_COMPARE(c.result(), QStringLiteral("teh cat sat on the mat and she dont like it"));
        QCOMPARE(f.whitelist.whitelistWords().size(), protectedBefore + 1);
        QVERIFY(f.whitelist.whitelistWords().contains(QStringLiteral("dont")));
        QTRY_COMPARE(diff->rewrittenText(), c.result());
        QVERIFY(!correctionAdding(diff, QStringLiteral("the")).isEmpty());
        QVERIFY(panel->isVisible());
    }

    // Leaving the buttons for elsewhere lowers them; leaving them back onto
    // their correction keeps them.
    void buttonsFollowThePointerOff()
    {
        PanelFixture f(false);
        FloatingPanelController &c = *f.controller;
        FloatingPanelView *panel = openPanel(f);
        QVERIFY(panel);
        panel->contentView()->tabBar()->button(FloatingPanelTab::fixGrammar)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!c.isProcessing() && !c.result().isEmpty(), 10'000);
        InteractiveDiffTextView *diff = panel->findChild<ResultView *>()->diffView();
        QTRY_VERIFY(diff && diff->isVisible());

        const QString first = diff->items().first().correction.id();
        QVERIFY(restOn(diff, first, QStringLiteral("the")));
        QVERIFY(reachButton(diff, first, QStringLiteral("keepOriginal")));
        QWidget *bar = diff->controls();
        QVERIFY(restOn(diff, first, QStringLiteral("the")));
        QCOMPARE(diff->controls(), bar);
        QVERIFY(reachButton(diff, first, QStringLiteral("addToDictionary")));
        // Straight up and away from the buttons.
        QVERIFY(movePointerTo(centreOf(bar) - QPoint(0, 40), 3));
        QTRY_VERIFY(!diff->hoveredCorrectionId());
        QTRY_VERIFY(!diff->controls());
        QCOMPARE(c.result(), corrected);
    }
};

QTEST_MAIN(TestDiffHover)
#include "tst_diffhover.moc"

// The agent's panel: what it shows and allows in each state, the proposal
// card's fields, scrolling, sending, focus, and the glass controls.

#include "FakeRunningApplications.h"
#include "ManualClock.h"
#include "Screenshots.h"
#include "ScriptedConversation.h"
#include "agent/AgentChatView.h"
#include "agent/AgentConversation.h"
#include "agent/AgentInputBar.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentOverlayWindowController.h"
#include "agent/AgentStatusRow.h"
#include "agent/AgentTurnRow.h"
#include "agent/ProposalCardView.h"
#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"
#include "ui/GlassActionButton.h"
#include "ui/GlassDots.h"
#include "ui/WrappingLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

// Puts a real panel and its controller over a scripted conversation, pushes states, turns, keys
// and clicks into them, and reads back what the widgets draw. Delayed scrolls wait on a manual
// clock that the tests advance themselves, while layout, animation and window activation run on
// the real event loop, so geometry is measured after polling settled(). The helpers turn a
// proposal card or a row into strings and rectangles that can be compared with expected ones.
// ActionProposal is declared to the meta-type system because data rows carry it in a QVariant.
Q_DECLARE_METATYPE(tovella::ActionProposal)

using namespace tovella;
using Role = ConversationTurn::Role;
using test::ScriptedConversation;

namespace {

// Stands in for a tool call the backend would send. Leaving out the parameters gives a card with
// nothing to list, and the default summary is text that shows up just on cards that draw the
// summary.
ActionProposal proposal(const QString &action, const QJsonObject &parameters = {},
    const QString &summary = QStringLiteral("Do the thing"))
{
    // The braces fill ActionProposal in its own member order, with the summary second and the
    // parameters third, while this helper takes them the other way round. The id is the same in
    // every test because nothing here tells two proposals apart by it.
    return {action, summary, parameters, QStringLiteral("toolu_1")};
}

// Lays out what is pending and tells whether the window is shown in full:
// no row or card on its way in, no scroll under way.
bool settled(AgentOverlayView *view)
{
    // Layout requests are posted, not run at once. Delivering them here for all receivers means
    // the checks below and the geometry read afterwards belong to the current content and not to
    // the previous pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!view->isVisible() || view->chatView()->isScrolling())
        return false;
    // A graphics effect on a descendant is taken as the sign that it is still coming in. A widget
    // that kept an effect for good would therefore hold this at false and make every
    // QTRY_VERIFY(settled(...)) time out.
    const QList<QWidget *> children = view->findChildren<QWidget *>();
    return std::none_of(children.cbegin(), children.cend(), [](QWidget *w) { return w->graphicsEffect(); });
}

// Whether the widget has the height its text takes at its width.
bool hasRoom(const QWidget *widget)
{
    // heightForWidth() gives -1 for a widget that has neither a layout nor a height rule of its
    // own, and then this holds at any height. The check says something about wrapping texts, whose
    // needed height grows as the width shrinks.
    return widget->height() >= widget->heightForWidth(widget->width());
}

// Whether the widget has room for its text and lies wholly inside each of
// the widgets around it, up to the window: nothing of it is cut off.
bool wholeInSight(const QWidget *widget)
{
    if (!widget->isVisible() || !hasRoom(widget))
        return false;
    const QWidget *window = widget->window();
    // Everything is compared in the window's coordinates, so the rectangles of parents at
    // different depths can be tested against one another.
    const QRect shown(widget->mapTo(window, QPoint()), widget->size());
    // isVisible() stays true for a widget that a parent clips, so each ancestor's rectangle is
    // checked. For example, a label covering rows 100 to 149 fails if a surrounding viewport ends
    // at row 139, even though the window itself is taller.
    for (const QWidget *around = widget->parentWidget(); around; around = around->parentWidget()) {
        if (!QRect(around->mapTo(window, QPoint()), around->size()).contains(shown))
            return false;
    }
    return true;
}

// The card's details as drawn, top to bottom: "row Label=text",
// "block Label=text" or "summary =text", each value as its widget draws it.
QStringList drawnFields(ProposalCardView *card)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Captions are tied to their values by QLabel's buddy link, so the map goes from the value
    // widget to its caption. A value that no label points at has no entry and is reported below as
    // the summary.
    QHash<const QWidget *, QString> labels;
    for (QLabel *label : card->findChildren<QLabel *>()) {
        if (label->buddy())
            labels.insert(label->buddy(), label->text());
    }
    QList<QWidget *> values;
    for (WrappingLabel *value : card->findChildren<WrappingLabel *>())
        values.append(value);
    for (QPlainTextEdit *value : card->findChildren<QPlainTextEdit *>())
        values.append(value);
    // findChildren() returns widgets in tree order and the two kinds were collected one after the
    // other, so neither says where a value stands on the card. Sorting by the top edge in the
    // card's coordinates gives the reading order, which needs the layout pass made at the start.
    std::sort(values.begin(), values.end(), [card](QWidget *a, QWidget *b) {
        return a->mapTo(card, QPoint()).y() < b->mapTo(card, QPoint()).y();
    });
    QStringList fields;
    for (QWidget *value : std::as_const(values)) {
        // Hidden values are left out, so an expected list also proves that nothing beyond it is on
        // view.
        if (!value->isVisible())
            continue;
        // Two kinds of widget were collected, so a failed cast to WrappingLabel means a
        // QPlainTextEdit, which is why the other branch can use static_cast.
        if (auto *label = qobject_cast<WrappingLabel *>(value)) {
            // Cut short by the card's layout, the text would not all show.
            if (!hasRoom(label))
                fields.append(QStringLiteral("clipped ") + label->text());
            else if (labels.contains(label))
                fields.append(QStringLiteral("row %1=%2").arg(labels.value(label), label->shownText()));
            else
                fields.append(QStringLiteral("summary =") + label->shownText());
        } else {
            // toPlainText() returns the whole document, including what is scrolled out of sight. A
            // block is therefore compared with its full text, while a row is compared with the
            // possibly shortened text it draws.
            fields.append(QStringLiteral("block %1=%2")
                              .arg(labels.value(value), static_cast<QPlainTextEdit *>(value)->toPlainText()));
        }
    }
    return fields;
}

// The value of the card's only row, as drawn.
WrappingLabel *onlyRowValue(ProposalCardView *card)
{
    // Null unless the card holds exactly one WrappingLabel, so callers check the result before
    // using it. Their proposals carry a single parameter and an action whose card does not draw
    // the summary, which would count as a second label.
    const QList<WrappingLabel *> values = card->findChildren<WrappingLabel *>();
    return values.size() == 1 ? values.first() : nullptr;
}

// Whether the widget lies wholly inside the chat's visible area.
bool insideViewport(AgentChatView *chat, const QWidget *widget)
{
    // Viewport coordinates move with the scroll position: a row scrolled 30 pixels above the top
    // edge has y = -30 and fails, and so does one whose last pixel row lies below the bottom edge.
    const QRect shown(widget->mapTo(chat->viewport(), QPoint()), widget->size());
    return chat->viewport()->rect().contains(shown);
}

// A panel with its controller over a scripted conversation and a manual clock.
struct Panel
{
    // The controller creates the window; view is just a shortcut to it and is not deleted here.
    // Nothing is shown until a test starts the conversation or sets a state.
    Panel()
        : controller(&conversation, &running, &clock)
        , view(controller.overlayWindow())
    { }
    QLineEdit *field() const { return view->inputBar()->field(); }
    QWidget *sendButton() const { return view->inputBar()->sendButton(); }
    // An empty string means that the list has no status row, which lets a data row state "none"
    // without a pointer check.
    QString statusRow() const
    {
        return view->chatView()->statusRow() ? view->chatView()->statusRow()->identity() : QString();
    }

    // The declaration order matters. The controller is given pointers to these three, so they must
    // be built before it, and because members are destroyed in reverse order they also outlive it.
    ScriptedConversation conversation;
    test::FakeRunningApplications running;
    test::ManualClock clock;
    AgentOverlayWindowController controller;
    AgentOverlayView *view;
};

const QString longBody = [] {
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines.append(QStringLiteral("Line %1 of a long message body that goes on.").arg(i));
    return lines.join(QLatin1Char('\n'));
}();

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name
// ending in _data if there is one. Tests that show the panel build their own Panel, so
// conversation, clock and widgets start afresh. The clipboard and the palette belong to the whole
// application and do carry over from test to test.
class TestAgentOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEachState_data()
    {
        // "typing" covers the field and the send button together, as both follow the same rule.
        // "statusRow" is the row's identity and "statusText" what it reads, which is checked just
        // where a row is expected.
        QTest::addColumn<AgentState>("state");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("statusRow");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("statusText");
        QTest::newRow("idle") << AgentState::idle() << false << QString() << false << false << QString();
        QTest::newRow("ready") << AgentState::ready() << true << QString() << false << true << QString();
        QTest::newRow("thinking") << AgentState::thinking() << true << QStringLiteral("thinking") << false
                                  << false << QStringLiteral("Thinking...");
        QTest::newRow("executing") << AgentState::executing() << true << QStringLiteral("executing") << false
                                   << false << QStringLiteral("Running action...");
        QTest::newRow("proposing") << AgentState::proposing(proposal(QStringLiteral("open_url"))) << true
                                   << QString() << true << false << QString();
        // The tags in the message are there to be shown. The status row must give back the same
        // characters, so a label that read them as rich text would not pass.
        QTest::newRow("error") << AgentState::error(QStringLiteral("<b>Server</b> said no")) << true
                               << QStringLiteral("error") << false << false
                               << QStringLiteral("<b>Server</b> said no");
    }

    void followsEachState()
    {
        QFETCH(AgentState, state);
        QFETCH(bool, shown);
        QFETCH(QString, statusRow);
        QFETCH(bool, card);
        QFETCH(bool, typing);
        QFETCH(QString, statusText);

        Panel panel;
        QVERIFY(!panel.view->isVisible());
        panel.conversation.startConversation();
        QVERIFY(panel.view->isVisible());
        // The field gets text first because the send button is also disabled while the field is
        // empty. With "hello" in it, the button's state depends on the conversation's state alone.
        panel.field()->setText(QStringLiteral("hello"));
        // Starting the conversation already leads to ready, so the step through thinking makes the
        // "ready" row a real change back, with the field disabled and then enabled again.
        panel.conversation.setState(AgentState::thinking());
        panel.conversation.setState(state);

        QCOMPARE(panel.view->isVisible(), shown);
        QCOMPARE(panel.statusRow(), statusRow);
        if (!statusRow.isEmpty())
            QCOMPARE(panel.view->chatView()->statusRow()->text(), statusText);
        QCOMPARE(panel.view->proposalCard() != nullptr, card);
        QCOMPARE(panel.field()->isEnabled(), typing);
        QCOMPARE(panel.sendButton()->isEnabled(), typing);
        // Activation is granted by the window system some time after it is asked for, so it is
        // polled. The focus can be compared directly once the window is active.
        if (typing) {
            // Back in ready, the keyboard is in the field again.
            QTRY_VERIFY(panel.view->isActiveWindow());
            QCOMPARE(QApplication::focusWidget(), panel.field());
        }
        // Texts from outside are never read as markup.
        for (QLabel *label : panel.view->findChildren<QLabel *>())
            QVERIFY(label->textFormat() == Qt::PlainText || !label->pixmap().isNull());
    }

    void opensFocusedOnTheField()
    {
        Panel panel;
        panel.conversation.startConversation();
        QTRY_VERIFY(panel.view->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), panel.field());
        // An empty field leaves nothing to send, so the button is off although the state is ready.
        QVERIFY(!panel.sendButton()->isEnabled());
        QCOMPARE(panel.view->size(), QSize(480, 650));
        // The one row is the turn that a conversation begins with. Later counts include it.
        QCOMPARE(panel.view->chatView()->turnRows().size(), 1);

        // Thinking straight from a hidden panel shows it and makes it key.
        Panel other;
        // startConversation() is left out on purpose here, so the panel has to open on the state
        // change itself without passing through ready.
        other.conversation.setState(AgentState::thinking());
        QVERIFY(other.view->isVisible());
        QTRY_VERIFY(other.view->isActiveWindow());
    }

    void sendsTheTextAsTyped()
    {
        Panel panel;
        panel.conversation.startConversation();

        // Only blanks: no send button, and Return clears the field and adds nothing.
        QTest::keyClicks(panel.field(), QStringLiteral("   "));
        QVERIFY(!panel.sendButton()->isEnabled());
        QTest::keyClick(panel.field(), Qt::Key_Return);
        QCOMPARE(panel.field()->text(), QString());
        // The blanks did reach the conversation, which shows that the panel does not filter what
        // Return sends. It is the conversation that adds no turn, hence the log still at one entry
        // and the state still ready.
        QCOMPARE(panel.conversation.sent, QStringList {QStringLiteral("   ")});
        QCOMPARE(panel.conversation.conversationLog().size(), 1);
        QCOMPARE(panel.conversation.state(), AgentState::ready());

        // The button hands the text over untrimmed.
        QTest::keyClicks(panel.field(), QStringLiteral("  mail Anna  "));
        QVERIFY(panel.sendButton()->isEnabled());
        QTest::mouseClick(panel.sendButton(), Qt::LeftButton);
        QCOMPARE(panel.conversation.sent.last(), QStringLiteral("  mail Anna  "));
        QCOMPARE(panel.field()->text(), QString());
        QCOMPARE(panel.conversation.state(), AgentState::thinking());
        // The opening turn and the message just sent. The thinking row on view at this point is a
        // status row and is not counted among the turns.
        QCOMPARE(panel.view->chatView()->turnRows().size(), 2);
        QCOMPARE(panel.view->chatView()->turnRows().last()->role(), Role::user);
    }

    void keepsUnsentTextAcrossConversations()
    {
        Panel panel;
        panel.conversation.startConversation();
        QTest::keyClicks(panel.field(), QStringLiteral("half a thought"));
        // Closing ends the conversation and hides the window, but the view and its field live as
        // long as the controller. That is why the text is still there when the next conversation
        // opens the same window.
        QTest::mouseClick(panel.view->closeButton(), Qt::LeftButton);
        QVERIFY(panel.conversation.state().isIdle());
        QVERIFY(!panel.view->isVisible());
        panel.conversation.startConversation();
        QCOMPARE(panel.field()->text(), QStringLiteral("half a thought"));
    }

    void closesInEveryState_data()
    {
        // In these three states the field takes no typing, so closing has to work without it.
        QTest::addColumn<AgentState>("state");
        QTest::newRow("thinking") << AgentState::thinking();
        QTest::newRow("proposing") << AgentState::proposing(proposal(QStringLiteral("send_email")));
        QTest::newRow("error") << AgentState::error(QStringLiteral("Failed: no network"));
    }

    void closesInEveryState()
    {
        QFETCH(AgentState, state);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.setState(state);
        QVERIFY(panel.view->closeButton()->isEnabled());
        QTest::mouseClick(panel.view->closeButton(), Qt::LeftButton);
        // Counts the requests to end, not just the final state: a click reported by both the
        // button and the hidden window would give 2.
        QCOMPARE(panel.conversation.ends, 1);
        QVERIFY(!panel.view->isVisible());
    }

    void escapeEndsTheConversationOnce()
    {
        Panel panel;
        panel.conversation.startConversation();
        // Waits for the focus so that the key arrives in a panel that is active, as it would for a
        // user.
        QTRY_COMPARE(QApplication::focusWidget(), panel.field());
        QTest::keyClick(panel.field(), Qt::Key_Escape);
        // Were the key handled by the field and then again by the window around it, the count
        // would be 2.
        QCOMPARE(panel.conversation.ends, 1);
        QVERIFY(!panel.view->isVisible());
    }

    void givesTheKeyboardBack()
    {
        Panel panel;
        const FrontmostApplication editor {
            QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 4242, 77};
        // Set before the conversation starts, because once the panel has opened it is the panel
        // that has the keyboard, and the window to return to could no longer be read from the
        // desktop.
        panel.running.frontmost = editor;
        panel.conversation.startConversation();
        QTRY_VERIFY(panel.view->isActiveWindow());
        // State changes while the panel is up must not hand the keyboard back or forget whose it
        // was. After thinking, ready and the end there is still one activation, for window 77.
        panel.conversation.setState(AgentState::thinking());
        panel.conversation.setState(AgentState::ready());
        panel.conversation.endConversation();
        QCOMPARE(panel.running.activations.size(), 1);
        QCOMPARE(panel.running.activations.first().window, quint64(77));

        // Hidden once more, nothing is given back twice.
        panel.conversation.endConversation();
        QCOMPARE(panel.running.activations.size(), 1);
    }

    void scrollsToWhatMatters()
    {
        Panel panel;
        panel.conversation.startConversation();
        // Thirty turns make the list longer than its visible area. With fewer rows the scroll bar
        // could have a maximum of 0, and every position check below would pass without any
        // scrolling.
        for (int i = 0; i < 30; ++i)
            panel.conversation.addTurn(
                i % 2 ? Role::assistant : Role::user, QStringLiteral("Turn %1").arg(i));
        AgentChatView *chat = panel.view->chatView();
        QScrollBar *bar = chat->verticalScrollBar();
        const QString lastTurn = chat->rowIdentities().last();
        // The scroll is due on the manual clock, so nothing moves until the clock reaches the
        // delay. The target is chosen at that moment, and the movement itself then takes real
        // time, which is why the bar's value is polled.
        panel.clock.advance(AgentChatView::scrollDelayMs);
        QCOMPARE(chat->scrollTarget(), lastTurn);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // Pairs a state with the identity of the row its scroll must aim at. A proposal has no
        // status row, so its target is still the last turn.
        struct Step
        {
            AgentState state;
            QString target;
        };
        const QList<Step> steps {
            {AgentState::thinking(), QStringLiteral("thinking")},
            {AgentState::proposing(proposal(QStringLiteral("open_url"))), lastTurn},
            {AgentState::executing(), QStringLiteral("executing")},
            // The error is the only report of the failure: it is brought into view.
            {AgentState::error(QStringLiteral("Action failed: no")), QStringLiteral("error")},
        };
        for (const Step &step : steps) {
            // From the top of the list, so every step has to scroll.
            bar->setValue(0);
            panel.conversation.setState(step.state);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Stops one millisecond short of the delay, then waits in real time so that a scroll
            // begun too early would have moved the bar. The advance by 1 afterwards reaches the
            // delay exactly.
            panel.clock.advance(AgentChatView::scrollDelayMs - 1);
            QTest::qWait(20);
            QVERIFY2(bar->value() == 0, "scrolled before its delay");
            panel.clock.advance(1);
            QCOMPARE(chat->scrollTarget(), step.target);
            QTRY_VERIFY(!chat->isScrolling());
            QWidget *target = chat->row(step.target);
            QVERIFY(target);
            // At the bottom edge of the list, whole.
            QVERIFY2(insideViewport(chat, target), qPrintable(step.target));
            // Together with the check above this pins the row to the bottom: in a viewport 400
            // pixels high, the edge just below the row must lie between 387 and 400. A row that
            // was merely somewhere in view would not pass.
            QVERIFY(target->mapTo(chat->viewport(), QPoint(0, target->height())).y()
                >= chat->viewport()->height() - 12 - 1);
        }

        // Quick changes: each delayed scroll reads the state it finds.
        panel.conversation.setState(AgentState::ready());
        panel.conversation.setState(AgentState::thinking());
        panel.clock.advance(AgentChatView::scrollDelayMs);
        QCOMPARE(chat->scrollTarget(), QStringLiteral("thinking"));
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    // A failed first message: the error's whole text is in view, even when
    // it is long, and unbroken runs in it wrap.
    void errorCanBeRead_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("short") << QStringLiteral("Failed: Model overloaded");
        // Two runs without a space, 40 and 300 characters long, in a message of 356. The second
        // has no place to break, so the label must split it in the middle to keep it inside the
        // panel.
        QTest::newRow("long") << QStringLiteral("Network error: ") + QString(40, u'x') + QStringLiteral(" ")
                + QString(300, u'y');
    }

    void errorCanBeRead()
    {
        QFETCH(QString, message);
        Panel panel;
        panel.conversation.startConversation();
        QTest::keyClicks(panel.field(), QStringLiteral("Write a long letter to Anna about the move"));
        QTest::keyClick(panel.field(), Qt::Key_Return);
        // Runs off the scroll that sending the message asked for. The one measured below is then
        // the error's own.
        panel.clock.advance(AgentChatView::scrollDelayMs);
        panel.conversation.setState(AgentState::error(message));
        panel.clock.advance(AgentChatView::scrollDelayMs);
        QTRY_VERIFY(settled(panel.view));
        AgentChatView *chat = panel.view->chatView();
        WrappingLabel *text = chat->statusRow()->messageLabel();
        QVERIFY(text);
        QVERIFY(hasRoom(text));
        QVERIFY2(insideViewport(chat, text),
            qPrintable(QStringLiteral("%1 in %2")
                           .arg(QString::number(text->mapTo(chat->viewport(), QPoint()).y()),
                               QString::number(chat->viewport()->height()))));
        // Equality with the full message also rules out an ellipsis: an error is not shortened in
        // the way a card's values are.
        QCOMPARE(text->shownText(), message);
        // A space at which a line wraps may hang past the edge without being seen, so the line is
        // trimmed before it is measured.
        for (const QString &line : text->shownLines())
            QVERIFY(text->fontMetrics().horizontalAdvance(line.trimmed()) <= text->width());
    }

    void addsRowsWithoutRebuilding()
    {
        Panel panel;
        panel.conversation.startConversation();
        for (int i = 0; i < 500; ++i)
            panel.conversation.addTurn(Role::assistant, QStringLiteral("Turn %1").arg(i));
        AgentChatView *chat = panel.view->chatView();
        // Taken after the 500 additions, so the comparison below isolates the effect of a single
        // further turn. The first row is kept as a pointer: the same address afterwards means that
        // the existing widgets were left in place.
        const int rebuilds = chat->rebuildCount();
        AgentTurnRow *first = chat->turnRows().first();
        panel.conversation.addTurn(Role::user, QStringLiteral("one more"));
        // 500 added in the loop, one opening turn and the one just added.
        QCOMPARE(chat->turnRows().size(), 502);
        QCOMPARE(chat->rebuildCount(), rebuilds);
        QCOMPARE(chat->turnRows().first(), first);

        // A conversation that starts over is built anew.
        panel.conversation.endConversation();
        panel.conversation.startConversation();
        QCOMPARE(chat->turnRows().size(), 1);
    }

    void showsTurnsByRole_data()
    {
        // The role travels as an int and is cast back in the test. The symbol is expected for
        // system turns alone and depends on how their text begins: the two kinds of failure
        // message get the triangle, other system text the check mark.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("done") << int(Role::system) << QStringLiteral("Email sent") << "checkmark.circle.fill";
        QTest::newRow("action failed")
            << int(Role::system) << QStringLiteral("Action failed: Mail is not running")
            << "exclamationmark.triangle.fill";
        QTest::newRow("execution failed") << int(Role::system) << QStringLiteral("Failed to execute: no")
                                          << "exclamationmark.triangle.fill";
        QTest::newRow("user") << int(Role::user) << QStringLiteral("<i>not italic</i> ") + longBody.left(400)
                              << QString();
        QTest::newRow("assistant") << int(Role::assistant) << longBody.left(400) << QString();
    }

    void showsTurnsByRole()
    {
        QFETCH(int, role);
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.addTurn(Role(role), text);
        // Gives the new row its layout pass, without which the bubble's geometry and the text's
        // height would still be unset.
        QApplication::processEvents();
        AgentTurnRow *row = panel.view->chatView()->turnRows().last();
        // Drawn as written, markup and all, every line of it.
        QCOMPARE(row->textLabel()->shownText(), text);
        QVERIFY(hasRoom(row->textLabel()));
        QCOMPARE(row->symbolName(), symbol);
        const QRect bubble = row->bubble()->geometry();
        // The sender decides the side: a user's bubble touches the right edge and leaves the gap
        // on the left, an assistant's the reverse. QRect::right() is the last column inside the
        // rectangle, so in a row 440 pixels wide a flush bubble ends at 439.
        if (Role(role) == Role::user) {
            QVERIFY(bubble.left() >= AgentTurnRow::farEdgeGap);
            QCOMPARE(bubble.right(), row->width() - 1);
        } else if (Role(role) == Role::assistant) {
            QCOMPARE(bubble.left(), 0);
            QVERIFY(bubble.right() <= row->width() - AgentTurnRow::farEdgeGap);
        }
        // Text can be selected in what the user and the assistant wrote, but not in the system's
        // notes about actions.
        QCOMPARE(row->textLabel()->isSelectable(), Role(role) != Role::system);
    }

    // A run without spaces (a link, a path) wraps inside its bubble or pill:
    // every character is drawn, and no line is wider than the text's room.
    void longRunsWrap_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("user") << int(Role::user);
        QTest::newRow("assistant") << int(Role::assistant);
        QTest::newRow("system") << int(Role::system);
    }

    void longRunsWrap()
    {
        QFETCH(int, role);
        // 160 characters in one run, which makes a turn of 168 with the words around it.
        const QString url = QStringLiteral("https://example.com/") + QString(140, u'a');
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.addTurn(Role(role), QStringLiteral("See ") + url + QStringLiteral(" now"));
        QTRY_VERIFY(settled(panel.view));
        AgentTurnRow *row = panel.view->chatView()->turnRows().last();
        WrappingLabel *text = row->textLabel();
        const QStringList lines = text->shownLines();
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join(u'|')));
        // The lines are joined with nothing between them, so this holds only if wrapping neither
        // drops a character, the spaces at the breaks included, nor adds a hyphen.
        QCOMPARE(lines.join(QString()), QStringLiteral("See ") + url + QStringLiteral(" now"));
        for (const QString &line : lines)
            QVERIFY(text->fontMetrics().horizontalAdvance(line.trimmed()) <= text->width());
        QVERIFY(hasRoom(text));
        // The text stays inside its bubble, and the bubble inside the row.
        QVERIFY(row->bubble()->rect().contains(QRect(text->mapTo(row->bubble(), QPoint()), text->size())));
        QVERIFY(row->rect().contains(row->bubble()->geometry()));
    }

    // A pasted message longer than the field's usual limit is taken whole.
    void takesALongMessageWhole()
    {
        Panel panel;
        panel.conversation.startConversation();
        QString message;
        // QLineEdit holds 32,767 characters unless told otherwise and silently cuts a longer
        // paste. The sentence has 43 characters, so the loop stops after 931 rounds at 40,033,
        // well past that limit.
        while (message.size() < 40'000)
            message += QStringLiteral("All work and no play makes a long message. ");
        // Goes through the clipboard and paste(), the way such a text really arrives. Setting it
        // from code would not exercise the paste.
        QApplication::clipboard()->setText(message);
        panel.field()->paste();
        QCOMPARE(panel.field()->text().size(), message.size());
        QTest::keyClick(panel.field(), Qt::Key_Return);
        QCOMPARE(panel.conversation.sent, QStringList {message});
    }

    // A message of one unbroken run goes out whole; its bubble shows its
    // start and marks the cut, and a far longer text takes no more room.
    void longRunShowsItsStartInTheBubble()
    {
        Panel panel;
        panel.conversation.startConversation();
        const QString message(40'000, u'w');
        QApplication::clipboard()->setText(message);
        panel.field()->paste();
        QTest::keyClick(panel.field(), Qt::Key_Return);
        QCOMPARE(panel.conversation.sent, QStringList {message});
        // Two and a half times as long as the message sent and made of the same letter, so both
        // bubbles must come out alike if the cut depends on a limit and not on the length.
        panel.conversation.addTurn(Role::assistant, QString(100'000, u'w'));
        QTRY_VERIFY(settled(panel.view));
        const QList<AgentTurnRow *> rows = panel.view->chatView()->turnRows();
        AgentTurnRow *sent = rows[rows.size() - 2];
        AgentTurnRow *answer = rows.last();
        QCOMPARE(sent->role(), Role::user);
        for (AgentTurnRow *row : {sent, answer}) {
            WrappingLabel *text = row->textLabel();
            QVERIFY(hasRoom(text));
            const QString shown = text->shownLines().join(QString());
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown.right(20)));
            // The ellipsis is one character, so taking off the last one leaves the text's own
            // beginning. The user's message serves for the answer as well because both consist of
            // the same letter.
            QVERIFY(message.startsWith(shown.chopped(1)));
            QVERIFY(shown.size() < message.size() / 2);
            for (const QString &line : text->shownLines())
                QVERIFY(text->fontMetrics().horizontalAdvance(line) <= text->width());
        }
        QCOMPARE(answer->textLabel()->shownText(), sent->textLabel()->shownText());
        // Asked at a width the rows were not laid out for, where a height worked out from the
        // whole text would differ greatly between 40,000 and 100,000 characters.
        QCOMPARE(answer->heightForWidth(120), sent->heightForWidth(120));
        QCOMPARE(answer->height(), sent->height());
    }

    void cardShowsWhatTheActionUses_data()
    {
        QTest::addColumn<ActionProposal>("proposal");
        QTest::addColumn<QString>("insertTarget");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QStringList>("fields");
        // Short for a QString from a literal, to keep the rows below readable. Parameters are
        // spelled with the keys that the tools use, while the expected fields carry the captions
        // drawn on the card.
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        const QJsonArray two {s("anna@example.com"), s("ben@example.com")};

        // Several recipients are joined with a comma and a space in one row. The body is a
        // scrolled block, so all 120 lines of it are expected and not just the first few.
        QTest::newRow("email") << proposal(s("send_email"),
            {{s("from"), s("me@example.com")}, {s("to"), two}, {s("cc"), QJsonArray {s("cc@example.com")}},
                {s("bcc"), QJsonArray {s("bcc@example.com")}}, {s("subject"), s("Lunch")},
                {s("body"), longBody}})
                               << QString() << s("Send Email") << s("envelope.fill") << s("Send")
                               << QStringList {s("row From=me@example.com"),
                                      s("row To=anna@example.com, ben@example.com"),
                                      s("row Cc=cc@example.com"), s("row Bcc=bcc@example.com"),
                                      s("row Subject=Lunch"), s("block Body=") + longBody};
        // A recipient may come as one string instead of a list. A subject of the wrong type and an
        // empty body give no field at all, so the card shows neither an empty caption nor a
        // converted 42.
        QTest::newRow("email to one string, subject a number, empty body")
            << proposal(s("draft_email"),
                   {{s("to"), s("anna@example.com")}, {s("subject"), 42}, {s("body"), s("")}})
            << QString() << s("Draft Email") << s("envelope.open.fill") << s("Create")
            << QStringList {s("row To=anna@example.com")};
        // Here the empty body is shown as an empty block, unlike in the email above, so the user
        // sees that the message has no text.
        QTest::newRow("message with empty body")
            << proposal(s("send_message"),
                   {{s("to"), s("+15550100")}, {s("body"), s("")}, {s("service"), s("SMS")}})
            << QString() << s("Send Message") << s("message.fill") << s("Send")
            << QStringList {s("row To=+15550100"), s("row Service=SMS"), s("block Message=")};
        // This action takes a single recipient as a string. A list is not turned into one, so the
        // card has no "To" row.
        QTest::newRow("message to a list is left out")
            << proposal(s("send_message"), {{s("to"), two}, {s("body"), s("hi")}}) << QString()
            << s("Send Message") << s("message.fill") << s("Send") << QStringList {s("block Message=hi")};
        QTest::newRow("note") << proposal(
            s("create_note"), {{s("title"), s("Ideas")}, {s("body"), longBody}, {s("folder"), s("Work")}})
                              << QString() << s("Create Note") << s("note.text") << s("Create")
                              << QStringList {s("row Title=Ideas"), s("row Folder=Work"),
                                     s("block Content=") + longBody};
        // A parameter that is not given leaves no trace: there is no row for the due date, and
        // those present keep their fixed order.
        QTest::newRow("reminder without due date")
            << proposal(s("create_reminder"),
                   {{s("title"), s("Call Ben")}, {s("notes"), s("about Friday")}, {s("list"), s("Personal")}})
            << QString() << s("Create Reminder") << s("bell.fill") << s("Set")
            << QStringList {s("row Title=Call Ben"), s("row List=Personal"), s("row Notes=about Friday")};
        // Dates are drawn as the characters received, offset included, without being converted to
        // local time or to another format.
        QTest::newRow("event") << proposal(s("create_calendar_event"),
            {{s("title"), s("Review")}, {s("start_date"), s("2026-03-15T14:00:00+01:00")},
                {s("end_date"), s("2026-03-15T15:00:00+01:00")}, {s("location"), s("Room 2")},
                {s("notes"), s("Bring slides")}, {s("calendar"), s("Work")}})
                               << QString() << s("Create Event") << s("calendar") << s("Create")
                               << QStringList {s("row Event=Review"),
                                      s("row Start=2026-03-15T14:00:00+01:00"),
                                      s("row End=2026-03-15T15:00:00+01:00"), s("row Location=Room 2"),
                                      s("row Calendar=Work"), s("row Notes=Bring slides")};
        // This action has the general card: the summary first, then the changes it can show. The
        // event's id is not shown, and a location of 7 is left out because it is not a string.
        QTest::newRow("event change") << proposal(s("edit_calendar_event"),
            {{s("event_id"), s("E1")}, {s("start_date"), s("2026-03-16T09:00:00Z")}, {s("location"), 7}},
            s("Move the event")) << QString()
                                      << s("Action") << s("hand.raised.fill") << s("Yes")
                                      << QStringList {s("summary =Move the event"),
                                             s("row Start=2026-03-16T09:00:00Z")};
        QTest::newRow("url") << proposal(s("open_url"), {{s("url"), s("https://example.com/?q=<b>")}})
                             << QString() << s("Open URL") << s("safari") << s("Open")
                             << QStringList {s("row URL=https://example.com/?q=<b>")};
        // Without its parameter the card still has its title and buttons, but no row.
        QTest::newRow("url missing") << proposal(s("open_url")) << QString() << s("Open URL") << s("safari")
                                     << s("Open") << QStringList {};
        QTest::newRow("reveal") << proposal(
            s("reveal_in_finder"), {{s("path"), s("/tmp/a")}}, s("Show /tmp/a"))
                                << QString() << s("Show in File Manager") << s("folder.fill") << s("Show")
                                << QStringList {s("summary =Show /tmp/a")};
        QTest::newRow("insert into an application")
            << proposal(s("insert_text"), {{s("text"), s("Dear Anna,")}}) << s("Mail") << s("Insert Text")
            << s("text.cursor") << s("Insert")
            << QStringList {s("row Into=Mail"), s("block Text=Dear Anna,")};
        // An empty target means that there is no window to insert into, and the card then names
        // the clipboard as the destination.
        QTest::newRow("insert with nowhere to go")
            << proposal(s("insert_text"), {{s("text"), s("Dear Anna,")}}) << QString() << s("Insert Text")
            << s("text.cursor") << s("Insert")
            << QStringList {s("row Into=Clipboard"), s("block Text=Dear Anna,")};
        // A scrolled text far longer than anyone reads on a card is cut, and
        // says so, before it is laid out.
        const QString megabyte = QString(1 << 20, u'w');
        // 1,048,576 characters go in, and 20,000 plus the ellipsis are expected back from the
        // block.
        QTest::newRow("insert a megabyte") << proposal(s("insert_text"), {{s("text"), megabyte}}) << QString()
                                           << s("Insert Text") << s("text.cursor") << s("Insert")
                                           << QStringList {s("row Into=Clipboard"),
                                                  s("block Text=") + megabyte.left(20'000) + QChar(0x2026)};
        // The target is set to Mail, yet not even the "Into" row is expected: without a text the
        // card has no destination to name.
        QTest::newRow("insert without text") << proposal(s("insert_text")) << s("Mail") << s("Insert Text")
                                             << s("text.cursor") << s("Insert") << QStringList {};
        // An action the card does not know falls back to the general title, icon and "Yes", with
        // the summary as its only field.
        QTest::newRow("unknown tool")
            << proposal(s("frobnicate"), {}, s("Frobnicate it")) << QString() << s("Action")
            << s("hand.raised.fill") << s("Yes") << QStringList {s("summary =Frobnicate it")};
    }

    void cardShowsWhatTheActionUses()
    {
        QFETCH(ActionProposal, proposal);
        QFETCH(QString, insertTarget);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(QString, confirm);
        QFETCH(QStringList, fields);

        Panel panel;
        // Must be in place before the proposal is set, since that state change is what brings up
        // the card that names the target.
        panel.conversation.insertTarget = insertTarget;
        panel.conversation.startConversation();
        panel.conversation.setState(AgentState::proposing(proposal));
        ProposalCardView *card = panel.view->proposalCard();
        QVERIFY(card);
        QTRY_VERIFY(settled(panel.view));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("proposalTitle"))->text(), title);
        QCOMPARE(ProposalCardView::proposalIcon(proposal.action), icon);
        // Comparing whole lists checks order, captions, values and omissions in one step. A row
        // cut short by the layout would appear as "clipped ..." and fail here too.
        QCOMPARE(drawnFields(card), fields);

        const QList<GlassActionButton *> buttons = card->buttons();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->text(), confirm);
        QCOMPARE(buttons[1]->text(), QStringLiteral("Edit"));
        QCOMPARE(buttons[2]->text(), QStringLiteral("Cancel"));

        // Scrolled texts are whole and stay within their bounds.
        for (auto *block : card->findChildren<QPlainTextEdit *>()) {
            // Searched for in the joined list because a block's text has line breaks of its own
            // and stands behind its caption in the expected entry.
            QVERIFY(fields.join(QLatin1Char('\n')).contains(block->toPlainText()));
            QVERIFY2(block->height() >= 40 && block->height() <= 300,
                qPrintable(QString::number(block->height())));
        }
        test::saveShot(
            panel.view, QStringLiteral("card-") + QString(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    // A value longer than three lines shows three, the last ending with an
    // ellipsis; a link always shows its scheme and host whole.
    void cardCutsLongValues_data()
    {
        QTest::addColumn<ActionProposal>("proposal");
        // What the drawn text starts with, and how many lines it takes (-1:
        // three or more).
        QTest::addColumn<QString>("shownStart");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        const auto s = [](const char *text) { return QString::fromUtf8(text); };

        QTest::newRow("short") << proposal(s("send_email"), {{s("subject"), s("Lunch")}}) << s("Lunch") << 1
                               << false;
        QTest::newRow("long subject") << proposal(s("send_email"), {{s("subject"), longBody.left(600)}})
                                      << longBody.left(100) << 3 << true;
        // A host of 124 characters, ending in the part that decides where the link leads. It must
        // be drawn whole even if that takes more than three lines, hence the -1 below; the cut
        // falls in the query behind it.
        const QString host = s("accounts.example.com.") + QString(90, u'x') + s(".evil.example");
        QTest::newRow("long host") << proposal(
            s("open_url"), {{s("url"), s("https://") + host + s("/login?next=") + QString(200, u'n')}})
                                   << s("https://") + host << -1 << true;
        QStringList addresses;
        for (int i = 0; i < 60; ++i)
            addresses.append(QStringLiteral("person%1@example.com").arg(i));
        QTest::newRow("sixty addresses")
            << proposal(s("send_email"), {{s("to"), QJsonArray::fromStringList(addresses)}})
            << addresses.mid(0, 3).join(s(", ")) << 3 << true;
        // Each line is short, so here it is the number of lines and not the width that forces the
        // cut. What shows is "one", "two" and "three" followed by the ellipsis.
        QTest::newRow("five-line note")
            << proposal(s("create_reminder"), {{s("notes"), s("one\ntwo\nthree\nfour\nfive")}})
            << s("one\ntwo\nthree") << 3 << true;
        QTest::newRow("one megabyte") << proposal(s("send_email"), {{s("subject"), QString(1 << 20, u'm')}})
                                      << QString(40, u'm') << 3 << true;
    }

    void cardCutsLongValues()
    {
        QFETCH(ActionProposal, proposal);
        QFETCH(QString, shownStart);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.setState(AgentState::proposing(proposal));
        QTRY_VERIFY(settled(panel.view));
        WrappingLabel *value = onlyRowValue(panel.view->proposalCard());
        QVERIFY(value);
        QVERIFY(hasRoom(value));
        const QStringList drawn = value->shownLines();
        const QString shown = value->shownText();
        if (lines > 0)
            QCOMPARE(drawn.size(), lines);
        else
            QVERIFY2(drawn.size() >= 3, qPrintable(drawn.join(u'|')));
        QVERIFY2(shown.startsWith(shownStart), qPrintable(shown));
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        // A value that fits must be drawn unchanged, and a cut one must differ from its text. This
        // catches an ellipsis that was part of the value itself.
        QCOMPARE(shown == value->text(), !cut);
        // Whatever shows is the value's own beginning, and each line fits.
        if (cut)
            QVERIFY(value->text().startsWith(shown.chopped(1)));
        for (const QString &line : drawn)
            QVERIFY(value->fontMetrics().horizontalAdvance(line.trimmed()) <= value->width());
        // A full last line: the cut wastes no room that was there.
        if (cut && !shown.contains(u'\n'))
            QVERIFY(value->fontMetrics().horizontalAdvance(drawn.last()) > value->width() * 3 / 4);
        test::saveShot(
            panel.view, QStringLiteral("card-cut-") + QString(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    // Where a link leads always shows: its scheme, its host whole, and what
    // of the user part and the path there is room for, each cut marked.
    void cardShowsWhereALinkLeads_data()
    {
        QTest::addColumn<QString>("url");
        // What shows, in order, with nothing but cut characters between.
        QTest::addColumn<QStringList>("shownParts");
        // In a URL, everything between the slashes and the "@" is the user part. The text begins
        // like a link to accounts.example.com, but once the end is appended the host is
        // evil.example, so that is what must be in view.
        const QString start = QStringLiteral("https://accounts.example.com");
        const QString end = QStringLiteral("@evil.example/login");
        // The longest link has 28 + 100,000 + 19 characters. All three lengths expect the same
        // parts, because the cut keeps both ends and takes out the middle.
        for (const int length : {300, 1'000, 100'000})
            QTest::addRow("user part of %d", length)
                << start + QString(length, u'u') + end << QStringList {start, QStringLiteral("\u2026") + end};
        const QString path = QStringLiteral("/") + QString(100'000, u'p');
        // Two cuts in one value: one in the user part, just before the "@", and one in the path.
        // At least the path's first letter must show before the closing ellipsis.
        QTest::newRow("long user part and path")
            << start + QString(2'000, u'u') + QStringLiteral("@evil.example") + path
            << QStringList {start, QStringLiteral("\u2026@evil.example/p"), QStringLiteral("\u2026")};
        // A name longer than any resolver takes: its end, which decides where
        // it leads, shows.
        QString name;
        // Ten labels of 60 letters with their dots make 610 characters, and the end brings the
        // name to 622. A DNS name has at most 253 in its written form.
        for (int i = 0; i < 10; ++i)
            name += QString(60, u'a') + u'.';
        QTest::newRow("overlong host")
            << QStringLiteral("https://") + name + QStringLiteral("evil.example/login")
            << QStringList {QStringLiteral("https://"), QStringLiteral("\u2026"),
                   QStringLiteral(".evil.example/login")};
    }

    void cardShowsWhereALinkLeads()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, shownParts);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.setState(
            AgentState::proposing(proposal(QStringLiteral("open_url"), {{"url", url}})));
        QTRY_VERIFY(settled(panel.view));
        WrappingLabel *value = onlyRowValue(panel.view->proposalCard());
        QVERIFY(value);
        // Every drawn line of the value is in sight, the card's buttons too.
        QVERIFY(wholeInSight(value));
        for (GlassActionButton *button : panel.view->proposalCard()->buttons())
            QVERIFY(wholeInSight(button));
        const QStringList drawn = value->shownLines();
        const QString shown = drawn.join(QString());
        // A link may take more lines than the three other values get, but eight is the limit, so
        // that the buttons below it stay in sight.
        QVERIFY2(drawn.size() <= 8, qPrintable(drawn.join(u'|')));
        for (const QString &line : drawn)
            QVERIFY(value->fontMetrics().horizontalAdvance(line) <= value->width());
        // The parts in order; what lies between them is what was cut.
        QVERIFY2(shown.startsWith(shownParts.first()), qPrintable(shown));
        QVERIFY2(shown.endsWith(shownParts.last()), qPrintable(shown));
        qsizetype at = 0;
        for (const QString &part : shownParts) {
            const qsizetype found = shown.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" in ") + shown));
            at = found + part.size();
        }
        QVERIFY(shown.size() < 400);
        // A screen reader reads what shows.
        QCOMPARE(value->accessibleName(), shown);
        // The cut comes before any layout: at any width the value takes
        // lines for what shows, never for the whole link.
        QVERIFY(value->heightForWidth(20) < 200 * value->fontMetrics().lineSpacing());
        test::saveShot(
            panel.view, QStringLiteral("card-link-") + QString(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void cardButtonsAndReturn()
    {
        Panel panel;
        panel.conversation.startConversation();
        // Leaves text in the field, so that a Return handled by mistake would have something to
        // send and would show up in the "sent" list.
        QTest::keyClicks(panel.field(), QStringLiteral("draft"));
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("send_email"))));
        // Nothing on the panel is a default button, and no card button takes the keyboard.
        QVERIFY(panel.view->findChildren<QPushButton *>().isEmpty());
        for (GlassActionButton *button : panel.view->proposalCard()->buttons())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);

        // Return, wherever the keyboard is, confirms nothing.
        QTest::keyClick(panel.field(), Qt::Key_Return);
        // With the field disabled no widget may have the focus at all, and sending a key to a null
        // widget would abort the test.
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(panel.view, Qt::Key_Return);
        // Key_Enter is the keypad's key, which Qt reports apart from Key_Return. Both have to
        // leave the proposal alone.
        QTest::keyClick(panel.view, Qt::Key_Enter);
        QCOMPARE(panel.conversation.confirms, 0);
        QCOMPARE(panel.conversation.sent, QStringList());
        QVERIFY(panel.conversation.state().kind() == AgentState::Kind::proposing);

        // The confirm button confirms; the card goes with the proposal.
        QTest::mouseClick(panel.view->proposalCard()->buttons().first(), Qt::LeftButton);
        QCOMPARE(panel.conversation.confirms, 1);
        QCOMPARE(panel.conversation.state(), AgentState::executing());
        QVERIFY(!panel.view->proposalCard());

        // Every button ends the proposal it belongs to and its card goes away, so a new one is set
        // before each further click and the buttons are fetched again from the new card.
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("open_url"))));
        QTest::mouseClick(panel.view->proposalCard()->buttons()[1], Qt::LeftButton);
        QCOMPARE(panel.conversation.changes, 1);
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("open_url"))));
        QTest::mouseClick(panel.view->proposalCard()->buttons()[2], Qt::LeftButton);
        QCOMPARE(panel.conversation.cancels, 1);
        QCOMPARE(panel.conversation.state(), AgentState::thinking());
        // The unsent text has survived three proposals and the disabling of the field that came
        // with them.
        QCOMPARE(panel.field()->text(), QStringLiteral("draft"));
    }

    void glassDotsStartAfreshEachShowing()
    {
        // The dots need a shown parent, because hide() and show() on a child reach it as events
        // just while its window is visible.
        QWidget host;
        auto *dots = new GlassDots(&host);
        QCOMPARE(dots->size(), QSize(24, 6));
        host.show();
        QVERIFY(dots->isAnimating());
        // No events run between show() and this line, so the animation must stand at its very
        // start. The polling that follows lets real time pass.
        QCOMPARE(dots->dotProgress(0), 0.0);
        QTRY_VERIFY(dots->dotProgress(0) > 0.2);
        dots->hide();
        QVERIFY(!dots->isAnimating());
        // Hiding puts the progress back to 0 at once, so the next showing cannot flash the
        // position where the last one stopped.
        QCOMPARE(dots->dotProgress(0), 0.0);
        dots->show();
        QVERIFY(dots->isAnimating());
        QCOMPARE(dots->dotProgress(0), 0.0);

        // A button without a title still draws its symbol inside its capsule.
        GlassActionButton empty(QString(), QStringLiteral("checkmark"), Qt::green, {});
        // The button is in no layout, so it takes the size it asks for itself. grab() then draws
        // it without a window on the display.
        empty.resize(empty.sizeHint());
        const QImage drawn = empty.grab().toImage();
        // Counts the pixels that are not fully transparent. QRect's right() and bottom() still
        // belong to the rectangle, hence the "<=" in both loops.
        const auto inked = [&drawn](QRect area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
            return count;
        };
        const QRect whole = drawn.rect();
        // The capsule reaches both ends; the symbol, in the tint at full
        // strength (the capsule has it faintly), sits between them.
        QVERIFY(inked(QRect(0, whole.height() / 2 - 1, 3, 3)) > 0);
        QVERIFY(inked(QRect(whole.width() - 3, whole.height() / 2 - 1, 3, 3)) > 0);
        int symbolInk = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QColor colour = drawn.pixelColor(x, y);
                // The colour alone would not do: pixelColor() gives a faint pixel its full hue, so
                // the capsule reads as green too. An alpha above 200 is what singles out the
                // symbol.
                if (colour.alpha() > 200 && colour.green() > colour.red() + 80
                    && colour.green() > colour.blue() + 80)
                    ++symbolInk;
            }
        }
        QVERIFY2(symbolInk >= 6, qPrintable(QString::number(symbolInk)));
        QCOMPARE(empty.focusPolicy(), Qt::NoFocus);
    }

    void speaksTheInterfaceLanguage()
    {
        // Gives the language setting a file of its own, so the user's is not touched. The folder,
        // the store and the manager are declared in this order because each must outlive the next.
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        LanguageManager languages(&defaults);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.addTurn(Role::user, QStringLiteral("Send Anna the notes"));
        languages.setSelectedLanguage(AppLanguage::german);
        panel.conversation.setState(AgentState::thinking());
        QCOMPARE(panel.field()->placeholderText(), QStringLiteral("Nachricht eingeben..."));
        // Checks just that the text has left English, without tying the test to the wording of the
        // translation.
        QVERIFY(panel.view->chatView()->statusRow()->text() != QStringLiteral("Thinking..."));
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("send_email"),
            {{QStringLiteral("to"), QStringLiteral("anna@example.com")},
                {QStringLiteral("body"), QStringLiteral("Hi Anna")}})));
        // Block labels follow the language; row labels, turns and values do not.
        QTRY_VERIFY(settled(panel.view));
        QCOMPARE(drawnFields(panel.view->proposalCard()),
            (QStringList {
                QStringLiteral("row To=anna@example.com"), QStringLiteral("block Inhalt=Hi Anna")}));
        QCOMPARE(panel.view->chatView()->turnRows().last()->textLabel()->text(),
            QStringLiteral("Send Anna the notes"));
        // A language switch while the panel is up reaches its fixed texts.
        languages.setSelectedLanguage(AppLanguage::english);
        // Polled, because here no state change follows the switch: the field has to pick up the
        // new text from the switch alone, which may take a pass of the event loop.
        QTRY_COMPARE(panel.field()->placeholderText(), QStringLiteral("Type a message..."));
        QCOMPARE(panel.view->titleLabel()->text(), QStringLiteral("Tovella Agent"));
    }

    void rendersEveryState_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        QTest::newRow("en") << QStringLiteral("en") << false;
        QTest::newRow("fr") << QStringLiteral("fr") << false;
        QTest::newRow("en-dark") << QStringLiteral("en") << true;
    }

    void rendersEveryState()
    {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        // The palette belongs to the application, so the one in use is kept to be put back for the
        // tests that follow.
        const QPalette light = QApplication::palette();
        if (dark) {
            QPalette palette = light;
            palette.setColor(QPalette::Window, QColor(40, 40, 44));
            palette.setColor(QPalette::WindowText, QColor(235, 235, 240));
            palette.setColor(QPalette::Base, QColor(30, 30, 34));
            palette.setColor(QPalette::Text, QColor(235, 235, 240));
            QApplication::setPalette(palette);
        }
        // A guard and not a last statement, because a failing QVERIFY returns from the middle of
        // the function and would otherwise leave the dark colours in place.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
        // The suffix keeps the dark pictures from overwriting the light ones. The language is
        // chosen below by the start of the string, so "en-dark" still selects English.
        if (dark)
            language += QStringLiteral("-dark");
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        LanguageManager languages(&defaults);
        languages.setSelectedLanguage(
            language.startsWith(u"fr") ? AppLanguage::french : AppLanguage::english);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.addTurn(
            Role::user, QStringLiteral("Email Anna that lunch moves to 1 pm, and cc Ben."));
        panel.conversation.addTurn(Role::assistant,
            QStringLiteral(
                "Sure. I'll draft it from your work account; tell me if you'd like another tone."));
        panel.conversation.addTurn(Role::system, QStringLiteral("Email sent to anna@example.com"));
        panel.conversation.addTurn(Role::system, QStringLiteral("Action failed: Mail is not running"));
        // "ready" has to stay ahead of "proposing": its picture is the one that the card's is
        // compared with.
        const QList<std::pair<QString, AgentState>> states {
            {QStringLiteral("ready"), AgentState::ready()},
            {QStringLiteral("thinking"), AgentState::thinking()},
            {QStringLiteral("executing"), AgentState::executing()},
            {QStringLiteral("error"),
                AgentState::error(QStringLiteral("Network error: The request timed out."))},
            {QStringLiteral("proposing"),
                AgentState::proposing(proposal(QStringLiteral("send_email"),
                    {{QStringLiteral("from"), QStringLiteral("me@example.com")},
                        {QStringLiteral("to"), QJsonArray {QStringLiteral("anna@example.com")}},
                        {QStringLiteral("cc"), QJsonArray {QStringLiteral("ben@example.com")}},
                        {QStringLiteral("subject"), QStringLiteral("Lunch moves to 1 pm")},
                        {QStringLiteral("body"), longBody.left(500)}}))},
        };
        AgentChatView *chat = panel.view->chatView();
        QImage readyPicture;
        for (const auto &[name, state] : states) {
            panel.conversation.setState(state);
            // The event loop lays the panel out within the scroll's delay.
            QTest::qWait(20);
            // Sets off the scroll that the new state has asked for. Without this it would stay
            // pending on the manual clock, and settled() would see a still list at the old
            // position.
            panel.clock.advance(AgentChatView::scrollDelayMs);
            // Taken once everything has come in and the list is still.
            QTRY_VERIFY(settled(panel.view));
            const QImage picture = panel.view->grab().toImage();
            test::saveShot(panel.view, QStringLiteral("state-%1-%2").arg(name, language));

            // The row the state is about is whole in the list.
            QWidget *current
                = chat->statusRow() ? static_cast<QWidget *>(chat->statusRow()) : chat->turnRows().last();
            // In ready and proposing the list has no status row, so the last turn is the row that
            // must be in view.
            QVERIFY2(insideViewport(chat, current), qPrintable(name));
            // Every text has its room: wrapped texts their height, the others their width.
            for (WrappingLabel *text : panel.view->findChildren<WrappingLabel *>()) {
                if (text->isVisible())
                    QVERIFY2(hasRoom(text), qPrintable(text->text()));
            }
            for (QLabel *label : panel.view->findChildren<QLabel *>()) {
                // Labels that wrap are left to the height check above. For the others a width
                // below the text's own would mean that a translation is cut off, which is why the
                // test also runs in French.
                if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap())
                    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                        qPrintable(label->text()));
            }
            QLineEdit *field = panel.field();
            // The placeholder gets no ellipsis of its own here, so it has to fit between the
            // field's text margins in each language.
            QVERIFY(field->fontMetrics().horizontalAdvance(field->placeholderText())
                <= field->width() - field->textMargins().left() - field->textMargins().right());

            // The picture: the panel is drawn.
            QVERIFY(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)) > 240);
            const auto region = [&](QWidget *widget) {
                // Clipped to the picture, so the loops below do not ask for pixels outside it.
                return QRect(widget->mapTo(panel.view, QPoint()), widget->size()).intersected(picture.rect());
            };
            if (name == u"ready")
                readyPicture = picture;
            if (name == u"error") {
                // The message is drawn in red.
                int red = 0;
                const QRect area = region(chat->statusRow()->messageLabel());
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const QColor colour = picture.pixelColor(x, y);
                        // Red must lead green by more than 60, which neutral text and its smoothed
                        // edges do not reach in the light or the dark palette.
                        red += colour.red() > colour.green() + 60 ? 1 : 0;
                    }
                QVERIFY2(red > 20, qPrintable(QString::number(red)));
            }
            if (name == u"proposing") {
                // The card is drawn where the list was.
                const QRect area = region(panel.view->proposalCard());
                int changed = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        changed += picture.pixel(x, y) != readyPicture.pixel(x, y) ? 1 : 0;
                // More than a tenth of the card's area must differ from the ready picture at the
                // same place: for a card of 440 by 300 pixels, over 13,200. The pictures can be
                // compared pixel by pixel because the panel keeps its size.
                QVERIFY2(changed > area.width() * area.height() / 10, qPrintable(QString::number(changed)));
            }
        }
    }
};

// Supplies a main() that creates the QApplication the widgets need and runs the slots. The
// generated moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestAgentOverlay)
#include "tst_agentoverlay.moc"

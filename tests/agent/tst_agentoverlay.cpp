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

#include <QApplication>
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

Q_DECLARE_METATYPE(tovella::ActionProposal)

using namespace tovella;
using Role = ConversationTurn::Role;
using test::ScriptedConversation;

namespace {

ActionProposal proposal(const QString &action, const QJsonObject &parameters = {},
    const QString &summary = QStringLiteral("Do the thing"))
{
    return {action, summary, parameters, QStringLiteral("toolu_1")};
}

QString fieldText(const ProposalCardView::Field &field)
{
    using Kind = ProposalCardView::Field::Kind;
    const char *kind = field.kind == Kind::row ? "row"
        : field.kind == Kind::scrollingBlock   ? "block"
                                               : "summary";
    return QStringLiteral("%1 %2=%3").arg(QLatin1String(kind), field.label, field.value);
}

// A panel with its controller over a scripted conversation and a manual clock.
struct Panel
{
    Panel()
        : controller(&conversation, &running, &clock)
        , view(controller.overlayWindow())
    { }
    QLineEdit *field() const { return view->inputBar()->field(); }
    QWidget *sendButton() const { return view->inputBar()->sendButton(); }
    QString statusRow() const
    {
        return view->chatView()->statusRow() ? view->chatView()->statusRow()->identity() : QString();
    }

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

class TestAgentOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEachState_data()
    {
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
        panel.field()->setText(QStringLiteral("hello"));
        panel.conversation.setState(AgentState::thinking());
        panel.conversation.setState(state);

        QCOMPARE(panel.view->isVisible(), shown);
        QCOMPARE(panel.statusRow(), statusRow);
        if (!statusRow.isEmpty())
            QCOMPARE(panel.view->chatView()->statusRow()->text(), statusText);
        QCOMPARE(panel.view->proposalCard() != nullptr, card);
        QCOMPARE(panel.field()->isEnabled(), typing);
        QCOMPARE(panel.sendButton()->isEnabled(), typing);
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
        QVERIFY(!panel.sendButton()->isEnabled());
        QCOMPARE(panel.view->size(), QSize(480, 650));
        QCOMPARE(panel.view->chatView()->turnRows().size(), 1);

        // Thinking straight from a hidden panel shows it and makes it key.
        Panel other;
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
        QCOMPARE(panel.view->chatView()->turnRows().size(), 2);
        QCOMPARE(panel.view->chatView()->turnRows().last()->role(), Role::user);
    }

    void keepsUnsentTextAcrossConversations()
    {
        Panel panel;
        panel.conversation.startConversation();
        QTest::keyClicks(panel.field(), QStringLiteral("half a thought"));
        QTest::mouseClick(panel.view->closeButton(), Qt::LeftButton);
        QVERIFY(panel.conversation.state().isIdle());
        QVERIFY(!panel.view->isVisible());
        panel.conversation.startConversation();
        QCOMPARE(panel.field()->text(), QStringLiteral("half a thought"));
    }

    void closesInEveryState_data()
    {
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
        QCOMPARE(panel.conversation.ends, 1);
        QVERIFY(!panel.view->isVisible());
    }

    void escapeEndsTheConversationOnce()
    {
        Panel panel;
        panel.conversation.startConversation();
        QTRY_COMPARE(QApplication::focusWidget(), panel.field());
        QTest::keyClick(panel.field(), Qt::Key_Escape);
        QCOMPARE(panel.conversation.ends, 1);
        QVERIFY(!panel.view->isVisible());
    }

    void givesTheKeyboardBack()
    {
        Panel panel;
        const FrontmostApplication editor {
            QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 4242, 77};
        panel.running.frontmost = editor;
        panel.conversation.startConversation();
        QTRY_VERIFY(panel.view->isActiveWindow());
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
        for (int i = 0; i < 30; ++i)
            panel.conversation.addTurn(
                i % 2 ? Role::assistant : Role::user, QStringLiteral("Turn %1").arg(i));
        AgentChatView *chat = panel.view->chatView();
        const QString lastTurn = chat->rowIdentities().last();
        panel.clock.advance(AgentChatView::scrollDelayMs);
        QCOMPARE(chat->scrollTarget(), lastTurn);
        QTRY_COMPARE(chat->verticalScrollBar()->value(), chat->verticalScrollBar()->maximum());

        struct Step
        {
            AgentState state;
            QString target;
        };
        const QList<Step> steps {
            {AgentState::thinking(), QStringLiteral("thinking")},
            {AgentState::proposing(proposal(QStringLiteral("open_url"))), lastTurn},
            {AgentState::executing(), QStringLiteral("executing")},
            // Never to the error row: the last turn stays in view.
            {AgentState::error(QStringLiteral("Action failed: no")), lastTurn},
        };
        for (const Step &step : steps) {
            panel.conversation.setState(step.state);
            panel.clock.advance(AgentChatView::scrollDelayMs - 1);
            QVERIFY(chat->scrollTarget() != step.target || step.target == lastTurn);
            panel.clock.advance(1);
            QCOMPARE(chat->scrollTarget(), step.target);
        }

        // Quick changes: each delayed scroll reads the state it finds.
        panel.conversation.setState(AgentState::ready());
        panel.conversation.setState(AgentState::thinking());
        panel.clock.advance(AgentChatView::scrollDelayMs);
        QCOMPARE(chat->scrollTarget(), QStringLiteral("thinking"));
        QTRY_COMPARE(chat->verticalScrollBar()->value(), chat->verticalScrollBar()->maximum());
    }

    void addsRowsWithoutRebuilding()
    {
        Panel panel;
        panel.conversation.startConversation();
        for (int i = 0; i < 500; ++i)
            panel.conversation.addTurn(Role::assistant, QStringLiteral("Turn %1").arg(i));
        AgentChatView *chat = panel.view->chatView();
        const int rebuilds = chat->rebuildCount();
        AgentTurnRow *first = chat->turnRows().first();
        panel.conversation.addTurn(Role::user, QStringLiteral("one more"));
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
        QApplication::processEvents();
        AgentTurnRow *row = panel.view->chatView()->turnRows().last();
        QCOMPARE(row->textLabel()->text(), text);
        QCOMPARE(row->textLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(row->symbolName(), symbol);
        const QRect bubble = row->bubble()->geometry();
        if (Role(role) == Role::user) {
            QVERIFY(bubble.left() >= AgentTurnRow::farEdgeGap);
            QCOMPARE(bubble.right(), row->width() - 1);
        } else if (Role(role) == Role::assistant) {
            QCOMPARE(bubble.left(), 0);
            QVERIFY(bubble.right() <= row->width() - AgentTurnRow::farEdgeGap);
        }
        const bool selectable = row->textLabel()->textInteractionFlags() & Qt::TextSelectableByMouse;
        QCOMPARE(selectable, Role(role) != Role::system);
    }

    void cardShowsWhatTheActionUses_data()
    {
        QTest::addColumn<ActionProposal>("proposal");
        QTest::addColumn<QString>("insertTarget");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QStringList>("fields");
        const auto s = [](const char *text) { return QString::fromUtf8(text); };
        const QJsonArray two {s("anna@example.com"), s("ben@example.com")};

        QTest::newRow("email") << proposal(s("send_email"),
            {{s("from"), s("me@example.com")}, {s("to"), two}, {s("cc"), QJsonArray {s("cc@example.com")}},
                {s("bcc"), QJsonArray {s("bcc@example.com")}}, {s("subject"), s("Lunch")},
                {s("body"), longBody}})
                               << QString() << s("Send Email") << s("envelope.fill") << s("Send")
                               << QStringList {s("row From=me@example.com"),
                                      s("row To=anna@example.com, ben@example.com"),
                                      s("row Cc=cc@example.com"), s("row Bcc=bcc@example.com"),
                                      s("row Subject=Lunch"), s("block Body=") + longBody};
        QTest::newRow("email to one string, subject a number, empty body")
            << proposal(s("draft_email"),
                   {{s("to"), s("anna@example.com")}, {s("subject"), 42}, {s("body"), s("")}})
            << QString() << s("Draft Email") << s("envelope.open.fill") << s("Create")
            << QStringList {s("row To=anna@example.com")};
        QTest::newRow("message with empty body")
            << proposal(s("send_message"),
                   {{s("to"), s("+15550100")}, {s("body"), s("")}, {s("service"), s("SMS")}})
            << QString() << s("Send Message") << s("message.fill") << s("Send")
            << QStringList {s("row To=+15550100"), s("row Service=SMS"), s("block Message=")};
        QTest::newRow("message to a list is left out")
            << proposal(s("send_message"), {{s("to"), two}, {s("body"), s("hi")}}) << QString()
            << s("Send Message") << s("message.fill") << s("Send") << QStringList {s("block Message=hi")};
        QTest::newRow("note") << proposal(
            s("create_note"), {{s("title"), s("Ideas")}, {s("body"), longBody}, {s("folder"), s("Work")}})
                              << QString() << s("Create Note") << s("note.text") << s("Create")
                              << QStringList {s("row Title=Ideas"), s("row Folder=Work"),
                                     s("block Content=") + longBody};
        QTest::newRow("reminder without due date")
            << proposal(s("create_reminder"),
                   {{s("title"), s("Call Ben")}, {s("notes"), s("about Friday")}, {s("list"), s("Personal")}})
            << QString() << s("Create Reminder") << s("bell.fill") << s("Set")
            << QStringList {s("row Title=Call Ben"), s("row List=Personal"), s("row Notes=about Friday")};
        QTest::newRow("event") << proposal(s("create_calendar_event"),
            {{s("title"), s("Review")}, {s("start_date"), s("2026-03-15T14:00:00+01:00")},
                {s("end_date"), s("2026-03-15T15:00:00+01:00")}, {s("location"), s("Room 2")},
                {s("notes"), s("Bring slides")}, {s("calendar"), s("Work")}})
                               << QString() << s("Create Event") << s("calendar") << s("Create")
                               << QStringList {s("row Event=Review"),
                                      s("row Start=2026-03-15T14:00:00+01:00"),
                                      s("row End=2026-03-15T15:00:00+01:00"), s("row Location=Room 2"),
                                      s("row Calendar=Work"), s("row Notes=Bring slides")};
        QTest::newRow("event change") << proposal(s("edit_calendar_event"),
            {{s("event_id"), s("E1")}, {s("start_date"), s("2026-03-16T09:00:00Z")}, {s("location"), 7}},
            s("Move the event")) << QString()
                                      << s("Action") << s("hand.raised.fill") << s("Yes")
                                      << QStringList {s("summary =Move the event"),
                                             s("row Start=2026-03-16T09:00:00Z")};
        QTest::newRow("url") << proposal(s("open_url"), {{s("url"), s("https://example.com/?q=<b>")}})
                             << QString() << s("Open URL") << s("safari") << s("Open")
                             << QStringList {s("row URL=https://example.com/?q=<b>")};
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
        QTest::newRow("insert with nowhere to go")
            << proposal(s("insert_text"), {{s("text"), s("Dear Anna,")}}) << QString() << s("Insert Text")
            << s("text.cursor") << s("Insert")
            << QStringList {s("row Into=Clipboard"), s("block Text=Dear Anna,")};
        QTest::newRow("insert without text") << proposal(s("insert_text")) << s("Mail") << s("Insert Text")
                                             << s("text.cursor") << s("Insert") << QStringList {};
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
        panel.conversation.insertTarget = insertTarget;
        panel.conversation.startConversation();
        panel.conversation.setState(AgentState::proposing(proposal));
        ProposalCardView *card = panel.view->proposalCard();
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("proposalTitle"))->text(), title);
        QCOMPARE(ProposalCardView::proposalIcon(proposal.action), icon);
        QStringList shown;
        for (const auto &field : card->fields())
            shown.append(fieldText(field));
        QCOMPARE(shown, fields);

        const QList<GlassActionButton *> buttons = card->buttons();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0]->text(), confirm);
        QCOMPARE(buttons[1]->text(), QStringLiteral("Edit"));
        QCOMPARE(buttons[2]->text(), QStringLiteral("Cancel"));

        // Scrolled texts are whole and stay within their bounds.
        panel.view->show();
        QApplication::processEvents();
        for (auto *block : card->findChildren<QPlainTextEdit *>()) {
            QVERIFY(fields.join(QLatin1Char('\n')).contains(block->toPlainText()));
            QVERIFY2(block->height() >= 40 && block->height() <= 300,
                qPrintable(QString::number(block->height())));
        }
        test::saveShot(
            panel.view, QStringLiteral("card-") + QString(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void cardCutsLongValuesButKeepsThemWhole()
    {
        Panel panel;
        panel.conversation.startConversation();
        const QString subject = longBody.left(600);
        panel.conversation.setState(AgentState::proposing(
            proposal(QStringLiteral("send_email"), {{QStringLiteral("subject"), subject}})));
        QApplication::processEvents();
        auto *value = panel.view->proposalCard()->findChild<QLabel *>(QStringLiteral("fieldValue"));
        QVERIFY(value);
        QVERIFY(value->text().endsWith(QChar(0x2026)));
        QVERIFY(value->height() <= 3 * value->fontMetrics().lineSpacing() + 2);
        QCOMPARE(panel.view->proposalCard()->fields().first().value, subject);
    }

    void cardButtonsAndReturn()
    {
        Panel panel;
        panel.conversation.startConversation();
        QTest::keyClicks(panel.field(), QStringLiteral("draft"));
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("send_email"))));
        // Nothing on the panel is a default button, and no card button takes the keyboard.
        QVERIFY(panel.view->findChildren<QPushButton *>().isEmpty());
        for (GlassActionButton *button : panel.view->proposalCard()->buttons())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);

        // Return, wherever the keyboard is, confirms nothing.
        QTest::keyClick(panel.field(), Qt::Key_Return);
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(panel.view, Qt::Key_Return);
        QTest::keyClick(panel.view, Qt::Key_Enter);
        QCOMPARE(panel.conversation.confirms, 0);
        QCOMPARE(panel.conversation.sent, QStringList());
        QVERIFY(panel.conversation.state().kind() == AgentState::Kind::proposing);

        // The confirm button confirms; the card goes with the proposal.
        QTest::mouseClick(panel.view->proposalCard()->buttons().first(), Qt::LeftButton);
        QCOMPARE(panel.conversation.confirms, 1);
        QCOMPARE(panel.conversation.state(), AgentState::executing());
        QVERIFY(!panel.view->proposalCard());

        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("open_url"))));
        QTest::mouseClick(panel.view->proposalCard()->buttons()[1], Qt::LeftButton);
        QCOMPARE(panel.conversation.changes, 1);
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("open_url"))));
        QTest::mouseClick(panel.view->proposalCard()->buttons()[2], Qt::LeftButton);
        QCOMPARE(panel.conversation.cancels, 1);
        QCOMPARE(panel.conversation.state(), AgentState::thinking());
        QCOMPARE(panel.field()->text(), QStringLiteral("draft"));
    }

    void glassDotsStartAfreshEachShowing()
    {
        QWidget host;
        auto *dots = new GlassDots(&host);
        QCOMPARE(dots->size(), QSize(24, 6));
        host.show();
        QVERIFY(dots->isAnimating());
        QCOMPARE(dots->dotProgress(0), 0.0);
        QTRY_VERIFY(dots->dotProgress(0) > 0.2);
        dots->hide();
        QVERIFY(!dots->isAnimating());
        QCOMPARE(dots->dotProgress(0), 0.0);
        dots->show();
        QVERIFY(dots->isAnimating());
        QCOMPARE(dots->dotProgress(0), 0.0);

        // A button without a title still has its symbol, padding and capsule.
        GlassActionButton empty(QString(), QStringLiteral("checkmark"), Qt::green, {});
        GlassActionButton titled(QStringLiteral("Send"), QStringLiteral("checkmark"), Qt::green, {});
        QVERIFY(empty.sizeHint().width() >= 10 + 9 + 10);
        QVERIFY(titled.sizeHint().width() > empty.sizeHint().width());
        QCOMPARE(empty.focusPolicy(), Qt::NoFocus);
    }

    void speaksTheInterfaceLanguage()
    {
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        LanguageManager languages(&defaults);
        Panel panel;
        panel.conversation.startConversation();
        panel.conversation.addTurn(Role::user, QStringLiteral("Send Anna the notes"));
        languages.setSelectedLanguage(AppLanguage::german);
        panel.conversation.setState(AgentState::thinking());
        QCOMPARE(panel.field()->placeholderText(), QStringLiteral("Nachricht eingeben..."));
        QVERIFY(panel.view->chatView()->statusRow()->text() != QStringLiteral("Thinking..."));
        panel.conversation.setState(AgentState::proposing(proposal(QStringLiteral("send_email"),
            {{QStringLiteral("to"), QStringLiteral("anna@example.com")},
                {QStringLiteral("body"), QStringLiteral("Hi Anna")}})));
        // Block labels follow the language; row labels, turns and values do not.
        const QStringList fields = [&] {
            QStringList out;
            for (const auto &field : panel.view->proposalCard()->fields())
                out.append(fieldText(field));
            return out;
        }();
        QCOMPARE(fields,
            (QStringList {
                QStringLiteral("row To=anna@example.com"), QStringLiteral("block Inhalt=Hi Anna")}));
        QCOMPARE(panel.view->chatView()->turnRows().last()->textLabel()->text(),
            QStringLiteral("Send Anna the notes"));
        // A language switch while the panel is up reaches its fixed texts.
        languages.setSelectedLanguage(AppLanguage::english);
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
        const QPalette light = QApplication::palette();
        if (dark) {
            QPalette palette = light;
            palette.setColor(QPalette::Window, QColor(40, 40, 44));
            palette.setColor(QPalette::WindowText, QColor(235, 235, 240));
            palette.setColor(QPalette::Base, QColor(30, 30, 34));
            palette.setColor(QPalette::Text, QColor(235, 235, 240));
            QApplication::setPalette(palette);
        }
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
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
        for (const auto &[name, state] : states) {
            panel.conversation.setState(state);
            panel.clock.advance(AgentChatView::scrollDelayMs);
            QTest::qWait(300);
            test::saveShot(panel.view, QStringLiteral("state-%1-%2").arg(name, language));
        }
    }
};

QTEST_MAIN(TestAgentOverlay)
#include "tst_agentoverlay.moc"

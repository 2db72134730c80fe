// Opening and closing agent conversations, the state's equality, and where
// the overlay goes.

#include "agent/AgentOverlayWindowController.h"
#include "agent/AgentService.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovella;

class TestAgentService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAndEndsConversations()
    {
        AgentService agent;
        QSignalSpy states(&agent, &AgentService::stateChanged);
        QVERIFY(agent.state().isIdle());

        agent.startConversation();
        QCOMPARE(agent.state(), AgentState::ready());
        QCOMPARE(states.count(), 1);
        // Already open: a second start changes nothing.
        agent.startConversation();
        QCOMPARE(states.count(), 1);

        agent.endConversation();
        QVERIFY(agent.state().isIdle());
        QVERIFY(agent.conversationLog().isEmpty());
        QCOMPARE(states.count(), 2);
        agent.endConversation();
        QCOMPARE(states.count(), 2);

        agent.startConversation();
        QCOMPARE(agent.state(), AgentState::ready());
    }

    void comparesStates_data()
    {
        QTest::addColumn<AgentState>("a");
        QTest::addColumn<AgentState>("b");
        QTest::addColumn<bool>("equal");
        const ActionProposal mail {QStringLiteral("send_email"), QStringLiteral("Send mail"),
            QJsonObject {{QStringLiteral("to"), QStringLiteral("a@example.com")}}, QStringLiteral("t1")};
        ActionProposal otherParameters = mail;
        otherParameters.parameters = QJsonObject {{QStringLiteral("to"), QStringLiteral("b@example.com")}};
        ActionProposal otherTool = mail;
        otherTool.toolUseId = QStringLiteral("t2");
        QTest::newRow("same case") << AgentState::thinking() << AgentState::thinking() << true;
        QTest::newRow("different cases") << AgentState::ready() << AgentState::idle() << false;
        QTest::newRow("same error") << AgentState::error("a") << AgentState::error("a") << true;
        QTest::newRow("different errors") << AgentState::error("a") << AgentState::error("b") << false;
        QTest::newRow("parameters do not count")
            << AgentState::proposing(mail) << AgentState::proposing(otherParameters) << true;
        QTest::newRow("tool use counts")
            << AgentState::proposing(mail) << AgentState::proposing(otherTool) << false;
    }

    void comparesStates()
    {
        QFETCH(AgentState, a);
        QFETCH(AgentState, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
    }

    void placesOverlayNearTop()
    {
        QCOMPARE(AgentOverlayWindowController::overlayOrigin(QRectF(0, 0, 1920, 1050), QSizeF(480, 650)),
            QPointF(720, 360));
    }
};

QTEST_MAIN(TestAgentService)
#include "tst_agentservice.moc"

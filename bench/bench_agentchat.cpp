// The agent's panel with a long chat: a turn added to a 500-turn log (a row
// is added, nothing is rebuilt; target under 5 ms), and a change of state
// repainted with 200 turns on screen (target: within one frame).

#include "agent/AgentChatView.h"
#include "agent/AgentConversation.h"
#include "agent/AgentOverlayView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace tovella;

namespace {

class LongConversation : public AgentConversation
{
public:
    AgentState state() const override { return m_state; }
    QList<ConversationTurn> conversationLog() const override { return m_log; }
    QString insertTargetName() const override { return {}; }
    void startConversation() override { setState(AgentState::ready()); }
    void endConversation() override { setState(AgentState::idle()); }
    void sendMessage(const QString &) override { }
    void confirmAction() override { }
    void requestChange() override { }
    void cancelAction() override { }

    void setState(const AgentState &state)
    {
        if (state == m_state)
            return;
        m_state = state;
        Q_EMIT stateChanged(state);
    }
    void addTurn(int index)
    {
        m_log.append({QUuid::createUuid(),
            index % 2 ? ConversationTurn::Role::assistant : ConversationTurn::Role::user,
            QStringLiteral("Turn %1: a sentence or two of the kind people send to an assistant.").arg(index),
            QDateTime::currentDateTimeUtc()});
        Q_EMIT conversationLogChanged();
    }

private:
    AgentState m_state;
    QList<ConversationTurn> m_log;
};

// Lets the rows that came in finish their transitions.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2 * AgentChatView::rowTransitionMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void BM_AppendTurnTo500(benchmark::State &state)
{
    LongConversation conversation;
    AgentOverlayView view(&conversation);
    conversation.startConversation();
    view.show();
    int index = 0;
    for (; index < 500; ++index)
        conversation.addTurn(index);
    settle();
    for (auto _ : state) {
        conversation.addTurn(index++);
        // Painting the panel is measured apart, below.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rebuilds"] = view.chatView()->rebuildCount();
}
BENCHMARK(BM_AppendTurnTo500)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_PaintPanel(benchmark::State &state)
{
    LongConversation conversation;
    AgentOverlayView view(&conversation);
    conversation.startConversation();
    view.show();
    for (int i = 0; i < 500; ++i)
        conversation.addTurn(i);
    settle();
    for (auto _ : state)
        view.repaint();
}
BENCHMARK(BM_PaintPanel)->Unit(benchmark::kMillisecond);

void BM_StateChangeRepaint200(benchmark::State &state)
{
    LongConversation conversation;
    AgentOverlayView view(&conversation);
    conversation.startConversation();
    view.show();
    for (int i = 0; i < 200; ++i)
        conversation.addTurn(i);
    settle();
    bool thinking = false;
    for (auto _ : state) {
        thinking = !thinking;
        conversation.setState(thinking ? AgentState::thinking() : AgentState::ready());
        view.repaint();
    }
}
BENCHMARK(BM_StateChangeRepaint200)->Unit(benchmark::kMillisecond);

} // namespace

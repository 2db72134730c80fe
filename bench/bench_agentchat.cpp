// The agent's panel with a long chat: a turn added to a 500-turn log (a row
// is added, nothing is rebuilt; target under 5 ms), and a change of state
// repainted with 200 turns on screen (target: within one frame). Beside each,
// in the same run, a plain reference does the same work: a panel of the same
// size whose scroll area holds one word-wrapped label a turn in a vertical
// layout, and a status label below them. ratio_to_reference is our time over its.

#include "agent/AgentChatView.h"
#include "agent/AgentConversation.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentTurnRow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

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

// The reference panel: the same size, a scroll area of word-wrapped bubbles
// (the user's on the right), the status line last, kept scrolled to the end.
class ReferencePanel : public QWidget
{
public:
    ReferencePanel()
    {
        setFixedSize(AgentOverlayView::overlaySize);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(this);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        auto *column = new QWidget;
        m_rows = new QVBoxLayout(column);
        m_rows->setContentsMargins(14, 12, 14, 12);
        m_rows->setSpacing(AgentChatView::rowSpacing);
        m_status = new QLabel(column);
        m_status->hide();
        m_rows->addWidget(m_status);
        m_scroll->setWidget(column);
        outer->addWidget(m_scroll);
    }

    void addTurn(int index)
    {
        const bool user = index % 2 == 0;
        auto *bubble = new QLabel(
            QStringLiteral("Turn %1: a sentence or two of the kind people send to an assistant.").arg(index));
        bubble->setWordWrap(true);
        bubble->setMaximumWidth(width() - AgentTurnRow::farEdgeGap);
        bubble->setStyleSheet(user
                ? QStringLiteral("background: #2f6fde; color: white; border-radius: 12px; "
                                 "padding: 8px 12px;")
                : QStringLiteral("background: #ececec; border-radius: 12px; padding: 8px 12px;"));
        m_rows->insertWidget(m_rows->count() - 1, bubble, 0, user ? Qt::AlignRight : Qt::AlignLeft);
        m_rows->activate();
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
    }

    void setThinking(bool thinking)
    {
        m_status->setText(thinking ? QStringLiteral("Thinking\u2026") : QString());
        m_status->setVisible(thinking);
        m_rows->activate();
    }

private:
    QScrollArea *m_scroll;
    QVBoxLayout *m_rows;
    QLabel *m_status;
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
    ReferencePanel plain;
    plain.show();
    int index = 0;
    for (; index < 500; ++index) {
        conversation.addTurn(index);
        plain.addTurn(index);
    }
    settle();
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        plain.addTurn(index);
        reference += double(timer.nsecsElapsed());
        timer.restart();
        conversation.addTurn(index++);
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
        // Painting the panel is measured apart, below.
        QApplication::processEvents();
    }
    state.counters["rebuilds"] = view.chatView()->rebuildCount();
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_AppendTurnTo500)->Iterations(200)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PaintPanel(benchmark::State &state)
{
    LongConversation conversation;
    AgentOverlayView view(&conversation);
    conversation.startConversation();
    view.show();
    ReferencePanel plain;
    plain.show();
    for (int i = 0; i < 500; ++i) {
        conversation.addTurn(i);
        plain.addTurn(i);
    }
    settle();
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        plain.repaint();
        reference += double(timer.nsecsElapsed());
        timer.restart();
        view.repaint();
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_PaintPanel)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StateChangeRepaint200(benchmark::State &state)
{
    LongConversation conversation;
    AgentOverlayView view(&conversation);
    conversation.startConversation();
    view.show();
    ReferencePanel plain;
    plain.show();
    for (int i = 0; i < 200; ++i) {
        conversation.addTurn(i);
        plain.addTurn(i);
    }
    settle();
    bool thinking = false;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        thinking = !thinking;
        QElapsedTimer timer;
        timer.start();
        plain.setThinking(thinking);
        plain.repaint();
        reference += double(timer.nsecsElapsed());
        timer.restart();
        conversation.setState(thinking ? AgentState::thinking() : AgentState::ready());
        view.repaint();
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_StateChangeRepaint200)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

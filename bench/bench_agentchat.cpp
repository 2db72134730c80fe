// The agent's panel with a long chat: a turn added to a 500-turn log (a row
// is added, nothing is rebuilt; target under 5 ms), and a change of state
// repainted with 200 turns on screen (target: within one frame). Beside each,
// in the same run, a plain reference does the same work: a panel of the same
// size whose scroll area holds one word-wrapped label a turn in a vertical
// layout, and a status label below them. ratio_to_reference is our time over its.
//
// Long values: a proposal card for a value of 100 kB or 1 MB (a link's user
// part, a subject, a body of one unbroken run, a summary) built, laid out and
// painted, and a 40,000-character message of one unbroken run sent and then
// scrolled (target for each: within one frame, whatever the length). Their
// reference reads the same values and shows what the card or the bubble
// draws (the cut text) in plain word-wrapped labels.

#include "agent/AgentChatView.h"
#include "agent/AgentConversation.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentTurnRow.h"
#include "agent/ProposalCardView.h"
#include "ui/WrappingLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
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
        addTurn(index % 2 ? ConversationTurn::Role::assistant : ConversationTurn::Role::user,
            QStringLiteral("Turn %1: a sentence or two of the kind people send to an assistant.").arg(index));
    }
    void addTurn(ConversationTurn::Role role, const QString &text)
    {
        m_log.append({QUuid::createUuid(), role, text, QDateTime::currentDateTimeUtc()});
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

ActionProposal longProposal(int kind, qsizetype length)
{
    const QString run(length, u'u');
    switch (kind) {
    case 0:
        return {QStringLiteral("open_url"), QString(),
            {{"url",
                QStringLiteral("https://accounts.example.com") + run
                    + QStringLiteral("@evil.example/login")}},
            QStringLiteral("toolu_1")};
    case 1:
        return {QStringLiteral("send_email"), QString(), {{"subject", run}}, QStringLiteral("toolu_1")};
    case 2:
        return {QStringLiteral("send_email"), QString(), {{"body", run}}, QStringLiteral("toolu_1")};
    default:
        return {QStringLiteral("edit_calendar_event"), run, {}, QStringLiteral("toolu_1")};
    }
}

// The most characters the card draws of any one value.
qsizetype longestDrawn(ProposalCardView *card)
{
    qsizetype longest = 0;
    for (WrappingLabel *value : card->findChildren<WrappingLabel *>())
        longest = qMax(longest, value->shownText().size());
    for (QPlainTextEdit *value : card->findChildren<QPlainTextEdit *>())
        longest = qMax(longest, value->toPlainText().size());
    return longest;
}

// The plain card: each value read from the proposal and cut to what the card
// draws, in word-wrapped labels, and three buttons.
void buildPlainCard(QWidget *panel, const ActionProposal &proposal, qsizetype drawn)
{
    auto *card = new QWidget(panel);
    auto *column = new QVBoxLayout(card);
    column->addWidget(new QLabel(QStringLiteral("Action"), card));
    QStringList values;
    if (!proposal.summary.isEmpty())
        values.append(proposal.summary);
    for (const QJsonValue &value : proposal.parameters)
        values.append(value.toString());
    for (const QString &value : std::as_const(values)) {
        auto *label = new QLabel(value.left(drawn), card);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto *buttons = new QHBoxLayout;
    for (const char *title : {"Yes", "Edit", "Cancel"})
        buttons->addWidget(new QPushButton(QString::fromLatin1(title), card));
    column->addLayout(buttons);
    card->setGeometry(0, 0, panel->width(), panel->height());
    card->show();
}

// A card for a long value, from the proposal to its first painting.
void BM_ProposalCardLongValue(benchmark::State &state)
{
    const ActionProposal proposal = longProposal(int(state.range(0)), state.range(1));
    LongConversation conversation;
    AgentOverlayView view(&conversation);
    conversation.startConversation();
    view.show();
    QWidget plain;
    plain.setFixedSize(AgentOverlayView::overlaySize);
    plain.show();
    conversation.setState(AgentState::proposing(proposal));
    const qsizetype drawn = longestDrawn(view.proposalCard());
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        conversation.setState(AgentState::ready());
        QApplication::processEvents();
        qDeleteAll(plain.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        QElapsedTimer timer;
        timer.start();
        buildPlainCard(&plain, proposal, drawn);
        plain.repaint();
        reference += double(timer.nsecsElapsed());
        timer.restart();
        conversation.setState(AgentState::proposing(proposal));
        view.repaint();
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
// Kinds: 0 a link's user part, 1 a subject, 2 a body of one run, 3 a summary.
BENCHMARK(BM_ProposalCardLongValue)
    ->ArgsProduct({{0, 1, 2, 3}, {100'000, 1 << 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A message of one unbroken run sent (its bubble added and painted), then
// the list scrolled over it a step at a time. The reference shows the text
// the bubble draws in a read-only plain text view of the panel's size that
// wraps the same way, and scrolls that.
void BM_LongRunMessage(benchmark::State &state)
{
    const QString message(40'000, u'w');
    const bool scrolling = state.range(0) == 1;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        LongConversation conversation;
        AgentOverlayView view(&conversation);
        conversation.startConversation();
        view.show();
        QPlainTextEdit plain;
        plain.setReadOnly(true);
        plain.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        plain.setFixedSize(AgentOverlayView::overlaySize);
        plain.show();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        conversation.addTurn(ConversationTurn::Role::user, message);
        view.repaint();
        double elapsed = double(timer.nsecsElapsed());
        const QString shown = view.chatView()->turnRows().last()->textLabel()->shownText();
        timer.restart();
        plain.setPlainText(shown);
        plain.repaint();
        double plainElapsed = double(timer.nsecsElapsed());
        if (scrolling) {
            settle();
            QScrollBar *bar = view.chatView()->verticalScrollBar();
            QScrollBar *plainBar = plain.verticalScrollBar();
            bar->setValue(0);
            plainBar->setValue(0);
            elapsed = 0;
            plainElapsed = 0;
            for (int step = 0; step < 10; ++step) {
                timer.restart();
                bar->setValue(bar->value() + 40);
                view.repaint();
                elapsed += double(timer.nsecsElapsed()) / 10;
                timer.restart();
                // The plain view scrolls by lines, about 40 points.
                plainBar->setValue(plainBar->value() + 2);
                plain.repaint();
                plainElapsed += double(timer.nsecsElapsed()) / 10;
            }
        }
        ours += elapsed;
        reference += plainElapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
// 0: sending; 1: one scroll step repainted.
BENCHMARK(BM_LongRunMessage)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

#pragma once

#include "AgentState.h"

#include <QWidget>

namespace tovella {

class WrappingLabel;

// One turn of the agent chat: the user's bubble at the trailing edge, the
// agent's at the leading edge, a centred pill for what the system reports.
class AgentTurnRow : public QWidget
{
    Q_OBJECT
public:
    // Room a bubble leaves to the opposite edge of the list.
    static constexpr int farEdgeGap = 60;
    // The most characters a bubble shows: a longer text shows its start and
    // an ellipsis, so one huge paste cannot stall every layout and repaint of
    // the list. The turn itself keeps its text whole.
    static constexpr qsizetype shownTextLimit = 10'000;

    AgentTurnRow(const ConversationTurn &turn, QWidget *parent = nullptr);

    QUuid turnId() const { return m_id; }
    ConversationTurn::Role role() const { return m_role; }
    WrappingLabel *textLabel() const { return m_text; }
    QWidget *bubble() const { return m_bubble; }
    // The symbol a system pill starts with.
    QString symbolName() const { return m_symbol; }

    // A system turn telling of an action that failed.
    static bool reportsFailure(const QString &text);

    // The row's height at the width, its text wrapped to fit.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sets and gives the text's width in a row of the width.
    int fitText(int rowWidth) const;

    QUuid m_id;
    ConversationTurn::Role m_role;
    QWidget *m_bubble;
    WrappingLabel *m_text;
    QString m_symbol;
    int m_textExtras = 0;
};

} // namespace tovella

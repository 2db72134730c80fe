#pragma once

#include "AgentState.h"

#include <QWidget>

class QLabel;

namespace tovella {

class WrappingLabel;

// The one row below the chat that tells what the agent is doing: thinking
// (with the pulsing dots), running an action (with a small spinner), or the
// error that stopped it.
class AgentStatusRow : public QWidget
{
    Q_OBJECT
public:
    // The row for a state, or none for a state without one.
    static AgentStatusRow *forState(const AgentState &state, QWidget *parent = nullptr);

    // "thinking", "executing" or "error".
    QString identity() const { return m_identity; }
    QString text() const;
    // The error's message as the row draws it; none in the other rows.
    WrappingLabel *messageLabel() const { return m_message; }

protected:
    void changeEvent(QEvent *event) override;

private:
    AgentStatusRow(AgentState::Kind kind, const QString &message, QWidget *parent);
    void retranslate();

    AgentState::Kind m_kind;
    QString m_identity;
    QLabel *m_text = nullptr;
    WrappingLabel *m_message = nullptr;
};

} // namespace tovella

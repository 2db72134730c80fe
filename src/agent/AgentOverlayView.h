#pragma once

#include "AgentState.h"

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tovella {

class AgentChatView;
class AgentConversation;
class AgentInputBar;
class Clock;
class ProposalCardView;

// The agent's panel: a rounded glass card with a header and close button,
// the conversation, the proposal card while an action waits for the user,
// and the input bar. It draws what the conversation publishes and hands the
// user's messages and moves to it. A frameless tool window on top of the
// others, movable by dragging its background.
class AgentOverlayView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize overlaySize {480, 650};
    static constexpr qreal cornerRadius = 20;

    explicit AgentOverlayView(AgentConversation *service, Clock *clock = nullptr);

    AgentChatView *chatView() const { return m_chat; }
    AgentInputBar *inputBar() const { return m_input; }
    // Present only while an action waits for the user.
    ProposalCardView *proposalCard() const { return m_card; }
    QToolButton *closeButton() const { return m_closeButton; }
    QLabel *titleLabel() const { return m_title; }

    // Hands the field's text to the conversation as typed and clears the field.
    void send();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyState(const AgentState &state);
    void retranslate();

    AgentConversation *m_service;
    QWidget *m_panel;
    QLabel *m_title;
    QToolButton *m_closeButton;
    AgentChatView *m_chat;
    QVBoxLayout *m_cardSlot;
    ProposalCardView *m_card = nullptr;
    AgentInputBar *m_input;
    // Where a drag of the background grabbed the window, when the window
    // manager does not move it itself.
    std::optional<QPoint> m_dragOffset;
};

} // namespace tovella

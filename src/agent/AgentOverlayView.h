#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace tovella {

class AgentConversation;

// The agent's window: a frameless panel near the top of the screen that
// stays on top without taking the focus, with a header, a close button that
// ends the conversation, and the conversation's status.
class AgentOverlayView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize overlaySize {480, 650};

    explicit AgentOverlayView(AgentConversation *service);

    QString statusText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    AgentConversation *m_service;
    QLabel *m_title;
    QLabel *m_status;
    QToolButton *m_closeButton;
};

} // namespace tovella

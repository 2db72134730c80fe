#pragma once

#include <QWidget>

class QLineEdit;

namespace tovella {

class SendButton;

// Where the user types to the agent: a one-line field and the send button.
// Return and the button hand the text over as typed and clear the field;
// the text stays when the panel closes without a send.
class AgentInputBar : public QWidget
{
    Q_OBJECT
public:
    explicit AgentInputBar(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QWidget *sendButton() const;
    // Whether the agent takes messages now; off disables field and button.
    void setAccepting(bool accepting);
    bool isSendable() const;
    // Clears the field and hands its text over as typed.
    void send();

Q_SIGNALS:
    void sendRequested(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    QLineEdit *m_field;
    SendButton *m_send;
    bool m_accepting = false;
};

} // namespace tovella

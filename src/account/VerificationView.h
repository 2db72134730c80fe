/*
 * Declares the verification screen: the state that decides what is shown, the coroutines that
 * change it and the widgets that show it. The address, the countdown and the sent flag are set by
 * a successful send or by a restore, and refresh derives the display from them. The two keys carry
 * that state from one view to the next through the defaults store. m_verifying and m_filtering are
 * guards against re-entry, not display state.
 */
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tovella {

class ActionButton;
class AuthService;
class BusyIndicator;
class Clock;
class DefaultsStore;
class Timer;

// The screen of a signed-in account whose address is not verified yet: it
// asks the backend to e-mail a six-digit code and sends the code back. A send
// is remembered for an hour, so the code entry survives closing the popover.
class VerificationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *sentAtKey = "com.brennick.tovella.verificationCodeSentAt";
    static constexpr const char *sentEmailKey = "com.brennick.tovella.verificationCodeEmail";
    // Length of the countdown after a send, counted down by one on each tick.
    static constexpr int resendSeconds = 60;
    // Age at which a stored send is forgotten; exactly 3600 already counts as too old.
    static constexpr double rememberSeconds = 3600;

    VerificationView(AuthService *auth = nullptr, DefaultsStore *defaults = nullptr, Clock *clock = nullptr,
        QWidget *parent = nullptr);
    ~VerificationView() override;

    QString code() const;
    std::optional<QString> email() const { return m_email; }
    int resendCountdown() const { return m_resendCountdown; }
    bool hasSentCode() const { return m_hasSentCode; }
    bool isVerifying() const { return m_verifying; }

    void handleAppear();
    void restoreSentState();
    void storeSentState(const std::optional<QString> &address);
    void tick();
    void filterCode(const QString &text);
    void submitCode();
    void requestCode();
    void signOut();

    QLineEdit *codeField() const { return m_codeField; }
    ActionButton *verifyButton() const { return m_verify; }
    ActionButton *sendButton() const { return m_send; }
    QPushButton *resendButton() const { return m_resend; }
    QLabel *countdownLabel() const { return m_countdown; }
    QLabel *subtitle() const { return m_prompt; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> verify();
    QCoro::Task<> sendCode();
    void setCode(const QString &code);
    void focusCode();
    void refresh();
    void retranslate();
    double nowSeconds() const;

    AuthService *m_auth;
    DefaultsStore *m_defaults;
    Clock *m_clock;
    // Must stay below m_clock: members are initialised in declaration order, and the clock creates
    // the timer.
    std::unique_ptr<Timer> m_timer;

    // May be empty although a code was sent, namely when the service named no address.
    std::optional<QString> m_email;
    int m_resendCountdown = 0;
    bool m_hasSentCode = false;
    // Set at the first show and not reset, so the restore belongs to the view's lifetime and not
    // to each showing.
    bool m_appeared = false;
    bool m_verifying = false;
    // True while filterCode writes its own result into the field, so that the nested textChanged
    // call returns at once.
    bool m_filtering = false;

    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_prompt;
    QLabel *m_address;
    QStackedWidget *m_blocks;
    QWidget *m_codeBlock;
    QWidget *m_sendBlock;
    QLineEdit *m_codeField;
    ActionButton *m_verify;
    QLabel *m_codeError;
    QLabel *m_didntReceive;
    QLabel *m_countdown;
    QPushButton *m_resend;
    BusyIndicator *m_resendBusy;
    ActionButton *m_send;
    QLabel *m_sendError;
    QPushButton *m_signOut;
};

} // namespace tovella

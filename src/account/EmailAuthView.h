#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tovella {

class ActionButton;
class AuthService;

// The form the e-mail screen shows.
enum class EmailAuthMode { signIn, signUp, forgotPassword };

// Sign-in, sign-up and password reset with an e-mail address. The three forms
// share what was typed; the outcome of every operation arrives through the
// sign-in service's published state.
class EmailAuthView : public QWidget
{
    Q_OBJECT
public:
    enum class Field { name, email, password, confirmPassword };

    EmailAuthView(EmailAuthMode startMode, std::function<void()> onBack, AuthService *auth = nullptr,
        QWidget *parent = nullptr);

    EmailAuthMode mode() const { return m_mode; }
    // True while the reset confirmation is shown in place of the forms.
    bool showsResetConfirmation() const;

    bool isSignInFormValid() const;
    bool isSignUpFormValid() const;
    bool isResetFormValid() const;

    void performSignIn();
    void performSignUp();
    void performPasswordReset();
    void switchMode(EmailAuthMode mode);
    void returnToSignIn();
    void goBack();

    QLineEdit *field(Field field) const;
    ActionButton *primaryButton() const { return m_primary; }
    QLabel *errorText() const { return m_error; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void handleReturn(Field field);
    void focusField(Field field);
    void refresh();
    void retranslate();

    AuthService *m_auth;
    std::function<void()> m_onBack;
    EmailAuthMode m_mode;

    QPushButton *m_back;
    QStackedWidget *m_content;
    QWidget *m_formPage;
    QWidget *m_confirmPage;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLineEdit *m_fullName;
    QLineEdit *m_email;
    QLineEdit *m_password;
    QLineEdit *m_confirmPassword;
    ActionButton *m_primary;
    QLabel *m_error;
    QPushButton *m_forgot;
    QWidget *m_linkRow;
    QLabel *m_linkPrompt;
    QPushButton *m_link;
    QPushButton *m_backToSignIn;
    QLabel *m_confirmIcon;
    QLabel *m_confirmTitle;
    QLabel *m_confirmSentTo;
    QLabel *m_confirmAddress;
    QLabel *m_confirmHint;
    QPushButton *m_confirmBack;
};

} // namespace tovella

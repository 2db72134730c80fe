/*
 * Declares the signed-out screen, which keeps a choice page and, for a while, an e-mail view in
 * one stack. Whether the e-mail view exists is itself the state of the screen: openEmailAuth
 * creates it and closeEmailAuth removes it. The accessors hand out widgets that this screen still
 * owns.
 */
#pragma once

#include "account/EmailAuthView.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QShortcut;
class QStackedWidget;

namespace tovella {

class ActionButton;
class AuthService;
class BusyIndicator;

// The first popover screen while nobody is signed in: Google sign-in, and the
// two ways into the e-mail screen, which then takes this screen's place.
class LoginView : public QWidget
{
    Q_OBJECT
public:
    explicit LoginView(AuthService *auth = nullptr, QWidget *parent = nullptr);

    void openEmailAuth(EmailAuthMode mode);
    bool showEmailAuth() const { return m_emailAuth != nullptr; }
    EmailAuthMode emailAuthStartMode() const { return m_emailAuthStartMode; }
    EmailAuthView *emailAuthView() const { return m_emailAuth; }

    ActionButton *googleButton() const { return m_google; }
    ActionButton *signUpButton() const { return m_signUp; }
    QPushButton *signInLink() const { return m_signIn; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void closeEmailAuth();
    void refresh();
    void retranslate();

    AuthService *m_auth;
    // Mode of the latest openEmailAuth call; signUp until the first one.
    EmailAuthMode m_emailAuthStartMode = EmailAuthMode::signUp;
    QStackedWidget *m_stack;
    QWidget *m_choice;
    // Becomes null by itself if the view is destroyed through its parent, so showEmailAuth does
    // not see a dangling pointer.
    QPointer<EmailAuthView> m_emailAuth;
    QLabel *m_title;
    QLabel *m_subtitle;
    ActionButton *m_google;
    QLabel *m_or;
    ActionButton *m_signUp;
    QPushButton *m_signIn;
    BusyIndicator *m_busy;
    QLabel *m_error;
    QLabel *m_footer;
    QShortcut *m_cancelGoogle;
};

} // namespace tovella

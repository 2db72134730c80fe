#pragma once

#include "popover/ContentView.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace tovella {

class AuthService;
class LanguageManager;
class SignInScreens;

// The popover's content: the login screen while nobody is signed in, a
// loading screen while the address's verification is looked up, the
// verification screen for an unverified address, else the main screen with
// the text a rewrite road handed over. The shell makes a new one each time it
// fills the popover.
class RootView : public QWidget
{
    Q_OBJECT
public:
    enum class Screen { login, loading, verification, main };

    static constexpr QSize popoverSize {480, 500};

    // signInScreens makes the login and verification screens; auth and
    // languageManager default to the shared ones.
    RootView(QString initialText, bool autoReplace, bool autoAppend, std::optional<QString> sourceAppBundleId,
        SignInScreens *signInScreens, LanguageManager *languageManager = nullptr, AuthService *auth = nullptr,
        ContentView::Services services = {}, QWidget *parent = nullptr);

    QString initialText() const { return m_initialText; }
    bool autoReplace() const { return m_autoReplace; }
    bool autoAppend() const { return m_autoAppend; }
    std::optional<QString> sourceAppBundleId() const { return m_sourceAppBundleId; }

    // The screen for a sign-in state.
    static Screen screenFor(bool isAuthenticated, bool isCheckingVerification, bool isEmailVerified);
    Screen screen() const { return m_screen; }
    QWidget *currentScreen() const { return m_current; }

public Q_SLOTS:
    // Shows the screen that fits the sign-in state.
    void updateScreen();

Q_SIGNALS:
    // The main screen hands a result back: the popover should close.
    void closeRequested();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeScreen(Screen screen);
    void retranslate();

    QString m_initialText;
    bool m_autoReplace;
    bool m_autoAppend;
    std::optional<QString> m_sourceAppBundleId;
    SignInScreens *m_signInScreens;
    AuthService *m_auth;
    ContentView::Services m_services;
    bool m_hasServices;

    QStackedWidget *m_stack;
    std::optional<Screen> m_shown;
    Screen m_screen = Screen::login;
    QPointer<QWidget> m_current;
    QPointer<ContentView> m_content; // kept while signed in, so it runs one automatic rewrite
    QPointer<QLabel> m_loadingText;
};

} // namespace tovella

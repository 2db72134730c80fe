#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace tovella {

class LanguageManager;

// The popover's content: the sign-in screen while nobody is signed in, else
// the main screen with the text a rewrite road handed over. The shell makes a
// new one each time it fills the popover.
class RootView : public QWidget
{
    Q_OBJECT
public:
    // Answers whether a user is signed in; the shell wires it to the sign-in
    // service and calls updateScreen() when that changes.
    using SignedInState = std::function<bool()>;
    enum class Screen { signIn, main };

    static constexpr QSize popoverSize {480, 500};

    RootView(QString initialText, bool autoReplace, bool autoAppend, std::optional<QString> sourceAppBundleId,
        LanguageManager *languageManager, SignedInState isSignedIn, QWidget *parent = nullptr);

    QString initialText() const { return m_initialText; }
    bool autoReplace() const { return m_autoReplace; }
    bool autoAppend() const { return m_autoAppend; }
    std::optional<QString> sourceAppBundleId() const { return m_sourceAppBundleId; }
    Screen screen() const;

public Q_SLOTS:
    // Shows the screen that fits the sign-in state.
    void updateScreen();

private:
    void retranslate();

    QString m_initialText;
    bool m_autoReplace;
    bool m_autoAppend;
    std::optional<QString> m_sourceAppBundleId;
    SignedInState m_isSignedIn;

    QStackedWidget *m_stack;
    QWidget *m_signInPage;
    QWidget *m_mainPage;
    QLabel *m_signInTitle;
    QLabel *m_signInSubtitle;
    QLabel *m_signInFooter;
    QLabel *m_mainTitle;
    QPlainTextEdit *m_text;
};

} // namespace tovella

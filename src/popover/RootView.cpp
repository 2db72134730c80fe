/*
 * Keeps the popover on the page that fits the sign-in state. Each of three signals from the auth
 * service leads to updateScreen, which reads the state afresh, maps it with screenFor and swaps
 * the page in a stacked widget. The login, loading and verification pages are deleted when left,
 * while the main page stays in the stack, hidden if need be, until the user is signed out.
 * Keyboard focus is given at the swap when the popover is visible, and otherwise in showEvent.
 */
#include "RootView.h"

#include "model/AuthService.h"
#include "model/LanguageManager.h"
#include "ui/BusyIndicator.h"
#include "ui/ScreenStyle.h"
#include "ui/SignInScreens.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tovella {

Q_LOGGING_CATEGORY(lcRootView, "tovella.popover.root", QtInfoMsg)

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Services count as given only when their viewModel is set. Otherwise the shared ones are fetched
// later, when the main screen is made. signInScreens is kept as a plain pointer and used at each
// change to a sign-in page, so it has to outlive this view.
RootView::RootView(QString initialText, bool autoReplace, bool autoAppend,
    std::optional<QString> sourceAppBundleId, SignInScreens *signInScreens, LanguageManager *languageManager,
    AuthService *auth, ContentView::Services services, QWidget *parent)
    : QWidget(parent)
    , m_initialText(std::move(initialText))
    , m_autoReplace(autoReplace)
    , m_autoAppend(autoAppend)
    , m_sourceAppBundleId(std::move(sourceAppBundleId))
    , m_signInScreens(signInScreens)
    , m_auth(auth ? auth : AuthService::shared())
    , m_services(services)
    , m_hasServices(services.viewModel != nullptr)
{
    qCDebug(lcRootView).noquote() << QStringLiteral("DEBUG RootView: init called with initialText='%1', "
                                                    "autoReplace=%2, autoAppend=%3")
                                         .arg(
                                             m_initialText.left(50), flag(m_autoReplace), flag(m_autoAppend));
    setObjectName(QStringLiteral("RootView"));
    setFixedSize(popoverSize);
    setAutoFillBackground(true);
    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // The braced list has one element type, so a signal added here must have the same signature as
    // the others.
    for (auto signal : {&AuthService::isAuthenticatedChanged, &AuthService::isCheckingVerificationChanged,
             &AuthService::isEmailVerifiedChanged})
        connect(m_auth, signal, this, &RootView::updateScreen);

    new LanguageEnvironmentModifier(languageManager ? languageManager : LanguageManager::shared(), this,
        [this](const std::optional<QLocale> &locale) { setLocale(locale.value_or(QLocale::system())); });
    // The signals report only later changes, so the first page is chosen by hand.
    updateScreen();
}

// The order of the tests is the priority: signed out beats everything, and a running check beats a
// known result. For example, (true, true, true) gives loading and (true, false, false) gives
// verification.
RootView::Screen RootView::screenFor(bool isAuthenticated, bool isCheckingVerification, bool isEmailVerified)
{
    if (!isAuthenticated)
        return Screen::login;
    if (isCheckingVerification)
        return Screen::loading;
    if (isEmailVerified)
        return Screen::main;
    return Screen::verification;
}

// The loading and main pages are made without a parent. The caller adds the page to the stack,
// which then owns it.
QWidget *RootView::makeScreen(Screen screen)
{
    switch (screen) {
    case Screen::login:
        return m_signInScreens->makeLoginScreen(m_auth);
    case Screen::loading: {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->addStretch();
        column->addWidget(new BusyIndicator(page, 24), 0, Qt::AlignHCenter);
        m_loadingText = ScreenStyle::label(ScreenStyle::TextStyle::caption, page, true);
        m_loadingText->setContentsMargins(0, 8, 0, 0);
        column->addWidget(m_loadingText);
        column->addStretch();
        // The label is made without text and gets it through the same path as a language change.
        retranslate();
        return page;
    }
    case Screen::verification:
        return m_signInScreens->makeVerificationScreen(m_auth);
    case Screen::main: {
        auto *content = new ContentView(m_initialText, m_autoReplace, m_autoAppend, m_sourceAppBundleId,
            m_hasServices ? m_services : ContentView::Services::shared());
        connect(content, &ContentView::closeRequested, this, &RootView::closeRequested);
        return content;
    }
    }
    return nullptr;
}

void RootView::updateScreen()
{
    qCDebug(lcRootView).noquote() << QStringLiteral("DEBUG RootView: body evaluated, isAuthenticated=%1, "
                                                    "isEmailVerified=%2")
                                         .arg(flag(m_auth->isAuthenticated()),
                                             flag(m_auth->isEmailVerified()));
    const Screen next
        = screenFor(m_auth->isAuthenticated(), m_auth->isCheckingVerification(), m_auth->isEmailVerified());
    // Recorded even when the page stays as it is. m_shown changes only after a swap, and it starts
    // empty so that the first call builds a page.
    m_screen = next;
    if (m_shown == next && m_current)
        return;
    // Screens other than the main one start afresh each time they are shown.
    QWidget *screen = nullptr;
    // A main page kept from before is shown again with its state. Going from main to loading and
    // back while signed in therefore makes no second ContentView.
    if (next == Screen::main && m_content)
        screen = m_content;
    else
        screen = makeScreen(next);
    // The cast holds because makeScreen builds a ContentView for Screen::main and m_content is set
    // nowhere else.
    if (next == Screen::main)
        m_content = static_cast<ContentView *>(screen);
    // The main page is left out here, since its removal depends on signing out and is decided
    // below. Deletion is deferred because this slot may be running inside a signal that the
    // outgoing page set off.
    if (m_current && m_current != m_content) {
        m_stack->removeWidget(m_current);
        m_current->deleteLater();
    }
    // A reused main page is already in the stack.
    if (m_stack->indexOf(screen) < 0)
        m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    // The sign-in screens are 400 points wide, centred in the popover.
    layout()->setContentsMargins(next == Screen::main ? 0 : 40, 0, next == Screen::main ? 0 : 40, 0);
    m_current = screen;
    m_shown = next;
    if (next != Screen::main && m_content && !m_auth->isAuthenticated()) {
        // Signed out: the main screen goes too.
        m_stack->removeWidget(m_content);
        m_content->deleteLater();
        // Cleared by hand, because the guarded pointer stays set until the deferred deletion runs.
        // A new sign-in before then would otherwise show the dying page again.
        m_content = nullptr;
    }
    if (isVisible())
        screen->setFocus(Qt::OtherFocusReason);
}

void RootView::retranslate()
{
    // The pointer becomes null once the loading page is deleted, so other screens have nothing to
    // update here.
    if (m_loadingText)
        m_loadingText->setText(tr("Loading..."));
}

void RootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A screen made while the popover was hidden has nothing focused yet: its
    // first control takes the keyboard, so keys and screen readers start there.
    if (!m_current || m_current->focusWidget())
        return;
    // The focus chain is a ring through the whole window. The walk ends when it is back at the
    // page, and widgets outside the page are passed over.
    for (QWidget *w = m_current->nextInFocusChain(); w && w != m_current; w = w->nextInFocusChain()) {
        // The bit test accepts StrongFocus, which includes TabFocus, but not ClickFocus alone.
        // Controls hidden within the page are skipped too.
        if (m_current->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(m_current)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void RootView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

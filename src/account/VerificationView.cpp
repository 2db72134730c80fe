/*
 * Leads a signed-in user through requesting an e-mailed code and entering it. requestCode starts
 * the sendCode coroutine, whose success switches the screen from the send block to the code block,
 * starts the resend countdown and stores the moment of sending. Typing passes through filterCode,
 * which hands a full code to submitCode and so to verify. The stored moment lets restoreSentState
 * bring the code block back in a later view. Both coroutines can outlive the view, so after their
 * co_await they check a QPointer before touching members.
 */
#include "VerificationView.h"

#include "model/AuthService.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "ui/BusyIndicator.h"
#include "ui/ScreenStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace tovella {

using namespace ScreenStyle;

namespace {

// A free function, not a method, because sendCode also calls it after the view is gone. Without an
// address the old one is removed, so it cannot be paired with the new time.
void storeSent(DefaultsStore *defaults, Clock *clock, const std::optional<QString> &address)
{
    defaults->setDouble(
        QString::fromLatin1(VerificationView::sentAtKey), clock->now().toMSecsSinceEpoch() / 1000.0);
    if (address)
        defaults->setString(QString::fromLatin1(VerificationView::sentEmailKey), *address);
    else
        defaults->remove(QString::fromLatin1(VerificationView::sentEmailKey));
}

} // namespace

VerificationView::VerificationView(AuthService *auth, DefaultsStore *defaults, Clock *clock, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth ? auth : AuthService::shared())
    , m_defaults(defaults ? defaults : DefaultsStore::shared())
    , m_clock(clock ? clock : Clock::system())
    , m_timer(m_clock->createTimer())
{
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(20);

    auto *header = new QVBoxLayout;
    header->setSpacing(8);
    m_icon = new QLabel(this);
    m_icon->setTextFormat(Qt::PlainText);
    m_icon->setText(QStringLiteral("✉"));
    m_icon->setFont(systemFont(48));
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setContentsMargins(0, 0, 0, 8);
    QPalette accent = m_icon->palette();
    accent.setColor(QPalette::WindowText, accentColor());
    m_icon->setPalette(accent);
    header->addWidget(m_icon);
    m_title = label(TextStyle::title2, this);
    header->addWidget(m_title);
    m_prompt = label(TextStyle::subheadline, this, true);
    header->addWidget(m_prompt);
    m_address = label(TextStyle::subheadline, this);
    QFont medium = m_address->font();
    medium.setWeight(QFont::Medium);
    m_address->setFont(medium);
    header->addWidget(m_address);
    column->addLayout(header);

    m_blocks = new QStackedWidget(this);
    column->addWidget(m_blocks);

    // Code entry and resend.
    m_codeBlock = new QWidget(m_blocks);
    auto *code = new QVBoxLayout(m_codeBlock);
    code->setContentsMargins(30, 0, 30, 0);
    code->setSpacing(12);
    auto *field = new RoundedField(m_codeBlock, 32, 12, 2);
    QFont mono = field->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    field->setFont(mono);
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_codeField = field;
    // Typing, pasting and setCode all change the text and so pass through the filter.
    connect(m_codeField, &QLineEdit::textChanged, this, &VerificationView::filterCode);
    code->addWidget(m_codeField);
    m_verify = new ActionButton(m_codeBlock);
    connect(m_verify, &QPushButton::clicked, this, &VerificationView::submitCode);
    code->addWidget(m_verify);
    m_codeError = errorLabel(m_codeBlock);
    code->addWidget(m_codeError);
    code->addSpacing(8);
    m_didntReceive = label(TextStyle::caption, m_codeBlock, true);
    code->addWidget(m_didntReceive);
    m_countdown = label(TextStyle::caption, m_codeBlock, true);
    code->addWidget(m_countdown);
    m_resend = linkButton(m_codeBlock);
    connect(m_resend, &QPushButton::clicked, this, &VerificationView::requestCode);
    code->addWidget(m_resend, 0, Qt::AlignHCenter);
    m_resendBusy = new BusyIndicator(m_codeBlock, 14);
    code->addWidget(m_resendBusy, 0, Qt::AlignHCenter);
    m_blocks->addWidget(m_codeBlock);

    // Nothing sent yet.
    m_sendBlock = new QWidget(m_blocks);
    auto *send = new QVBoxLayout(m_sendBlock);
    send->setContentsMargins(30, 0, 30, 0);
    send->setSpacing(12);
    m_send = new ActionButton(m_sendBlock);
    connect(m_send, &QPushButton::clicked, this, &VerificationView::requestCode);
    send->addWidget(m_send);
    m_sendError = errorLabel(m_sendBlock);
    send->addWidget(m_sendError);
    send->addStretch();
    m_blocks->addWidget(m_sendBlock);

    column->addStretch();
    m_signOut = linkButton(this, TextStyle::caption, false, true);
    connect(m_signOut, &QPushButton::clicked, this, &VerificationView::signOut);
    column->addWidget(m_signOut, 0, Qt::AlignHCenter);

    m_timer->setSingleShot(false);
    connect(m_timer.get(), &Timer::timeout, this, &VerificationView::tick);
    connect(m_auth, &AuthService::isLoadingChanged, this, &VerificationView::refresh);
    connect(m_auth, &AuthService::errorMessageChanged, this, &VerificationView::refresh);
    retranslate();
}

// Defined here because unique_ptr needs the complete Timer type to delete it, and the header has
// just a forward declaration.
VerificationView::~VerificationView() = default;

double VerificationView::nowSeconds() const
{
    return m_clock->now().toMSecsSinceEpoch() / 1000.0;
}

QString VerificationView::code() const
{
    return m_codeField->text();
}

void VerificationView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing the same view again does not repeat the restore or restart the timer.
    if (!m_appeared) {
        m_appeared = true;
        handleAppear();
    }
}

void VerificationView::handleAppear()
{
    restoreSentState();
    if (m_hasSentCode)
        focusCode();
    m_timer->start(1000);
    // restoreSentState returns without a refresh when nothing usable is stored, so this call
    // covers that case.
    refresh();
}

// With a send stored 45.5 seconds ago, the code block returns and the countdown resumes at
// trunc(14.5) = 14. After 120 seconds the code block still returns, but the countdown stays 0 and
// a resend is open at once. From 3600 seconds on, both keys are dropped and the send block shows.
void VerificationView::restoreSentState()
{
    const QString sentAtKeyName = QString::fromLatin1(sentAtKey);
    const double sentAt = m_defaults->doubleValue(sentAtKeyName);
    // Written as a negation so that NaN, like zero and negative values, counts as nothing stored.
    if (!(sentAt > 0))
        return;
    const double elapsed = nowSeconds() - sentAt;
    if (elapsed >= rememberSeconds) {
        m_defaults->remove(sentAtKeyName);
        m_defaults->remove(QString::fromLatin1(sentEmailKey));
        return;
    }
    m_hasSentCode = true;
    m_email = m_defaults->stringValue(QString::fromLatin1(sentEmailKey));
    if (elapsed < resendSeconds) {
        // A moment stored far ahead of the clock must not overflow the countdown.
        const double left = std::trunc(resendSeconds - elapsed);
        m_resendCountdown
            = left >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(left);
    }
    refresh();
}

void VerificationView::storeSentState(const std::optional<QString> &address)
{
    storeSent(m_defaults, m_clock, address);
}

// The timer keeps firing after the countdown ends; the test keeps the value from going below 0 and
// avoids needless refreshes.
void VerificationView::tick()
{
    if (m_resendCountdown > 0) {
        --m_resendCountdown;
        refresh();
    }
}

void VerificationView::setCode(const QString &code)
{
    m_codeField->setText(code); // runs filterCode through textChanged
}

// Drops what is not a number and cuts the rest to length 6. Pasting "12 34-5678" gives 12345678,
// then 123456; the field is rewritten and, being full, submitted without a press of the button.
void VerificationView::filterCode(const QString &text)
{
    if (m_filtering)
        return;
    // Numbers of every script stay, ASCII digits or not.
    QString filtered;
    // Going by code point keeps digits outside the basic plane whole; as separate UTF-16 halves
    // they would fail the number test.
    for (const char32_t u : text.toUcs4())
        if (QChar::isNumber(u))
            filtered += QString::fromUcs4(&u, 1);
    if (filtered.size() > 6)
        filtered = filtered.left(6);
    if (filtered != text) {
        // One assignment, one submission: the assignment's own change
        // notification is not filtered again.
        m_filtering = true;
        // setText moves the cursor to the end, so its place is saved first and limited to the
        // shorter text: 10 in the pasted example becomes 6.
        const int cursor = std::min<int>(m_codeField->cursorPosition(), filtered.size());
        m_codeField->setText(filtered);
        m_codeField->setCursorPosition(cursor);
        m_filtering = false;
    }
    refresh();
    if (code().size() == 6)
        submitCode();
}

void VerificationView::submitCode()
{
    // A code goes out once while a verification of it is still under way.
    if (code().size() != 6 || m_verifying)
        return;
    // Dropping the returned task does not stop the coroutine; verify runs on by itself.
    verify();
}

QCoro::Task<> VerificationView::verify()
{
    QPointer<VerificationView> self(this);
    // Set before the co_await, so that another full code typed meanwhile is stopped in submitCode.
    m_verifying = true;
    const QString value = code();
    // Copied into the coroutine frame, because the view may be destroyed during the co_await and
    // its members are then out of reach.
    AuthService *auth = m_auth;
    DefaultsStore *defaults = m_defaults;
    const bool verified = co_await auth->verifyCode(value);
    // Done before the check of self: a successful verification makes the remembered send obsolete
    // even if the view is gone.
    if (verified) {
        defaults->remove(QString::fromLatin1(sentAtKey));
        defaults->remove(QString::fromLatin1(sentEmailKey));
    }
    if (!self)
        co_return;
    m_verifying = false;
    if (!verified) {
        setCode(QString());
        focusCode();
    }
    refresh();
}

void VerificationView::requestCode()
{
    setCode(QString());
    m_auth->setErrorMessage(std::nullopt);
    sendCode();
}

QCoro::Task<> VerificationView::sendCode()
{
    QPointer<VerificationView> self(this);
    AuthService *auth = m_auth;
    DefaultsStore *defaults = m_defaults;
    Clock *clock = m_clock;
    std::optional<QString> address;
    try {
        address = co_await auth->sendVerificationCode();
    } catch (...) {
        // Nothing is recorded on failure, so an earlier send keeps its block and countdown.
        co_return; // the service shows why
    }
    // No address together with a verified account means there is no code to wait for; recording a
    // send here would bring up the code entry.
    if (!address && auth->isEmailVerified())
        co_return; // verified already: the root view moves on
    // Sent, though perhaps without an address named: the code entry is shown
    // all the same. A send that ends after the screen has gone still counts.
    if (!self) {
        storeSent(defaults, clock, address);
        co_return;
    }
    m_email = address;
    m_hasSentCode = true;
    m_resendCountdown = resendSeconds;
    focusCode();
    storeSentState(address);
    refresh();
}

void VerificationView::signOut()
{
    // Forgotten before signing out, so the next account does not open on a code entry meant for
    // this one.
    m_defaults->remove(QString::fromLatin1(sentAtKey));
    m_defaults->remove(QString::fromLatin1(sentEmailKey));
    m_auth->signOut();
}

void VerificationView::focusCode()
{
    m_codeField->setFocus(Qt::OtherFocusReason);
}

void VerificationView::refresh()
{
    const bool loading = m_auth->isLoading();
    const bool sentWithAddress = m_hasSentCode && m_email;
    m_prompt->setText(sentWithAddress ? tr("We sent a 6-digit code to")
                                      : tr("Click the button below to receive a verification code"));
    m_address->setVisible(sentWithAddress);
    m_address->setText(m_email.value_or(QString()));
    m_blocks->setCurrentWidget(m_hasSentCode ? m_codeBlock : m_sendBlock);
    // A stacked widget's size hint covers its largest page, so the height is pinned to the page
    // just selected; this has to follow setCurrentWidget.
    m_blocks->setFixedHeight(m_blocks->currentWidget()->sizeHint().height());

    m_verify->setValid(code().size() == 6);
    m_verify->setBusy(loading);
    // Of the countdown, the resend link and the spinner exactly one is shown: the countdown while
    // above 0, then the link when idle or the spinner when loading.
    m_countdown->setVisible(m_resendCountdown > 0);
    m_countdown->setText(tr("Resend in %1s").arg(m_resendCountdown));
    m_resend->setVisible(m_resendCountdown <= 0 && !loading);
    m_resend->setEnabled(!loading);
    m_resendBusy->setVisible(m_resendCountdown <= 0 && loading);
    m_send->setBusy(loading);
    showError(m_codeError, m_auth->errorMessage());
    showError(m_sendError, m_auth->errorMessage());
}

void VerificationView::retranslate()
{
    m_title->setText(tr("Verify Your Email"));
    m_codeField->setPlaceholderText(QStringLiteral("000000"));
    m_codeField->setAccessibleName(tr("Verification code"));
    m_verify->setText(tr("Verify Email"));
    m_verify->setAccessibleName(m_verify->text());
    m_didntReceive->setText(tr("Didn't receive the code?"));
    m_resend->setText(tr("Resend Code"));
    m_send->setText(tr("Send Verification Code"));
    m_send->setAccessibleName(m_send->text());
    m_signOut->setText(tr("Sign out and use a different account"));
    // Renews the texts that depend on state, the prompt and the countdown, in the new language.
    refresh();
}

void VerificationView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

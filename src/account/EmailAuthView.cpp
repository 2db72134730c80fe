/*
 * Shows one email form that serves sign-in, sign-up and password reset, and a second page that
 * confirms a sent reset link. The mode belongs to the view; loading, error and reset-link state
 * belong to the AuthService, whose signals bring the view up to date. Typing, a mode change and
 * those signals all end in refresh(), which derives what is visible, the texts and the button
 * state afresh. Submitting goes the other way: the button or the Return key calls a perform
 * method, which passes the field texts to the service, and the outcome comes back through the
 * signals.
 */
#include "EmailAuthView.h"

#include "model/AuthService.h"
#include "model/UnicodeText.h"
#include "ui/ScreenStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tovella {

using namespace ScreenStyle;

namespace {

// The trimmed copy serves the test alone: a field holding three spaces counts as empty, yet its
// text stays as typed and is passed on that way.
bool filledAfterTrim(const QLineEdit *field)
{
    return !unicode::trimmedHorizontalWhitespace(field->text()).isEmpty();
}

} // namespace

// Builds every widget of both pages once; later changes only show, hide or retitle them. Without
// an auth argument the view works on the shared service.
EmailAuthView::EmailAuthView(
    EmailAuthMode startMode, std::function<void()> onBack, AuthService *auth, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth ? auth : AuthService::shared())
    , m_onBack(std::move(onBack))
    , m_mode(startMode)
{
    setFixedWidth(400);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 20);
    outer->setSpacing(20);

    // Header: the back control.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 10, 20, 0);
    m_back = linkButton(this, TextStyle::body);
    m_back->setFont(systemFont(14, QFont::Medium));
    connect(m_back, &QPushButton::clicked, this, &EmailAuthView::goBack);
    header->addWidget(m_back);
    header->addStretch();
    outer->addLayout(header);

    m_content = new QStackedWidget(this);
    outer->addWidget(m_content);

    // The forms: one set of fields, shown per form, so typed values carry over.
    m_formPage = new QWidget(m_content);
    auto *form = new QVBoxLayout(m_formPage);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(16);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = label(TextStyle::title2, m_formPage);
    m_subtitle = label(TextStyle::subheadline, m_formPage, true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    form->addLayout(titles);

    auto *group = new QVBoxLayout;
    group->setContentsMargins(30, 0, 30, 0);
    group->setSpacing(12);
    m_fullName = new RoundedField(m_formPage);
    m_email = new RoundedField(m_formPage);
    m_password = new RoundedField(m_formPage);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmPassword = new RoundedField(m_formPage);
    m_confirmPassword->setEchoMode(QLineEdit::Password);
    m_email->setInputMethodHints(
        Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Names are seldom dictionary words, so suggestions are turned off here too.
    m_fullName->setInputMethodHints(Qt::ImhNoPredictiveText);
    // setInputMethodHints replaces the whole set, so the hidden and sensitive flags have to be
    // listed along with the new one.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_confirmPassword->setInputMethodHints(m_password->inputMethodHints());
    for (QLineEdit *f : {m_fullName, m_email, m_password, m_confirmPassword}) {
        group->addWidget(f);
        connect(f, &QLineEdit::textChanged, this, &EmailAuthView::refresh);
    }
    connect(m_fullName, &QLineEdit::returnPressed, this, [this] { handleReturn(Field::name); });
    connect(m_email, &QLineEdit::returnPressed, this, [this] { handleReturn(Field::email); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { handleReturn(Field::password); });
    connect(
        m_confirmPassword, &QLineEdit::returnPressed, this, [this] { handleReturn(Field::confirmPassword); });

    m_primary = new ActionButton(m_formPage);
    // The mode is read at the click, so one connection serves all three forms and needs no
    // rewiring when the mode changes.
    connect(m_primary, &QPushButton::clicked, this, [this] {
        switch (m_mode) {
        case EmailAuthMode::signIn:
            performSignIn();
            break;
        case EmailAuthMode::signUp:
            performSignUp();
            break;
        case EmailAuthMode::forgotPassword:
            performPasswordReset();
            break;
        }
    });
    group->addWidget(m_primary);
    m_error = errorLabel(m_formPage);
    group->addWidget(m_error);
    m_forgot = linkButton(m_formPage, TextStyle::caption, false);
    connect(m_forgot, &QPushButton::clicked, this, [this] {
        // The error stays: a failed sign-in remains visible on the reset form.
        m_mode = EmailAuthMode::forgotPassword;
        refresh();
    });
    group->addWidget(m_forgot, 0, Qt::AlignHCenter);
    form->addLayout(group);

    // The prompt and its link sit in a widget of their own, so that refresh() can hide both, with
    // their margin, in one call.
    m_linkRow = new QWidget(m_formPage);
    auto *linkRow = new QHBoxLayout(m_linkRow);
    linkRow->setContentsMargins(0, 8, 0, 0);
    linkRow->setSpacing(4);
    m_linkPrompt = label(TextStyle::caption, m_linkRow, true);
    m_linkPrompt->setWordWrap(false);
    m_link = linkButton(m_linkRow);
    // Two modes are enough here because refresh() hides this row on the reset form, which has its
    // own way back below.
    connect(m_link, &QPushButton::clicked, this, [this] {
        switchMode(m_mode == EmailAuthMode::signIn ? EmailAuthMode::signUp : EmailAuthMode::signIn);
    });
    linkRow->addStretch();
    linkRow->addWidget(m_linkPrompt);
    linkRow->addWidget(m_link);
    linkRow->addStretch();
    form->addWidget(m_linkRow);
    m_backToSignIn = linkButton(m_formPage);
    connect(m_backToSignIn, &QPushButton::clicked, this, [this] { switchMode(EmailAuthMode::signIn); });
    form->addWidget(m_backToSignIn, 0, Qt::AlignHCenter);
    m_content->addWidget(m_formPage);

    // The reset confirmation.
    m_confirmPage = new QWidget(m_content);
    auto *confirm = new QVBoxLayout(m_confirmPage);
    confirm->setContentsMargins(30, 0, 30, 0);
    confirm->setSpacing(16);
    m_confirmIcon = new QLabel(m_confirmPage);
    m_confirmIcon->setTextFormat(Qt::PlainText);
    m_confirmIcon->setText(QStringLiteral("✉"));
    m_confirmIcon->setFont(systemFont(48));
    m_confirmIcon->setAlignment(Qt::AlignCenter);
    // The palette is copied, changed and set again, since palette() gives no writable access to
    // the label's own; the font further down is handled the same way.
    QPalette accent = m_confirmIcon->palette();
    accent.setColor(QPalette::WindowText, accentColor());
    m_confirmIcon->setPalette(accent);
    confirm->addWidget(m_confirmIcon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_confirmTitle = label(TextStyle::title2, m_confirmPage);
    m_confirmSentTo = label(TextStyle::subheadline, m_confirmPage, true);
    m_confirmAddress = label(TextStyle::subheadline, m_confirmPage);
    QFont medium = m_confirmAddress->font();
    medium.setWeight(QFont::Medium);
    m_confirmAddress->setFont(medium);
    texts->addWidget(m_confirmTitle);
    texts->addWidget(m_confirmSentTo);
    texts->addWidget(m_confirmAddress);
    confirm->addLayout(texts);
    m_confirmHint = label(TextStyle::caption, m_confirmPage, true);
    m_confirmHint->setContentsMargins(0, 10, 0, 0);
    confirm->addWidget(m_confirmHint);
    m_confirmBack = linkButton(m_confirmPage);
    connect(m_confirmBack, &QPushButton::clicked, this, &EmailAuthView::returnToSignIn);
    confirm->addSpacing(16);
    confirm->addWidget(m_confirmBack, 0, Qt::AlignHCenter);
    m_content->addWidget(m_confirmPage);
    // Spare height gathers below the content, so the back control and the titles keep their place
    // when fields are hidden.
    outer->addStretch();

    // The braced list compiles only while these signals share one signature; a signal with other
    // parameters needs its own connect.
    for (auto signal : {&AuthService::isLoadingChanged, &AuthService::errorMessageChanged,
             &AuthService::awaitingMagicLinkChanged, &AuthService::magicLinkEmailChanged})
        connect(m_auth, signal, this, &EmailAuthView::refresh);

    // Must come last: it sets text on widgets of both pages and then runs refresh(), which gives
    // the view its first consistent state.
    retranslate();
}

// Each Field value needs a case here, because focusField() uses the result without a null test.
QLineEdit *EmailAuthView::field(Field f) const
{
    switch (f) {
    case Field::name:
        return m_fullName;
    case Field::email:
        return m_email;
    case Field::password:
        return m_password;
    case Field::confirmPassword:
        return m_confirmPassword;
    }
    return nullptr;
}

// The service decides this, not m_mode: the mode can still be forgotPassword while the
// confirmation page is up.
bool EmailAuthView::showsResetConfirmation() const
{
    return m_auth->awaitingMagicLink();
}

bool EmailAuthView::isSignInFormValid() const
{
    return filledAfterTrim(m_email) && !m_password->text().isEmpty();
}

// The password is counted with unicode::graphemeCount rather than QString::size(): seven is
// refused, eight passes. Neither password is trimmed, so a trailing space in just one of them is a
// mismatch.
bool EmailAuthView::isSignUpFormValid() const
{
    return filledAfterTrim(m_fullName) && filledAfterTrim(m_email)
        && unicode::graphemeCount(m_password->text()) > 7 && m_password->text() == m_confirmPassword->text();
}

bool EmailAuthView::isResetFormValid() const
{
    return !m_email->text().isEmpty();
}

void EmailAuthView::performSignIn()
{
    m_auth->signInWithEmail(m_email->text(), m_password->text());
}

// Return in the last field comes here directly from handleReturn(), so the passwords are compared
// again and a mismatch gives a message instead of a request.
void EmailAuthView::performSignUp()
{
    if (m_password->text() != m_confirmPassword->text()) {
        m_auth->setErrorMessage(tr("Passwords do not match"));
        return;
    }
    m_auth->signUpWithEmail(m_email->text(), m_password->text(), m_fullName->text());
}

void EmailAuthView::performPasswordReset()
{
    m_auth->sendPasswordReset(m_email->text());
}

// Drops the old error so that a failed sign-in isn't shown over the sign-up form. The typed values
// stay, as the fields are shared by the forms.
void EmailAuthView::switchMode(EmailAuthMode mode)
{
    m_auth->setErrorMessage(std::nullopt);
    m_mode = mode;
    refresh();
}

// The service is reset first; if that sends a signal, refresh() still sees the old mode, and the
// call at the end puts the new one on screen.
void EmailAuthView::returnToSignIn()
{
    m_auth->resetMagicLinkState();
    m_mode = EmailAuthMode::signIn;
    refresh();
}

void EmailAuthView::goBack()
{
    m_auth->resetMagicLinkState();
    // An empty std::function throws when called, hence the test. The callback runs last, and
    // nothing of the view is used after it.
    if (m_onBack)
        m_onBack();
}

// With the Tab reason QLineEdit selects its whole text, so typing replaces what was there, just as
// after a real Tab.
void EmailAuthView::focusField(Field f)
{
    field(f)->setFocus(Qt::TabFocusReason);
}

// Return walks down the visible fields and submits from the last one. In sign-up it goes from name
// to email, password and confirmation, then calls performSignUp(); in sign-in the password field
// already submits. Fields hidden in a mode do nothing.
void EmailAuthView::handleReturn(Field f)
{
    switch (m_mode) {
    case EmailAuthMode::signIn:
        if (f == Field::email)
            focusField(Field::password);
        else if (f == Field::password)
            performSignIn();
        break;
    case EmailAuthMode::signUp:
        if (f == Field::name)
            focusField(Field::email);
        else if (f == Field::email)
            focusField(Field::password);
        else if (f == Field::password)
            focusField(Field::confirmPassword);
        else
            performSignUp();
        break;
    case EmailAuthMode::forgotPassword:
        if (f == Field::email)
            performPasswordReset();
        break;
    }
}

// Safe to call at any time after construction and as often as needed: it changes neither the mode,
// the field texts nor the service, so the signals that lead here cannot start a loop.
void EmailAuthView::refresh()
{
    const bool confirmation = m_auth->awaitingMagicLink();
    m_content->setCurrentWidget(confirmation ? m_confirmPage : m_formPage);
    const bool signIn = m_mode == EmailAuthMode::signIn;
    const bool signUp = m_mode == EmailAuthMode::signUp;
    const bool reset = m_mode == EmailAuthMode::forgotPassword;
    // Sign-up shows four fields, sign-in the email and password, and reset the email alone.
    m_fullName->setVisible(signUp);
    m_password->setVisible(!reset);
    m_confirmPassword->setVisible(signUp);
    m_forgot->setVisible(signIn);
    m_linkRow->setVisible(!reset);
    m_backToSignIn->setVisible(reset);

    if (signIn) {
        m_title->setText(tr("Sign In"));
        m_subtitle->setText(tr("Enter your email and password"));
        m_password->setPlaceholderText(tr("Password"));
        m_primary->setText(tr("Sign In"));
        m_primary->setValid(isSignInFormValid());
        m_linkPrompt->setText(tr("Don't have an account?"));
        m_link->setText(tr("Sign Up"));
    } else if (signUp) {
        m_title->setText(tr("Create Account"));
        m_subtitle->setText(tr("Sign up to get started"));
        m_password->setPlaceholderText(tr("Password (min 8 characters)"));
        m_primary->setText(tr("Create Account"));
        m_primary->setValid(isSignUpFormValid());
        m_linkPrompt->setText(tr("Already have an account?"));
        m_link->setText(tr("Sign In"));
    } else {
        // The password field and the link row are hidden in this mode, so their texts are left as
        // they were.
        m_title->setText(tr("Reset Password"));
        m_subtitle->setText(tr("Enter your email to receive a reset link"));
        m_primary->setText(tr("Send Reset Link"));
        m_primary->setValid(isResetFormValid());
    }
    // Taken from the texts just set, so these must follow the branches above; otherwise a screen
    // reader would announce the previous form.
    m_primary->setAccessibleName(m_primary->text());
    m_password->setAccessibleName(m_password->placeholderText());
    m_primary->setBusy(m_auth->isLoading());
    showError(m_error, m_auth->errorMessage());

    // Without an address the sentence leading up to it is hidden as well, leaving the title and
    // the hint.
    const std::optional<QString> address = m_auth->magicLinkEmail();
    m_confirmSentTo->setVisible(address.has_value());
    m_confirmAddress->setVisible(address.has_value());
    m_confirmAddress->setText(address.value_or(QString()));

    // Tab moves between the fields first, then to the form's buttons.
    QWidget::setTabOrder(m_fullName, m_email);
    // The chain names all four fields in every mode. Qt passes over hidden ones, so in sign-in Tab
    // goes from email to password to the button.
    QWidget::setTabOrder(m_email, m_password);
    QWidget::setTabOrder(m_password, m_confirmPassword);
    QWidget::setTabOrder(m_confirmPassword, m_primary);
}

// Sets the texts that are the same in every mode; those that depend on it are set by refresh() at
// the end, so a new text belongs in just one of the two.
void EmailAuthView::retranslate()
{
    m_back->setText(QStringLiteral("‹ ") + tr("Back"));
    // The accessible name leaves out the arrow, which is also kept out of the translated string.
    m_back->setAccessibleName(tr("Back"));
    m_fullName->setPlaceholderText(tr("Full Name"));
    m_fullName->setAccessibleName(tr("Full Name"));
    m_email->setPlaceholderText(tr("Email"));
    m_email->setAccessibleName(tr("Email"));
    m_confirmPassword->setPlaceholderText(tr("Confirm Password"));
    m_confirmPassword->setAccessibleName(tr("Confirm Password"));
    m_forgot->setText(tr("Forgot password?"));
    m_backToSignIn->setText(tr("Back to Sign In"));
    m_confirmTitle->setText(tr("Check your email"));
    m_confirmSentTo->setText(tr("We sent a password reset link to"));
    m_confirmHint->setText(tr("Click the link in the email to reset your password."));
    m_confirmBack->setText(tr("Back to Sign In"));
    refresh();
}

// Qt sends LanguageChange when a translator is installed or removed; the texts were fixed when set
// and have to be fetched again.
void EmailAuthView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

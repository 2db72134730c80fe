/*
 * Builds the signed-out screen as a two-page stack: the choice page is made once in the
 * constructor, and the e-mail page is created when asked for and destroyed on leaving. Button
 * presses go to the sign-in service, and its change signals lead back to refresh, which recomputes
 * the widgets from the service's current state. The screen keeps no copy of that state. Texts are
 * set in retranslate, which ends in refresh, so the constructor calls it last, once the widgets
 * exist.
 */
#include "LoginView.h"

#include "model/AuthService.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/ScreenStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tovella {

using namespace ScreenStyle;

namespace {

// Our drawing of the Google mark: a ring in four colours around a bar.
QIcon googleLogo()
{
    QPixmap pixmap(36, 36);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A 6 pixel pen centred on this 24 pixel ring paints from 3 to 33, so the stroke stays inside
    // the 36 pixel pixmap.
    const QRectF ring(6, 6, 24, 24);
    const struct
    {
        QColor color;
        int start;
        int span;
    } arcs[] = {{QColor(234, 67, 53), 40, 100}, {QColor(251, 188, 5), 140, 80},
        {QColor(52, 168, 83), 220, 100}, {QColor(66, 133, 244), 320, 40}};
    for (const auto &arc : arcs) {
        p.setPen(QPen(arc.color, 6, Qt::SolidLine, Qt::FlatCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The red arc, 40 and 100, becomes 640 and 1600. Together the arcs cover 40 to 360
        // degrees, which leaves the gap at the upper right.
        p.drawArc(ring, arc.start * 16, arc.span * 16);
    }
    // The bar starts at the ring's centre, x 18, and spans y 15 to 21, so its middle lies at the
    // centre's height.
    p.fillRect(QRectF(18, 15, 14, 6), QColor(66, 133, 244));
    return QIcon(pixmap);
}

QIcon envelopeIcon(const QColor &color)
{
    QPixmap pixmap(36, 36);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(3, 8, 30, 21), 3, 3);
    p.setPen(QPen(QColor(Qt::white), 2.2));
    p.drawLine(QPointF(5, 10), QPointF(18, 20));
    p.drawLine(QPointF(31, 10), QPointF(18, 20));
    return QIcon(pixmap);
}

} // namespace

LoginView::LoginView(AuthService *auth, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth ? auth : AuthService::shared())
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_choice = new QWidget(m_stack);
    m_choice->setFixedSize(400, 350);
    auto *column = new QVBoxLayout(m_choice);
    column->setContentsMargins(0, 30, 0, 20);
    column->setSpacing(20);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(8);
    m_title = label(TextStyle::title, m_choice);
    m_subtitle = label(TextStyle::subheadline, m_choice, true);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    column->addLayout(titles);
    column->addStretch();

    auto *choices = new QVBoxLayout;
    choices->setContentsMargins(30, 0, 30, 0);
    choices->setSpacing(12);
    m_google = new ActionButton(m_choice);
    m_google->setOutlined(true);
    m_google->setLeadingIcon(googleLogo());
    // Pressed again while its sign-in waits, it gives the sign-in up.
    connect(m_google, &QPushButton::clicked, this, [this] {
        if (m_auth->isSigningInWithGoogle())
            m_auth->cancelGoogleSignIn();
        else
            m_auth->signInWithGoogle();
    });
    choices->addWidget(m_google);
    auto *divider = new QHBoxLayout;
    divider->setContentsMargins(0, 4, 0, 4);
    m_or = label(TextStyle::caption, m_choice, true);
    m_or->setWordWrap(false);
    m_or->setContentsMargins(8, 0, 8, 0);
    divider->addWidget(tovella::divider(m_choice, Divider::hairline));
    divider->addWidget(m_or);
    divider->addWidget(tovella::divider(m_choice, Divider::hairline));
    choices->addLayout(divider);
    m_signUp = new ActionButton(m_choice);
    m_signUp->setOutlined(true);
    m_signUp->setLeadingIcon(envelopeIcon(palette().color(QPalette::Text)));
    connect(m_signUp, &QPushButton::clicked, this, [this] { openEmailAuth(EmailAuthMode::signUp); });
    choices->addWidget(m_signUp);
    m_signIn = linkButton(m_choice, TextStyle::caption, false);
    connect(m_signIn, &QPushButton::clicked, this, [this] { openEmailAuth(EmailAuthMode::signIn); });
    choices->addWidget(m_signIn, 0, Qt::AlignHCenter);
    m_busy = new BusyIndicator(m_choice);
    choices->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_error = errorLabel(m_choice);
    choices->addWidget(m_error);
    column->addLayout(choices);
    column->addStretch();
    m_footer = label(TextStyle::caption, m_choice, true);
    column->addWidget(m_footer);
    m_stack->addWidget(m_choice);
    // Escape gives up a running Google sign-in; otherwise it is left to the
    // window (the popover closes on it).
    m_cancelGoogle = new QShortcut(QKeySequence(Qt::Key_Escape), m_choice);
    m_cancelGoogle->setContext(Qt::WindowShortcut);
    connect(m_cancelGoogle, &QShortcut::activated, m_auth, &AuthService::cancelGoogleSignIn);

    // These signals share one slot because refresh reads the whole state anew, so the order in
    // which they arrive does not matter.
    connect(m_auth, &AuthService::isLoadingChanged, this, &LoginView::refresh);
    connect(m_auth, &AuthService::isSigningInWithGoogleChanged, this, &LoginView::refresh);
    connect(m_auth, &AuthService::errorMessageChanged, this, &LoginView::refresh);
    setTabOrder(m_google, m_signUp);
    setTabOrder(m_signUp, m_signIn);
    retranslate();
}

void LoginView::openEmailAuth(EmailAuthMode mode)
{
    m_emailAuthStartMode = mode;
    // A second call while the e-mail screen is open records the mode but leaves the shown form
    // alone.
    if (m_emailAuth)
        return;
    m_emailAuth = new EmailAuthView(
        m_emailAuthStartMode, [this] { closeEmailAuth(); }, m_auth, m_stack);
    m_stack->addWidget(m_emailAuth);
    m_stack->setCurrentWidget(m_emailAuth);
    // The first field of the form takes the keyboard, so typing can start at once.
    const auto first
        = mode == EmailAuthMode::signUp ? EmailAuthView::Field::name : EmailAuthView::Field::email;
    m_emailAuth->field(first)->setFocus(Qt::OtherFocusReason);
}

// Runs as the e-mail view's callback, so one of that view's methods may still be on the call
// stack. deleteLater postpones the destruction until control is back in the event loop; a plain
// delete could free the object while it is in use.
void LoginView::closeEmailAuth()
{
    m_stack->setCurrentWidget(m_choice);
    if (m_emailAuth) {
        m_stack->removeWidget(m_emailAuth);
        m_emailAuth->deleteLater();
        // Cleared at once, since the object lives on until the event loop deletes it:
        // showEmailAuth then reports false, and openEmailAuth can build a new view straight away.
        m_emailAuth = nullptr;
    }
    m_google->setFocus(Qt::OtherFocusReason);
}

void LoginView::refresh()
{
    const bool loading = m_auth->isLoading();
    const bool googleRuns = m_auth->isSigningInWithGoogle();
    // The button shows no progress of its own; m_busy does that for the whole page.
    m_google->setBusy(false);
    // While the Google sign-in runs the button must stay enabled, because pressing it again
    // cancels. With loading true and googleRuns false it is disabled.
    m_google->setEnabled(!loading || googleRuns);
    m_cancelGoogle->setEnabled(googleRuns);
    m_signUp->setEnabled(!loading);
    m_busy->setVisible(loading);
    showError(m_error, m_auth->errorMessage());
}

void LoginView::retranslate()
{
    m_title->setText(QStringLiteral("Tovella"));
    m_subtitle->setText(tr("AI-powered text rewriting"));
    m_google->setText(tr("Sign in with Google"));
    m_google->setAccessibleName(m_google->text());
    m_or->setText(tr("or"));
    m_signUp->setText(tr("Sign up with Email"));
    m_signUp->setAccessibleName(m_signUp->text());
    m_signIn->setText(tr("Sign in with email"));
    m_footer->setText(tr("Sign in to start rewriting text with AI"));
    refresh();
}

void LoginView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace tovella

#include "RootView.h"

#include "model/LanguageManager.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tovella {

namespace {

QLabel *titleLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *secondaryLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

RootView::RootView(QString initialText, bool autoReplace, bool autoAppend,
    std::optional<QString> sourceAppBundleId, LanguageManager *languageManager, SignedInState isSignedIn,
    QWidget *parent)
    : QWidget(parent)
    , m_initialText(std::move(initialText))
    , m_autoReplace(autoReplace)
    , m_autoAppend(autoAppend)
    , m_sourceAppBundleId(std::move(sourceAppBundleId))
    , m_isSignedIn(std::move(isSignedIn))
{
    setFixedSize(popoverSize);
    m_stack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_signInPage = new QWidget(m_stack);
    m_signInTitle = titleLabel(m_signInPage);
    m_signInSubtitle = secondaryLabel(m_signInPage);
    m_signInFooter = secondaryLabel(m_signInPage);
    auto *signIn = new QVBoxLayout(m_signInPage);
    signIn->setContentsMargins(30, 30, 30, 20);
    signIn->addWidget(m_signInTitle);
    signIn->addWidget(m_signInSubtitle);
    signIn->addStretch();
    signIn->addWidget(m_signInFooter);
    m_stack->addWidget(m_signInPage);

    m_mainPage = new QWidget(m_stack);
    m_mainTitle = titleLabel(m_mainPage);
    // The text comes from another application: plain text only.
    m_text = new QPlainTextEdit(m_mainPage);
    m_text->setReadOnly(true);
    m_text->setPlainText(m_initialText);
    auto *main = new QVBoxLayout(m_mainPage);
    main->setContentsMargins(20, 20, 20, 20);
    main->addWidget(m_mainTitle);
    main->addWidget(m_text, 1);
    m_stack->addWidget(m_mainPage);

    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
    updateScreen();
}

RootView::Screen RootView::screen() const
{
    return m_stack->currentWidget() == m_mainPage ? Screen::main : Screen::signIn;
}

void RootView::updateScreen()
{
    const bool signedIn = m_isSignedIn && m_isSignedIn();
    m_stack->setCurrentWidget(signedIn ? m_mainPage : m_signInPage);
}

void RootView::retranslate()
{
    m_signInTitle->setText(QStringLiteral("Tovella"));
    m_signInSubtitle->setText(tr("AI-powered text rewriting"));
    m_signInFooter->setText(tr("Sign in to start rewriting text with AI"));
    m_mainTitle->setText(QStringLiteral("Tovella"));
}

} // namespace tovella

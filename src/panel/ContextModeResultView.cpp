/*
 * Shows one of several views for the current state of a context-mode request and swaps it when the
 * controller reports a change. The controller holds all the data; a shared function reduces it to
 * one state, and a builder for that state creates a fresh widget tree. Old trees are thrown away
 * rather than updated, with one exception: while text streams in, the existing label just gets the
 * longer text. Buttons in the views write back to the controller, whose signals then lead to the
 * next refresh.
 */
#include "ContextModeResultView.h"

#include "ContextModeTabBarView.h"
#include "FloatingPanelController.h"
#include "ui/BusyIndicator.h"
#include "ui/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovella {

using State = PanelPresentation::ContextResultState;

namespace {

// Creates the plain container that the builders fill. The layout is handed back through the
// pointer argument, already installed on the widget, so the caller must not delete it or set
// another.
QWidget *stack(QWidget *parent, int spacing, QVBoxLayout **layout)
{
    auto *widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QString progressText(ContextModeTab tab)
{
    switch (tab) {
    case ContextModeTab::rewrite:
        return QStringLiteral("Rewriting with context...");
    case ContextModeTab::prompt:
        return QStringLiteral("Processing...");
    case ContextModeTab::suggestReply:
        return ContextModeResultView::tr("Generating reply...");
    }
    return {};
}

QString resultTitle(ContextModeTab tab)
{
    switch (tab) {
    case ContextModeTab::rewrite:
        return QStringLiteral("Context-aware rewrite");
    case ContextModeTab::prompt:
        return QStringLiteral("Result");
    case ContextModeTab::suggestReply:
        return QStringLiteral("Suggested reply");
    }
    return {};
}

// Makes the label used for both streaming and finished text, so the text keeps its look when the
// request ends. It can be selected by mouse and keyboard, and it aligns to the leading edge, which
// is the right one in a right-to-left layout.
QLabel *streamText(const QString &text, QWidget *parent)
{
    QLabel *label = PanelStyle::label(text, 13, QFont::Normal, PanelStyle::primaryText(), parent);
    label->setObjectName(QStringLiteral("resultText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

// A button without fill or padding for the secondary actions: the invalid color and the two zeros
// stand where Replace and Copy pass a background and their padding.
QPushButton *textButton(const QString &symbol, const QString &title, qreal size, QWidget *parent)
{
    return PanelStyle::button(
        symbol, 10, title, size, QFont::Normal, PanelStyle::secondaryText(), QColor(), 0, 0, parent);
}

} // namespace

ContextModeResultView::ContextModeResultView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Every controller value that the state or a view depends on is listed here. The input belongs
    // to the list because the Run button of the empty view is enabled or disabled only when that
    // view is built. A new value read by a builder needs its signal here, or the view goes stale.
    for (auto signal : {&FloatingPanelController::contextModeTabChanged,
             &FloatingPanelController::isLoadingSuggestionsChanged,
             &FloatingPanelController::isProcessingChanged, &FloatingPanelController::errorMessageChanged,
             &FloatingPanelController::resultChanged, &FloatingPanelController::replySuggestionsChanged,
             &FloatingPanelController::contextModeInputChanged})
        connect(m_controller, signal, this, &ContextModeResultView::refresh);
    build();
}

// Decides between writing into the existing label and building a new view. The short way needs the
// state to be running before and after, text to be present both times and the label to be alive.
// For example, with an empty result the progress view has no label, so the first piece "Hel"
// causes a rebuild; the next value "Hello" only replaces the label's text. This keeps the spinner
// from restarting with each piece.
void ContextModeResultView::refresh()
{
    const State state = PanelPresentation::contextResultState(m_controller->contextModeTab(),
        m_controller->isLoadingSuggestions(), m_controller->isProcessing(),
        m_controller->errorMessage().has_value(), m_controller->result(), m_controller->replySuggestions());
    const bool hasText = !m_controller->result().isEmpty();
    if (state == m_state && m_current && state == State::running && hasText == m_runningHasText && m_text) {
        // The controller's result is the whole text so far, not just the new piece, so it replaces
        // the label's text instead of being appended.
        m_text->setText(m_controller->result());
        return;
    }
    build();
}

// Replaces the current view with one for the present state. It works the state out itself instead
// of taking it from refresh, so the constructor can call it for the first view, and it records
// what refresh compares against next time.
void ContextModeResultView::build()
{
    // A rebuild can be started by a click on a button inside this very view, so deleting it at
    // once could destroy the button while its signal is still being delivered. Hiding it first
    // takes it out of the layout's calculation until the event loop deletes it.
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    // Must be cleared before the new view is built: the old label lives on until its deferred
    // deletion, and refresh would otherwise write into a hidden view. Only buildRunning sets it
    // again.
    m_text = nullptr;
    m_state = PanelPresentation::contextResultState(m_controller->contextModeTab(),
        m_controller->isLoadingSuggestions(), m_controller->isProcessing(),
        m_controller->errorMessage().has_value(), m_controller->result(), m_controller->replySuggestions());
    // Remembers which of the two running views is shown, the bare progress or the text, as both
    // have the same state.
    m_runningHasText = !m_controller->result().isEmpty();
    switch (m_state) {
    case State::loadingSuggestions:
        m_current = buildProgress(tr("Analyzing context..."));
        break;
    case State::running:
        m_current = buildRunning();
        break;
    case State::error:
        m_current = buildError();
        break;
    case State::result:
        m_current = buildResult();
        break;
    case State::suggestionList:
        m_current = buildSuggestions();
        break;
    case State::suggestEmpty:
    case State::runEmpty:
        m_current = buildEmpty();
        break;
    }
    m_layout->addWidget(m_current);
    // Announces the new size to the enclosing layout. That reaches the scroll area as a layout
    // request on its content, which in turn makes the panel window recompute its own size.
    updateGeometry();
}

QWidget *ContextModeResultView::buildProgress(const QString &text)
{
    QVBoxLayout *column;
    QWidget *view = stack(this, 8, &column);
    column->addWidget(new BusyIndicator(view, 26, PanelStyle::secondaryText()), 0, Qt::AlignHCenter);
    column->addWidget(
        PanelStyle::label(text, 12, QFont::Normal, PanelStyle::secondaryText(), view), 0, Qt::AlignHCenter);
    return view;
}

// Shows the tab's progress message until the first text arrives, then the text with a small
// spinner below it. The label is kept in m_text so that refresh can extend it; the progress branch
// leaves m_text null, which makes each refresh in that phase build anew and so pick up a changed
// tab.
QWidget *ContextModeResultView::buildRunning()
{
    if (m_controller->result().isEmpty())
        return buildProgress(progressText(m_controller->contextModeTab()));
    QVBoxLayout *column;
    QWidget *view = stack(this, 8, &column);
    m_text = streamText(m_controller->result(), view);
    column->addWidget(m_text);
    column->addWidget(new BusyIndicator(view, 16, PanelStyle::secondaryText()), 0, Qt::AlignRight);
    return view;
}

QWidget *ContextModeResultView::buildError()
{
    QVBoxLayout *column;
    QWidget *view = stack(this, 8, &column);
    column->addWidget(PanelStyle::symbolLabel(
                          QStringLiteral("exclamationmark.triangle.fill"), 24, PanelStyle::orange(), view),
        0, Qt::AlignHCenter);
    // The message is optional in the controller, so a missing one becomes an empty label instead
    // of an access to an empty optional.
    QLabel *message = PanelStyle::label(m_controller->errorMessage().value_or(QString()), 12, QFont::Normal,
        PanelStyle::secondaryText(), view);
    message->setObjectName(QStringLiteral("errorText"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    return view;
}

// Shows the finished text under the tab's title, with a row of actions below. Replace, Copy and
// Retry go straight to the controller; Back is added only for a suggested reply, the one tab with
// a list to go back to.
QWidget *ContextModeResultView::buildResult()
{
    QVBoxLayout *column;
    QWidget *view = stack(this, 12, &column);
    const ContextModeTab tab = m_controller->contextModeTab();
    column->addWidget(PanelStyle::label(resultTitle(tab), 12, QFont::Medium, PanelStyle::teal(), view));
    column->addWidget(streamText(m_controller->result(), view));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QPushButton *replace = PanelStyle::button(QStringLiteral("checkmark"), 10, tr("Replace"), 12,
        QFont::Medium, Qt::white, PanelStyle::accent(), 10, 6, view);
    replace->setObjectName(QStringLiteral("replace"));
    connect(replace, &QPushButton::clicked, m_controller, &FloatingPanelController::replaceInOriginalApp);
    QPushButton *copy = PanelStyle::button(QStringLiteral("doc.on.doc"), 10, tr("Copy"), 12, QFont::Medium,
        PanelStyle::primaryText(), PanelStyle::controlBackground(), 10, 6, view);
    copy->setObjectName(QStringLiteral("copy"));
    connect(copy, &QPushButton::clicked, m_controller, &FloatingPanelController::copyResult);
    row->addWidget(replace);
    row->addWidget(copy);
    row->addStretch();
    if (tab == ContextModeTab::suggestReply) {
        QPushButton *back = textButton(QStringLiteral("chevron.left"), tr("Back"), 12, view);
        back->setObjectName(QStringLiteral("back"));
        // Drops the reply and the chosen suggestion but leaves the suggestion list alone, so the
        // user can pick another without a new fetch. The first call can already replace this view;
        // the deferred deletion in build keeps the button alive until the handler is done.
        connect(back, &QPushButton::clicked, m_controller, [this] {
            m_controller->setResult(QString());
            m_controller->setSelectedSuggestion(std::nullopt);
        });
        row->addWidget(back);
    }
    QPushButton *retry = textButton(QStringLiteral("arrow.clockwise"), tr("Retry"), 12, view);
    retry->setObjectName(QStringLiteral("retry"));
    connect(retry, &QPushButton::clicked, m_controller, &FloatingPanelController::runContextMode);
    row->addWidget(retry);
    column->addLayout(row);
    return view;
}

// Lists one clickable card for each suggestion, with a Refresh button below that fetches new ones.
// Clicking a card stores that suggestion as the selected one and starts the request.
QWidget *ContextModeResultView::buildSuggestions()
{
    QVBoxLayout *column;
    QWidget *view = stack(this, 12, &column);
    column->addWidget(
        PanelStyle::label(tr("How would you like to reply?"), 12, QFont::Medium, PanelStyle::teal(), view));
    QColor hover = PanelStyle::accent();
    hover.setAlphaF(0.1);
    QColor outline = PanelStyle::accent();
    outline.setAlphaF(0.3);
    // The border is there at rest too, only transparent. Adding it on hover alone would shift the
    // card by one pixel on each side.
    const QString style
        = QStringLiteral("QPushButton { background: %1; border: 1px solid transparent; border-radius: 8px;"
                         " text-align: left; }"
                         "QPushButton:hover { background: %2; border-color: %3; }")
              .arg(PanelStyle::rgba(PanelStyle::controlBackground()), PanelStyle::rgba(hover),
                  PanelStyle::rgba(outline));
    auto *list = new QVBoxLayout;
    list->setSpacing(8);
    for (const QString &suggestion : m_controller->replySuggestions()) {
        auto *b = new QPushButton(view);
        b->setObjectName(QStringLiteral("suggestion"));
        // The cards don't take the focus, so a click leaves the keyboard where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(style);
        auto *row = new QHBoxLayout(b);
        row->setContentsMargins(12, 10, 12, 10);
        // A push button can't wrap its own text, so the suggestion is drawn by a label laid out
        // inside the button.
        QLabel *title = PanelStyle::label(suggestion, 13, QFont::Normal, PanelStyle::primaryText(), b);
        title->setWordWrap(true);
        // Mouse events pass through the label and the arrow to the button beneath; without this
        // the card's text would be a dead spot for hover and clicks.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title, 1);
        QLabel *arrow
            = PanelStyle::symbolLabel(QStringLiteral("arrow.right"), 11, PanelStyle::secondaryText(), b);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(arrow);
        // A button computes its size from its own text, which is empty here, and ignores the
        // layout inside it. The height is therefore taken from the row: a title 16 pixels high
        // with margins of 10 above and below asks for 36.
        b->setMinimumHeight(row->sizeHint().height());
        // The text is captured by value, since the loop's reference is gone by the time of the
        // click. The selection is stored before the run starts, so the request begins with it in
        // place.
        connect(b, &QPushButton::clicked, m_controller, [this, suggestion] {
            m_controller->setSelectedSuggestion(suggestion);
            m_controller->runContextMode();
        });
        list->addWidget(b);
    }
    column->addLayout(list);
    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *refresh = textButton(QStringLiteral("arrow.clockwise"), tr("Refresh"), 11, view);
    refresh->setObjectName(QStringLiteral("refresh"));
    connect(refresh, &QPushButton::clicked, m_controller, &FloatingPanelController::fetchReplySuggestions);
    row->addWidget(refresh);
    column->addLayout(row);
    return view;
}

// Invites the user to start: on Suggest Reply the button fetches suggestions, on the other tabs it
// runs the request on the typed input. Symbol, text and button all depend on the tab, so a tab
// change needs a rebuild.
QWidget *ContextModeResultView::buildEmpty()
{
    QVBoxLayout *column;
    QWidget *view = stack(this, 8, &column);
    const ContextModeTab tab = m_controller->contextModeTab();
    QColor faded = PanelStyle::secondaryText();
    // Scales the color's own transparency rather than overwriting it: an alpha of 0.5 becomes 0.3,
    // not 0.6.
    faded.setAlphaF(faded.alphaF() * 0.6);
    QString symbol, text;
    switch (tab) {
    case ContextModeTab::suggestReply:
        symbol = QStringLiteral("arrowshape.turn.up.left.fill");
        text = tr("Click to analyze context and get reply suggestions");
        break;
    case ContextModeTab::rewrite:
        symbol = QStringLiteral("wand.and.stars");
        text = QStringLiteral("Enter text above and click Run to rewrite it with context awareness");
        break;
    case ContextModeTab::prompt:
        symbol = QStringLiteral("text.bubble");
        text = QStringLiteral("Enter an instruction above to execute with context");
        break;
    }
    column->addWidget(PanelStyle::symbolLabel(symbol, 24, faded, view), 0, Qt::AlignHCenter);
    QLabel *label = PanelStyle::label(text, 12, QFont::Normal, PanelStyle::secondaryText(), view);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    QPushButton *action;
    if (tab == ContextModeTab::suggestReply) {
        action = PanelStyle::button(QStringLiteral("sparkles"), 10, tr("Get Suggestions"), 12, QFont::Medium,
            Qt::white, PanelStyle::accent(), 16, 8, view);
        action->setObjectName(QStringLiteral("getSuggestions"));
        connect(action, &QPushButton::clicked, m_controller, &FloatingPanelController::fetchReplySuggestions);
    } else {
        // Run needs some input, and a single space already counts. The gray fill is chosen by hand
        // together with the disabled state, so both must follow the same flag.
        const bool enabled = !m_controller->contextModeInput().isEmpty();
        action = PanelStyle::button(QStringLiteral("paperplane.fill"), 10, tr("Run"), 12, QFont::Medium,
            Qt::white, enabled ? PanelStyle::accent() : QColor(Qt::gray), 16, 8, view);
        action->setObjectName(QStringLiteral("run"));
        action->setEnabled(enabled);
        connect(action, &QPushButton::clicked, m_controller, &FloatingPanelController::runContextMode);
    }
    column->addSpacing(8);
    column->addWidget(action, 0, Qt::AlignHCenter);
    return view;
}

} // namespace tovella

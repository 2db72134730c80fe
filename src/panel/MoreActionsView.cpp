/*
 * Shows one of three contents at a time: a grid of actions, a grid of languages or the result. The
 * controller's signals and the local m_showLanguages flag both lead to refresh(), which asks
 * PanelPresentation which content applies and swaps the widget when that answer changes. Clicks go
 * the other way: action and language cells call performAction() on the controller, while Translate
 * and the back button merely flip the flag.
 */
#include "MoreActionsView.h"

#include "FloatingPanelController.h"
#include "PanelPresentation.h"
#include "ResultView.h"
#include "ui/PanelStyle.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovella {

namespace {

QString cellStyle()
{
    QColor hover = PanelStyle::accent();
    hover.setAlphaF(0.1);
    return QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px; color: %2; }"
                          "QPushButton:hover { background: %3; }")
        .arg(PanelStyle::rgba(PanelStyle::controlBackground()), PanelStyle::rgba(PanelStyle::primaryText()),
            PanelStyle::rgba(hover));
}

// A cell of the action grid: symbol, title, space.
QPushButton *actionButton(const QString &icon, const QString &title, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(cellStyle());
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    QLabel *symbol = PanelStyle::symbolLabel(icon, 12, PanelStyle::accent(), b);
    // A fixed symbol width lines the titles up: they start 12 + 16 + 8 = 36 pixels from the cell's
    // left edge.
    symbol->setFixedWidth(16);
    row->addWidget(symbol);
    row->addWidget(PanelStyle::label(title, 12, QFont::Normal, PanelStyle::primaryText(), b));
    row->addStretch();
    // The labels cover the button, so they let the mouse through; otherwise hover and clicks would
    // land on them.
    for (QLabel *child : b->findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button takes its size hint from its own text and icon, which are empty here, and not
    // from a layout inside it. Without this minimum the labels could be squeezed.
    b->setMinimumHeight(row->sizeHint().height());
    b->setObjectName(title);
    return b;
}

// A cell of the language grid: the flag over the name. Without a font that
// draws flags, the country's letters stand in.
QPushButton *languageButton(const PanelPresentation::Language &language, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(cellStyle());
    auto *column = new QVBoxLayout(b);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    QString flag = language.flag;
    const QFont flagFont = PanelStyle::font(20);
    // The first code point decides for the whole flag; value(0) yields 0 for an empty string
    // instead of reading past its end.
    if (!QFontMetrics(flagFont).inFontUcs4(flag.toUcs4().value(0))) {
        QString letters;
        // A flag is a pair of regional indicator symbols, which run from U+1F1E6 in alphabet
        // order. U+1F1E9 U+1F1EA lie 3 and 4 above it and become "DE". The subtraction relies on
        // the flag holding nothing but such symbols.
        for (char32_t c : flag.toUcs4())
            letters += QChar(char16_t(u'A' + (c - 0x1F1E6)));
        flag = letters;
    }
    QLabel *flagLabel = PanelStyle::label(flag, 20, QFont::Normal, PanelStyle::primaryText(), b);
    flagLabel->setAlignment(Qt::AlignCenter);
    QLabel *name = PanelStyle::label(language.name, 9, QFont::Normal, PanelStyle::secondaryText(), b);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(flagLabel);
    column->addWidget(name);
    for (QLabel *child : b->findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setMinimumHeight(column->sizeHint().height());
    b->setObjectName(language.code);
    return b;
}

} // namespace

MoreActionsView::MoreActionsView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    for (auto signal : {&FloatingPanelController::isProcessingChanged,
             &FloatingPanelController::resultChanged, &FloatingPanelController::errorMessageChanged})
        connect(m_controller, signal, this, &MoreActionsView::refresh);
    // No signal need come before the view is first shown, so the initial content is built here.
    refresh();
}

ResultView *MoreActionsView::resultView() const
{
    return m_result;
}

void MoreActionsView::setShowLanguages(bool show)
{
    // This is a request, not a decision: refresh() weighs it together with the processing, result
    // and error state.
    m_showLanguages = show;
    refresh();
}

void MoreActionsView::refresh()
{
    using PanelPresentation::MoreActionsContent;
    const MoreActionsContent shown = PanelPresentation::moreActionsContent(m_controller->isProcessing(),
        !m_controller->result().isEmpty(), m_controller->errorMessage().has_value(), m_showLanguages);
    const Content content = shown == MoreActionsContent::result ? Content::result
        : shown == MoreActionsContent::languages                ? Content::languages
                                                                : Content::grid;
    // Signals may come often while the content stays the same; the widget is then kept, with
    // whatever state it has. The check of m_current lets the first call build something whatever
    // m_content starts as.
    if (content == m_content && m_current)
        return;
    if (m_current) {
        // The click that led here may come from a button inside the old content, as with Translate
        // and back, so deletion waits for the event loop. Hiding it at once keeps it from showing
        // beside its successor until then.
        m_current->hide();
        m_current->deleteLater();
    }
    m_content = content;
    switch (content) {
    case Content::result:
        m_current = m_result = new ResultView(m_controller, this);
        break;
    case Content::languages:
        m_current = buildLanguages();
        break;
    default:
        m_current = buildGrid();
        break;
    }
    m_layout->addWidget(m_current);
    updateGeometry();
}

QWidget *MoreActionsView::buildGrid()
{
    auto *grid = new QWidget(this);
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(8);
    cells->setVerticalSpacing(8);
    const FloatingPanelAction actions[] = {FloatingPanelAction::Kind::shorten,
        FloatingPanelAction::Kind::expand, FloatingPanelAction::Kind::summarize};
    int at = 0;
    for (const FloatingPanelAction &action : actions) {
        QPushButton *b = actionButton(action.icon(), action.title(), grid);
        // The action is captured by value, because the array it comes from is gone when this
        // method returns.
        connect(
            b, &QPushButton::clicked, m_controller, [this, action] { m_controller->performAction(action); });
        // Two cells to a row: the three actions take (0, 0), (0, 1) and (1, 0), which leaves (1,
        // 1) for Translate.
        cells->addWidget(b, at / 2, at % 2);
        ++at;
    }
    QPushButton *translate = actionButton(QStringLiteral("globe"), QStringLiteral("Translate"), grid);
    connect(translate, &QPushButton::clicked, this, [this] { setShowLanguages(true); });
    cells->addWidget(translate, at / 2, at % 2);
    return grid;
}

QWidget *MoreActionsView::buildLanguages()
{
    auto *view = new QWidget(this);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    QPushButton *back = PanelStyle::button(QStringLiteral("chevron.left"), 12, QString(), 12, QFont::Normal,
        PanelStyle::primaryText(), QColor(), 0, 0, view);
    back->setObjectName(QStringLiteral("back"));
    connect(back, &QPushButton::clicked, this, [this] { setShowLanguages(false); });
    header->addWidget(back);
    header->addWidget(
        PanelStyle::label(tr("Select language:"), 12, QFont::Normal, PanelStyle::secondaryText(), view));
    header->addStretch();
    column->addLayout(header);
    auto *cells = new QGridLayout;
    cells->setHorizontalSpacing(8);
    cells->setVerticalSpacing(8);
    int at = 0;
    for (const PanelPresentation::Language &language : PanelPresentation::translationLanguages()) {
        QPushButton *b = languageButton(language, view);
        // The click handler outlives the loop, so it holds its own copy of the code and not the
        // loop's reference.
        const QString code = language.code;
        connect(b, &QPushButton::clicked, m_controller,
            [this, code] { m_controller->performAction(FloatingPanelAction::translate(code)); });
        // Four cells to a row: the fifth language, at 4, opens row 1 in column 0.
        cells->addWidget(b, at / 4, at % 4);
        ++at;
    }
    column->addLayout(cells);
    return view;
}

} // namespace tovella

#include "InteractiveDiffTextView.h"

#include "FlowLayout.h"
#include "ui/PanelStyle.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tovella {

namespace {

// Where the pointer really is, not where the last crossing event left it.
bool pointerIsOver(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

} // namespace

// One correction, drawn as a unit that never breaks across lines. Its words
// are made once and only restyled: the pointer's enter and leave reach the
// unit while Qt is still delivering the mouse event to one of them.
class CorrectionUnit : public QWidget
{
public:
    CorrectionUnit(InteractiveDiffTextView *view, qsizetype index)
        : QWidget(view)
        , m_view(view)
        , m_index(index)
    {
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(QStringLiteral("correction"));
        m_layout = new QHBoxLayout(this);
        m_layout->setSpacing(2);
        const DisplayItem &it = item();
        for (const DiffToken &token : it.deletedTokens) {
            m_deleted.append(PanelStyle::label(token.text, 13, QFont::Normal, m_view->m_deletedColor, this));
            m_layout->addWidget(m_deleted.last());
        }
        for (const DiffToken &token : it.insertedTokens) {
            m_inserted.append(
                PanelStyle::label(token.text, 13, QFont::Medium, m_view->m_insertedColor, this));
            m_layout->addWidget(m_inserted.last());
        }
        refresh();
    }

    const DisplayItem &item() const { return m_view->m_items[m_index]; }

    void refresh()
    {
        const DisplayItem &it = item();
        const bool reverted = m_view->m_reverted.contains(it.correction.id());
        const bool controls = m_view->showsControls(it);
        // Taken back: the original words in the text colour, nothing else.
        QColor deleted = m_view->m_deletedColor;
        deleted.setAlphaF(0.7);
        const QColor color = reverted ? PanelStyle::primaryText() : deleted;
        for (QLabel *word : std::as_const(m_deleted)) {
            QFont font = word->font();
            font.setStrikeOut(!reverted);
            word->setFont(font);
            word->setStyleSheet(
                QStringLiteral("color: %1; background: transparent;").arg(PanelStyle::rgba(color)));
        }
        for (QLabel *word : std::as_const(m_inserted))
            word->setVisible(!reverted);
        m_layout->setContentsMargins(controls ? 4 : 0, 1, controls ? 4 : 0, 1);
        QColor background = PanelStyle::controlBackground();
        background.setAlphaF(0.5);
        setStyleSheet(controls ? QStringLiteral("#correction { background: %1; border-radius: 4px; }")
                                     .arg(PanelStyle::rgba(background))
                               : QStringLiteral("#correction { background: transparent; }"));
        updateGeometry();
    }

protected:
    void enterEvent(QEnterEvent *) override { m_view->pointerEntered(item()); }
    void leaveEvent(QEvent *) override
    {
        // Moving onto the floating buttons does not leave the correction.
        if (m_view->pointerOnControls())
            return;
        m_view->pointerLeft(item());
    }
    // The floating buttons follow the correction as the text is laid out.
    void moveEvent(QMoveEvent *) override { followedByControls(); }
    void resizeEvent(QResizeEvent *) override { followedByControls(); }

private:
    void followedByControls()
    {
        if (m_view->m_controlsUnit == this)
            m_view->placeControls();
    }

    InteractiveDiffTextView *m_view;
    qsizetype m_index;
    QHBoxLayout *m_layout;
    QList<QLabel *> m_deleted;
    QList<QLabel *> m_inserted;
};

namespace {

class ControlsBar : public QWidget
{
public:
    ControlsBar(QWidget *parent, std::function<void()> left)
        : QWidget(parent)
        , m_left(std::move(left))
    { }

protected:
    void leaveEvent(QEvent *) override
    {
        // A bar being taken away is not left by the pointer.
        if (m_left && isVisible())
            m_left();
    }

private:
    std::function<void()> m_left;
};

} // namespace

InteractiveDiffTextView::InteractiveDiffTextView(
    Handler onRevert, Handler onAddToDictionary, QColor deletedColor, QColor insertedColor, QWidget *parent)
    : QWidget(parent)
    , m_onRevert(std::move(onRevert))
    , m_onAddToDictionary(std::move(onAddToDictionary))
    , m_deletedColor(deletedColor)
    , m_insertedColor(insertedColor)
{
    new FlowLayout(4, 6, this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

InteractiveDiffTextView::~InteractiveDiffTextView()
{
    delete m_controls.data();
}

void InteractiveDiffTextView::setTexts(const QString &originalText, const QString &rewrittenText)
{
    if (m_computed && originalText == m_originalText && rewrittenText == m_rewrittenText)
        return;
    m_computed = true;
    m_originalText = originalText;
    m_rewrittenText = rewrittenText;
    m_items = WordDiff::displayItems(originalText, rewrittenText);
    // A new text can give the same identifiers to other corrections; the
    // hover belongs to what was under the pointer before.
    m_hovered.reset();
    rebuild();
}

void InteractiveDiffTextView::dropControls()
{
    // Deferred: the bar may hold the button whose click got us here. Let go
    // first: hiding it under the pointer sends it a leave at once.
    if (QWidget *bar = m_controls) {
        m_controls = nullptr;
        bar->hide();
        bar->deleteLater();
    }
}

void InteractiveDiffTextView::rebuild()
{
    dropControls();
    QLayout *flow = layout();
    // Deferred: the words may lie under the pointer while its event is delivered.
    while (QLayoutItem *child = flow->takeAt(0)) {
        if (QWidget *word = child->widget()) {
            word->hide();
            word->deleteLater();
        }
        delete child;
    }
    m_units.clear();
    m_controlsUnit = nullptr;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].isCorrection) {
            auto *unit = new CorrectionUnit(this, i);
            m_units.append(unit);
            flow->addWidget(unit);
        } else {
            flow->addWidget(
                PanelStyle::label(m_items[i].token.text, 13, QFont::Normal, PanelStyle::primaryText(), this));
        }
    }
    updateGeometry();
}

QWidget *InteractiveDiffTextView::correctionWidget(const QString &correctionId) const
{
    for (const auto &unit : m_units) {
        if (unit && unit->item().correction.id() == correctionId)
            return unit;
    }
    return nullptr;
}

QWidget *InteractiveDiffTextView::controls() const
{
    return m_controls;
}

bool InteractiveDiffTextView::showsControls(const DisplayItem &item) const
{
    const QString id = item.correction.id();
    return m_hovered == id && !m_reverted.contains(id) && !item.correction.correctedWords.isEmpty();
}

void InteractiveDiffTextView::pointerEntered(const DisplayItem &item)
{
    if (item.correction.correctedWords.isEmpty())
        return;
    m_hovered = item.correction.id();
    updateControls();
}

void InteractiveDiffTextView::pointerLeft(const DisplayItem &item)
{
    if (item.correction.correctedWords.isEmpty())
        return;
    m_hovered.reset();
    updateControls();
}

void InteractiveDiffTextView::choose(const GrammarCorrection &correction, bool addToDictionary)
{
    m_reverted.insert(correction.id());
    if (QWidget *unit = correctionWidget(correction.id()))
        static_cast<CorrectionUnit *>(unit)->refresh();
    updateControls();
    // The handler usually changes the text, which rebuilds this view.
    const Handler &handler = addToDictionary ? m_onAddToDictionary : m_onRevert;
    if (handler)
        handler(correction);
}

bool InteractiveDiffTextView::pointerOnControls() const
{
    return pointerIsOver(m_controls);
}

void InteractiveDiffTextView::placeControls()
{
    if (!m_controls || !m_controlsUnit)
        return;
    // Floats above the correction's top right corner.
    CorrectionUnit *unit = m_controlsUnit;
    m_controls->move(unit->mapTo(window(), QPoint(unit->width() + 4 - m_controls->width(), -24)));
}

void InteractiveDiffTextView::updateControls()
{
    // Only the correction that loses the controls and the one that gains
    // them are drawn again; the comparison itself stays as it is.
    CorrectionUnit *shown = nullptr;
    if (m_hovered) {
        for (const auto &unit : std::as_const(m_units)) {
            if (unit && showsControls(unit->item())) {
                shown = unit;
                break;
            }
        }
    }
    // Back from the buttons onto their own correction: they stay as they are.
    if (shown && shown == m_controlsUnit && m_controls)
        return;
    if (m_controlsUnit && m_controlsUnit != shown)
        m_controlsUnit->refresh();
    if (shown)
        shown->refresh();
    m_controlsUnit = shown;
    dropControls();
    if (!shown)
        return;
    const GrammarCorrection correction = shown->item().correction;
    QPointer<InteractiveDiffTextView> self(this);
    // A child of the window, so it can float above the text's first line.
    auto *bar = new ControlsBar(window(), [self, correction] {
        if (!self || self->m_hovered != correction.id())
            return;
        // Moving back onto the correction does not leave it.
        if (pointerIsOver(self->correctionWidget(correction.id())))
            return;
        self->m_hovered.reset();
        self->updateControls();
    });
    bar->setObjectName(QStringLiteral("diffControls"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#diffControls { background: %1; border-radius: 6px; }")
                           .arg(PanelStyle::rgba(PanelStyle::windowBackground())));
    auto *shadow = new QGraphicsDropShadowEffect(bar);
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    bar->setGraphicsEffect(shadow);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    const auto addButton
        = [&](const QString &name, const QString &symbolName, const QString &tip, bool dictionary) {
              QColor back = PanelStyle::secondaryText();
              back.setAlphaF(0.8);
              auto *b = PanelStyle::button(
                  symbolName, 10, QString(), 10, QFont::Medium, Qt::white, back, 0, 0, bar);
              b->setObjectName(name);
              b->setFixedSize(20, 20);
              b->setStyleSheet(b->styleSheet().replace(
                  QStringLiteral("border-radius: 6px"), QStringLiteral("border-radius: 4px")));
              b->setToolTip(tip);
              connect(b, &QPushButton::clicked, this,
                  [this, correction, dictionary] { choose(correction, dictionary); });
              row->addWidget(b);
          };
    addButton(
        QStringLiteral("keepOriginal"), QStringLiteral("arrow.uturn.backward"), tr("Keep original"), false);
    if (!correction.originalWords.isEmpty())
        addButton(
            QStringLiteral("addToDictionary"), QStringLiteral("book.closed"), tr("Add to dictionary"), true);
    bar->adjustSize();
    m_controls = bar;
    placeControls();
    bar->show();
    bar->raise();
}

int InteractiveDiffTextView::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

QSize InteractiveDiffTextView::sizeHint() const
{
    const int width = 368;
    return QSize(width, heightForWidth(width));
}

} // namespace tovella

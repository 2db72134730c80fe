/*
 * Draws the state of the controller's current request as one replaceable child widget, the face.
 * The controller's change signals lead to refresh, which either writes new text into the present
 * face or has build replace it. build records which face it made, whether there was text and
 * whether it is a comparison, and refresh compares the next state with that record. Button clicks
 * go to the controller; only the short feedback after a copy is kept here, and it outlives the
 * face that showed it.
 */
#include "ResultView.h"

#include "ButtonRowLayout.h"
#include "FloatingPanelController.h"
#include "InitialPromptView.h"
#include "InteractiveDiffTextView.h"
#include "ui/BusyIndicator.h"
#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tovella {

using Face = PanelPresentation::ResultFace;

namespace {

// The body text of both the streaming face and the plain finished face, so the wording looks the
// same when one replaces the other.
QLabel *resultText(const QString &text, QWidget *parent)
{
    QLabel *label = PanelStyle::label(text, 13, QFont::Normal, PanelStyle::primaryText(), parent);
    label->setObjectName(QStringLiteral("resultText"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

} // namespace

// The five signals share one signature, which lets them stand in a single list. The face record
// has no value worth comparing until build has run, so build is called directly here and not
// through refresh.
ResultView::ResultView(FloatingPanelController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (auto signal :
        {&FloatingPanelController::isProcessingChanged, &FloatingPanelController::resultChanged,
            &FloatingPanelController::errorMessageChanged, &FloatingPanelController::selectedTextChanged,
            &FloatingPanelController::lastPerformedActionChanged})
        connect(m_controller, signal, this, &ResultView::refresh);
    build();
}

// Null unless the present face is the finished result of a grammar fix, since build clears the
// pointer and only buildResult sets it.
InteractiveDiffTextView *ResultView::diffView() const
{
    return m_diff;
}

// Compares the state with what build last recorded. For example, a result growing from empty to
// "He" while processing turns hasText from false to true and rebuilds, swapping the large spinner
// for text; growing on to "Hello" only sets the label. The error, empty and no-change faces have
// no in-place path, so they are rebuilt on each signal and pick up a new message or selection that
// way.
void ResultView::refresh()
{
    const Face face = PanelPresentation::resultFace(m_controller->isProcessing(),
        m_controller->errorMessage().has_value(), m_controller->result(), m_controller->selectedText());
    const bool hasText = !m_controller->result().isEmpty();
    const bool isDiff = m_controller->lastPerformedAction()
        && m_controller->lastPerformedAction()->kind() == FloatingPanelAction::Kind::fixGrammar;
    // Streaming text and edits of a finished result update the face in place,
    // so the comparison keeps its state and the text its selection.
    if (face == m_face && m_faceWidget) {
        if (face == Face::processing && hasText == m_faceHasText) {
            // Without text yet the face has no label to update, and the spinner simply stays.
            if (m_text)
                m_text->setText(m_controller->result());
            return;
        }
        // A switch between comparison and plain text needs different widgets, so it falls through
        // to build even though the face is the same.
        if (face == Face::result && isDiff == m_isDiff) {
            if (m_diff)
                m_diff->setTexts(m_controller->selectedText(), m_controller->result());
            else if (m_text)
                m_text->setText(m_controller->result());
            return;
        }
    }
    build();
}

void ResultView::build()
{
    if (m_faceWidget) {
        // Deferred: a click inside the old face may be what changed it.
        m_faceWidget->hide();
        // The old face stays in the layout until the event loop deletes it; being hidden, it takes
        // up no room beside the new one.
        m_faceWidget->deleteLater();
    }
    // The old children are still alive at this point, so these guarded pointers would not have
    // become null by themselves. Clearing them keeps refresh and updateCopyButton from writing to
    // a face that is on its way out.
    m_text = nullptr;
    m_diff = nullptr;
    m_copy = nullptr;
    // The record must be complete before the switch: the face picks the builder, and buildResult
    // reads m_isDiff to choose its body.
    m_face = PanelPresentation::resultFace(m_controller->isProcessing(),
        m_controller->errorMessage().has_value(), m_controller->result(), m_controller->selectedText());
    m_faceHasText = !m_controller->result().isEmpty();
    m_isDiff = m_controller->lastPerformedAction()
        && m_controller->lastPerformedAction()->kind() == FloatingPanelAction::Kind::fixGrammar;
    switch (m_face) {
    case Face::processing:
        m_faceWidget = buildProcessing();
        break;
    case Face::error:
        m_faceWidget = buildError();
        break;
    case Face::empty:
        m_faceWidget = buildEmpty();
        break;
    case Face::noChange:
        m_faceWidget = buildNoChange();
        break;
    case Face::result:
        m_faceWidget = buildResult();
        break;
    }
    m_layout->addWidget(m_faceWidget);
    // Faces differ in height, so the parent layout is told to ask for the size hint again.
    updateGeometry();
}

// Chooses between two forms by the same emptiness test that build stores in m_faceHasText; the two
// must agree, or refresh would look for a label that was never made.
QWidget *ResultView::buildProcessing()
{
    auto *face = new QWidget(this);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_controller->result().isEmpty()) {
        column->addWidget(new BusyIndicator(face, 26, PanelStyle::secondaryText()), 0, Qt::AlignHCenter);
        column->addWidget(
            PanelStyle::label(PanelPresentation::loadingMessage(m_controller->lastPerformedAction()), 12,
                QFont::Normal, PanelStyle::secondaryText(), face),
            0, Qt::AlignHCenter);
    } else {
        m_text = resultText(m_controller->result(), face);
        column->addWidget(m_text);
        column->addWidget(new BusyIndicator(face, 16, PanelStyle::secondaryText()), 0, Qt::AlignRight);
    }
    return face;
}

QWidget *ResultView::buildError()
{
    auto *face = new QWidget(this);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(PanelStyle::symbolLabel(
                          QStringLiteral("exclamationmark.triangle.fill"), 24, PanelStyle::orange(), face),
        0, Qt::AlignHCenter);
    QLabel *message = PanelStyle::label(m_controller->errorMessage().value_or(QString()), 12, QFont::Normal,
        PanelStyle::secondaryText(), face);
    message->setObjectName(QStringLiteral("errorText"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    return face;
}

QWidget *ResultView::buildEmpty()
{
    auto *face = new QWidget(this);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(PanelStyle::label(tr("Click a tab to rewrite your text"), 12, QFont::Normal,
                          PanelStyle::secondaryText(), face),
        0, Qt::AlignHCenter);
    column->addWidget(InitialPromptView::selectionPreview(m_controller->selectedText(), face));
    return face;
}

QWidget *ResultView::buildNoChange()
{
    auto *face = new QWidget(this);
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    row->addWidget(
        PanelStyle::symbolLabel(QStringLiteral("checkmark.circle.fill"), 24, PanelStyle::teal(), face), 0,
        Qt::AlignTop);
    // Made without a parent because addLayout below hands it to the row; its labels already belong
    // to the face.
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(
        PanelStyle::label(tr("No changes needed"), 14, QFont::DemiBold, PanelStyle::primaryText(), face));
    QLabel *detail
        = PanelStyle::label(tr("Your text looks good! Try a different action to rephrase or translate it."),
            12, QFont::Normal, PanelStyle::secondaryText(), face);
    detail->setWordWrap(true);
    column->addWidget(detail);
    // The stretch of 1 gives the text the width the symbol leaves, which the wrapped detail line
    // needs.
    row->addLayout(column, 1);
    return face;
}

// Relies on m_isDiff being set by build. Exactly one of m_diff and m_text is filled, and refresh
// uses that to decide which one receives later edits.
QWidget *ResultView::buildResult()
{
    auto *face = new QWidget(this);
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel *caption
        = PanelStyle::label(PanelPresentation::actionDescription(m_controller->lastPerformedAction()), 12,
            QFont::Medium, PanelStyle::teal(), face);
    caption->setObjectName(QStringLiteral("caption"));
    column->addWidget(caption);
    if (m_isDiff) {
        // The callbacks are handed to the comparison view, so they hold a guarded pointer that
        // turns null if the controller is destroyed first.
        QPointer<FloatingPanelController> controller(m_controller);
        m_diff = new InteractiveDiffTextView(
            [controller](const GrammarCorrection &c) {
                if (controller)
                    controller->keepOriginal(c);
            },
            [controller](const GrammarCorrection &c) {
                if (controller)
                    controller->addToDictionary(c);
            },
            PanelStyle::red(), PanelStyle::teal(), face);
        m_diff->setFixedWidth(368);
        m_diff->setTexts(m_controller->selectedText(), m_controller->result());
        column->addWidget(m_diff, 0, Qt::AlignLeading);
    } else {
        m_text = resultText(m_controller->result(), face);
        column->addWidget(m_text);
    }

    // Breaks onto a second line where a language's wording needs the room.
    auto *row = new ButtonRowLayout(8);
    QPushButton *replace = PanelStyle::button(QStringLiteral("checkmark"), 10, tr("Replace"), 12,
        QFont::Medium, Qt::white, PanelStyle::accent(), 10, 6, face);
    replace->setObjectName(QStringLiteral("replace"));
    connect(replace, &QPushButton::clicked, m_controller, &FloatingPanelController::replaceSelection);
    QPushButton *insert = PanelStyle::button(QStringLiteral("text.append"), 10, tr("Insert"), 12,
        QFont::Medium, PanelStyle::primaryText(), PanelStyle::controlBackground(), 10, 6, face);
    insert->setObjectName(QStringLiteral("insert"));
    connect(insert, &QPushButton::clicked, m_controller, &FloatingPanelController::insertBelowSelection);
    // A bare button rather than PanelStyle::button, because updateCopyButton sets its text, icon
    // and colours and changes them again while it is on show.
    m_copy = new QPushButton(face);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setFocusPolicy(Qt::NoFocus);
    m_copy->setFont(PanelStyle::font(12, QFont::Medium));
    connect(m_copy, &QPushButton::clicked, this, &ResultView::copyWithFeedback);
    // Also carries the feedback across a rebuild: a face built within 1.5 s of a copy starts out
    // as "Copied!", as m_copied belongs to the view.
    updateCopyButton();
    QPushButton *retryButton = PanelStyle::button(QStringLiteral("arrow.clockwise"), 10, tr("Retry"), 12,
        QFont::Normal, PanelStyle::secondaryText(), QColor(), 0, 0, face);
    retryButton->setObjectName(QStringLiteral("retry"));
    connect(retryButton, &QPushButton::clicked, this, &ResultView::retry);
    row->addWidget(replace);
    row->addWidget(insert);
    row->addWidget(m_copy);
    row->addWidget(retryButton);
    // The row has no parent until this call gives it to the column.
    column->addLayout(row);
    return face;
}

// Derives the whole look from m_copied, so callers set the flag first. The timer may fire when
// another face is showing; m_copy is then null and there is nothing to draw.
void ResultView::updateCopyButton()
{
    if (!m_copy)
        return;
    const QColor foreground = m_copied ? QColor(Qt::white) : PanelStyle::primaryText();
    const QColor background = m_copied ? GlassStyle::green() : PanelStyle::controlBackground();
    m_copy->setText(m_copied ? tr("Copied!") : tr("Copy"));
    m_copy->setIcon(PanelStyle::symbolIcon(
        m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), 10, foreground));
    m_copy->setIconSize(QSize(10, 10));
    m_copy->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: %2; border: none; border-radius: 6px; padding: 6px 10px; }")
                              .arg(PanelStyle::rgba(foreground), PanelStyle::rgba(background)));
}

// The timer is bound to this view, not to the button, so it still clears the flag after the face
// has been replaced and is dropped if the view is destroyed.
void ResultView::copyWithFeedback()
{
    m_controller->copyResult();
    m_copied = true;
    updateCopyButton();
    // Not restarted by a second click: the feedback ends 1.5 s after the first.
    QTimer::singleShot(copiedFeedbackMs, this, [this] {
        m_copied = false;
        updateCopyButton();
    });
}

// Does nothing when no action has been performed. The face is not touched here; it follows the
// controller's signals.
void ResultView::retry()
{
    if (const auto action = m_controller->lastPerformedAction())
        m_controller->performAction(*action);
}

} // namespace tovella

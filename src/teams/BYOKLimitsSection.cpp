/*
 * Builds the limit rows, takes in the user's edits and sends the result to the team service.
 * m_limits holds the numbers and m_unlimited a separate flag per row, so a row can be unlimited
 * and still keep its number; the two are joined into one record only at saving. Edits raise
 * m_hasUnsavedLimitsChanges and the counter m_limitEdits, then call refresh(). saveLimits()
 * compares the counter before and after its request to tell whether the record it sent is still
 * current.
 */
#include "BYOKSettingsView.h"

#include "platform/DescribedError.h"
#include "teams/BYOKViewParts.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/ScreenStyle.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The provider-key sheet's limits section: four usage limits for members,
// each unlimited or a number, saved together.

namespace tovella {

using ScreenStyle::TextStyle;
using namespace byok;

QVBoxLayout *BYOKSettingsView::buildLimitsSection()
{
    auto *limits = new QVBoxLayout;
    limits->setSpacing(12);
    auto *limitsHeader = new QHBoxLayout;
    m_limitsTitle = ScreenStyle::label(TextStyle::headline, m_lowerSections);
    limitsHeader->addWidget(m_limitsTitle);
    limitsHeader->addStretch(1);
    BusyIndicator *limitsSpinner = nullptr;
    m_saveLimits = smallButton(m_lowerSections, &limitsSpinner);
    m_saveLimits->setObjectName(QStringLiteral("saveLimits"));
    m_saveLimits->setProperty("spinner", QVariant::fromValue<QObject *>(limitsSpinner));
    limitsHeader->addWidget(m_saveLimits);
    limits->addLayout(limitsHeader);
    m_limitsCaption = ScreenStyle::label(TextStyle::caption, m_lowerSections, true);
    m_limitsCaption->setWordWrap(true);
    m_limitsCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    limits->addWidget(m_limitsCaption);
    QFrame *limitBox = box(m_lowerSections);
    auto *limitLayout = new QVBoxLayout(limitBox);
    limitLayout->setContentsMargins(12, 12, 12, 12);
    limitLayout->setSpacing(12);
    for (LimitRow row : limitRows) {
        // int(row) also indexes m_unlimited and limitDefaults, so the order of the LimitRow values
        // must match theirs.
        LimitControls &c = m_limitRows[int(row)];
        auto *rowStack = new QVBoxLayout;
        rowStack->setSpacing(6);
        c.title = ScreenStyle::label(TextStyle::subheadline, limitBox);
        QFont medium = c.title->font();
        medium.setWeight(QFont::Medium);
        c.title->setFont(medium);
        c.title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        c.title->setText(limitTitle(row));
        rowStack->addWidget(c.title);
        auto *controls = new QHBoxLayout;
        controls->setSpacing(12);
        c.unlimited = new QCheckBox(limitBox);
        c.unlimited->setObjectName(QStringLiteral("unlimited%1").arg(int(row)));
        controls->addWidget(c.unlimited);
        c.field = new QLineEdit(limitBox);
        c.field->setObjectName(QStringLiteral("limit%1").arg(int(row)));
        c.field->setFixedWidth(100);
        c.field->setPlaceholderText(QString::number(limitDefaults[int(row)]));
        controls->addWidget(c.field);
        controls->addStretch(1);
        rowStack->addLayout(controls);
        limitLayout->addLayout(rowStack);
        // clicked and textEdited fire for the user's input, not for setChecked() or setText(), so
        // filling the controls from code doesn't count as an edit.
        connect(c.unlimited, &QCheckBox::clicked, this, [this, row](bool on) { setUnlimited(row, on); });
        connect(c.field, &QLineEdit::textEdited, this,
            [this, row](const QString &text) { editLimit(row, text); });
        // Text that is no number gives way to the value again.
        connect(c.field, &QLineEdit::editingFinished, this, [this, row] {
            // If "50" is typed and then "50x", editLimit() has kept 50, so the field goes back to
            // "50". In an English locale "5000" comes back as "5,000". A row without a number
            // shows its default.
            const auto &value = limitField(row);
            m_limitRows[int(row)].field->setText(
                BYOKLimitText::format(value.value_or(limitDefaults[int(row)]), QLocale()));
        });
    }
    limits->addWidget(limitBox);
    connect(m_saveLimits, &QPushButton::clicked, this, &BYOKSettingsView::saveLimitsClicked);
    return limits;
}

QString BYOKSettingsView::limitTitle(LimitRow row) const
{
    // Shown as they stand, like the provider and model names.
    switch (row) {
    case LimitRow::maxWords:
        return QStringLiteral("Max Words per Grammar Check");
    case LimitRow::rate:
        return QStringLiteral("Requests per Minute");
    case LimitRow::actions:
        return QStringLiteral("Actions per User per Month");
    case LimitRow::context:
        return QStringLiteral("Context Window (chars)");
    }
    return QString();
}

// Returns a reference into m_limits, so editLimit() can write the member through it. The context
// case leaves the switch to reach the last return, which gives every path a member to refer to.
std::optional<qint64> &BYOKSettingsView::limitField(LimitRow row)
{
    switch (row) {
    case LimitRow::maxWords:
        return m_limits.maxWordsPerCheck;
    case LimitRow::rate:
        return m_limits.ratePerMinute;
    case LimitRow::actions:
        return m_limits.maxActionsPerUserPerMonth;
    case LimitRow::context:
        break;
    }
    return m_limits.contextMaxChars;
}

void BYOKSettingsView::setUnlimited(LimitRow row, bool unlimited)
{
    // The number in m_limits stays, so unticking the box before a save brings it back into use.
    m_unlimited[int(row)] = unlimited;
    m_hasUnsavedLimitsChanges = true;
    ++m_limitEdits;
    refresh();
}

void BYOKSettingsView::editLimit(LimitRow row, const QString &text)
{
    if (m_unlimited[int(row)])
        return;
    // Text that doesn't parse, such as an empty field, changes nothing: the last good number stays
    // and is what a save would send.
    const std::optional<qint64> value = BYOKLimitText::parse(text, QLocale());
    if (!value)
        return;
    limitField(row) = *value;
    m_hasUnsavedLimitsChanges = true;
    ++m_limitEdits;
    refresh();
}

void BYOKSettingsView::saveLimitsClicked()
{
    if (!m_hasUnsavedLimitsChanges || m_isSavingLimits)
        return;
    BYOKLimits record;
    BYOKLimits current = m_limits;
    // A row marked unlimited is skipped, so its field in record keeps its initial state. A limited
    // row without a number gets its default.
    const auto pick = [&](LimitRow row, std::optional<qint64> BYOKLimits::*field) {
        if (!m_unlimited[int(row)])
            record.*field = (current.*field).value_or(limitDefaults[int(row)]);
    };
    pick(LimitRow::maxWords, &BYOKLimits::maxWordsPerCheck);
    pick(LimitRow::rate, &BYOKLimits::ratePerMinute);
    pick(LimitRow::actions, &BYOKLimits::maxActionsPerUserPerMonth);
    pick(LimitRow::context, &BYOKLimits::contextMaxChars);
    m_isSavingLimits = true;
    refresh();
    saveLimits(record);
}

QCoro::Task<> BYOKSettingsView::saveLimits(BYOKLimits limits)
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    // If this is 3 now and the counter is 4 when the reply comes, the user has edited meanwhile:
    // m_limits and the unsaved mark are then left alone, and the newer values can be saved next.
    const quint64 edits = m_limitEdits;
    std::exception_ptr error;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        co_await service->setBYOKLimits(limits);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_isSavingLimits = false;
    if (error) {
        // The unsaved mark stays up after a failure, so saveLimitsClicked() accepts another try.
        showError(error);
    } else if (edits == m_limitEdits) {
        // Values typed while the save ran stay, and so does "Save".
        m_hasUnsavedLimitsChanges = false;
        // Takes over the record as it was sent, with defaults filled in. The numbers kept for
        // unlimited rows are replaced too.
        m_limits = limits;
    }
    refresh();
}

} // namespace tovella

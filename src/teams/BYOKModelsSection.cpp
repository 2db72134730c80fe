/*
 * Shows the available models as clickable rows grouped by provider, and saves the set the user has
 * ticked. rebuildModelGroups() creates the rows from m_availableModels; a click goes to
 * toggleModel(), which changes m_enabledModelIds, marks it unsaved and calls refresh(). Saving
 * runs from beginModelSave() into the coroutine saveModels(), with m_isSavingModels raised until
 * the reply. m_modelEdits counts the toggles, so that the reply can tell whether the set has
 * changed since it was sent.
 */
#include "BYOKSettingsView.h"

#include "platform/DescribedError.h"
#include "teams/BYOKViewParts.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

// The provider-key sheet's models section: the models the team's validated
// keys offer, grouped by provider, which the owner allows for the team.

namespace tovella {

using ScreenStyle::TextStyle;
using namespace byok;

QVBoxLayout *BYOKSettingsView::buildModelsSection()
{
    auto *models = new QVBoxLayout;
    models->setSpacing(12);
    auto *modelsHeader = new QHBoxLayout;
    m_modelsTitle = ScreenStyle::label(TextStyle::headline, m_lowerSections);
    modelsHeader->addWidget(m_modelsTitle);
    modelsHeader->addStretch(1);
    BusyIndicator *modelsSpinner = nullptr;
    m_saveModels = smallButton(m_lowerSections, &modelsSpinner);
    m_saveModels->setObjectName(QStringLiteral("saveModels"));
    m_saveModels->setProperty("spinner", QVariant::fromValue<QObject *>(modelsSpinner));
    modelsHeader->addWidget(m_saveModels);
    models->addLayout(modelsHeader);
    m_modelsCaption = ScreenStyle::label(TextStyle::caption, m_lowerSections, true);
    m_modelsCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    models->addWidget(m_modelsCaption);
    // Left empty here: rebuildModelGroups() fills it, and its place between caption and warning
    // stays fixed however often that happens.
    m_modelGroups = new QVBoxLayout;
    m_modelGroups->setSpacing(8);
    models->addLayout(m_modelGroups);
    m_emptyWarning = ScreenStyle::label(TextStyle::caption, m_lowerSections);
    m_emptyWarning->setObjectName(QStringLiteral("emptyWarning"));
    m_emptyWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_emptyWarning->setContentsMargins(0, 4, 0, 0);
    setColor(m_emptyWarning, GlassStyle::orange());
    models->addWidget(m_emptyWarning);
    connect(m_saveModels, &QPushButton::clicked, this, &BYOKSettingsView::saveModelsClicked);
    return models;
}

void BYOKSettingsView::toggleModel(const QString &id)
{
    if (m_enabledModelIds.contains(id))
        m_enabledModelIds.remove(id);
    else
        m_enabledModelIds.insert(id);
    m_hasUnsavedModelChanges = true;
    // Counts clicks, not differences: ticking a model and unticking it during a save moves 3 to 5,
    // and the set still counts as unsaved.
    ++m_modelEdits;
    refresh();
}

void BYOKSettingsView::saveModelsClicked()
{
    // An empty set isn't sent from this button: at least one model has to stay ticked.
    if (!m_hasUnsavedModelChanges || m_enabledModelIds.isEmpty() || m_isSavingModels)
        return;
    beginModelSave(false);
}

// Doesn't test for a running save or an empty set, so the caller must have done so. The flag goes
// up before the request starts, which makes saveModelsClicked() refuse a second click.
// dismissAfter asks for the sheet to close once the save has succeeded.
void BYOKSettingsView::beginModelSave(bool dismissAfter)
{
    m_isSavingModels = true;
    refresh();
    saveModels(dismissAfter);
}

QCoro::Task<> BYOKSettingsView::saveModels(bool dismissAfter)
{
    QPointer<BYOKSettingsView> self(this);
    QPointer<TeamService> service = m_teamService;
    // A copy taken before the wait: a toggle during the request changes m_enabledModelIds but not
    // what is sent.
    const QList<QString> ids = m_enabledModelIds.values();
    const quint64 edits = m_modelEdits;
    std::exception_ptr error;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        co_await service->setBYOKModels(ids);
    } catch (...) {
        error = std::current_exception();
    }
    // The view may have been destroyed during the request, so no member is touched before this
    // test.
    if (!self)
        co_return;
    m_isSavingModels = false;
    if (error) {
        // Even with dismissAfter the sheet stays open after a failure, and the choice stays marked
        // unsaved, so the user can try again.
        showError(error);
        refresh();
        co_return;
    }
    // A toggle made while the save ran is still unsaved: the sheet stays
    // open with it and its "Save" rather than close and lose it.
    const bool current = edits == m_modelEdits;
    if (current)
        m_hasUnsavedModelChanges = false;
    refresh();
    if (dismissAfter && current)
        dismiss();
}

void BYOKSettingsView::rebuildModelGroups()
{
    // Deleting a layout item doesn't delete its widget, so both are deleted. Each group widget
    // takes its rows with it, as their ancestor.
    while (QLayoutItem *item = m_modelGroups->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The buttons listed here were destroyed with their groups, so the old pointers must go before
    // new rows are added.
    m_modelButtons.clear();
    // Groups by provider identifier as plain text; models keep the backend's order.
    std::map<QString, QList<BYOKProviderModel>> groups;
    for (const BYOKProviderModel &model : std::as_const(m_availableModels))
        groups[model.provider].append(model);
    for (const auto &[provider, models] : groups) {
        auto *group = new QWidget(m_lowerSections);
        auto *column = new QVBoxLayout(group);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(8);
        QLabel *name = ScreenStyle::label(TextStyle::subheadline, group);
        QFont medium = name->font();
        medium.setWeight(QFont::Medium);
        name->setFont(medium);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setText(providerDisplayName(provider));
        column->addWidget(name);
        QFrame *frame = box(group);
        auto *rows = new QVBoxLayout(frame);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < models.size(); ++i) {
            const BYOKProviderModel &model = models[i];
            auto *row = new QPushButton(frame);
            row->setObjectName(QStringLiteral("model_") + model.id);
            row->setFlat(true);
            row->setAutoDefault(false);
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(
                QStringLiteral("QPushButton { border: none; text-align: left; padding: 10px 16px; }"));
            // The name is data: a label keeps it plain text, mnemonics and all.
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(16, 10, 16, 10);
            auto *check = symbolLabel(row);
            check->setObjectName(QStringLiteral("check"));
            line->addWidget(check);
            QLabel *title = ScreenStyle::label(TextStyle::body, row);
            title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            title->setText(model.displayName);
            line->addWidget(title, 1);
            // A push button takes its size from its own text and icon, both unset here, and not
            // from a layout inside it. Without this minimum the row could be too low for its
            // labels.
            row->setMinimumHeight(line->sizeHint().height());
            rows->addWidget(row);
            // No line under the group's last model, nor under a row that shares its id.
            if (model.id != models.last().id) {
                auto *rule = new QWidget(frame);
                auto *ruleLayout = new QHBoxLayout(rule);
                ruleLayout->setContentsMargins(16, 0, 16, 0);
                ruleLayout->addWidget(divider(rule, Divider::gray));
                rows->addWidget(rule);
            }
            // The lambda needs its own copy: model refers into groups, which is gone when this
            // method returns.
            const QString id = model.id;
            connect(row, &QPushButton::clicked, this, [this, id] { toggleModel(id); });
            // Rows that share an id each get an entry, and a click on either one toggles the same
            // id in m_enabledModelIds.
            m_modelButtons.append({model.id, row});
        }
        column->addWidget(frame);
        m_modelGroups->addWidget(group);
    }
}

} // namespace tovella

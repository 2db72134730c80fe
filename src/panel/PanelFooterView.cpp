/*
 * Shows the service's models in a combo box and passes the user's pick to the controller, which
 * owns the choice. The box is not the source of truth: a pick goes to the controller, and its
 * change signal leads back to a refresh that marks the chosen row. A changed catalogue or
 * interface language takes the same path, so the menu is rebuilt whole and not patched.
 */
#include "PanelFooterView.h"

#include "FloatingPanelController.h"
#include "PanelPresentation.h"
#include "model/ModelService.h"
#include "platform/DefaultsStore.h"
#include "ui/PanelStyle.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace tovella {

PanelFooterView::PanelFooterView(FloatingPanelController *controller, ModelService *models, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_models(models)
    , m_menu(new QComboBox(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->addStretch();
    m_menu->setFocusPolicy(Qt::NoFocus);
    m_menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_menu->setFont(PanelStyle::font(11));
    row->addWidget(m_menu);
    // activated comes only from the user, so the index set by refresh cannot loop back here.
    // Section headers carry no id and are ignored.
    connect(m_menu, &QComboBox::activated, this, [this](int index) {
        const QString id = m_menu->itemData(index).toString();
        if (!id.isEmpty())
            selectModel(id);
    });
    connect(m_models, &ModelService::modelsChanged, this, &PanelFooterView::refresh);
    connect(m_controller, &FloatingPanelController::selectedModelIdChanged, this, &PanelFooterView::refresh);
    refresh();
}

QString PanelFooterView::currentModelId() const
{
    // A choice made in the controller wins over the remembered model.
    if (!m_controller->selectedModelId().isEmpty())
        return m_controller->selectedModelId();
    return m_controller->rememberedModelId();
}

void PanelFooterView::selectModel(const QString &modelId)
{
    m_controller->setSelectedModelId(modelId);
}

void PanelFooterView::refresh()
{
    // Rebuilding clears the box and moves its index; listeners reached through menu() should not
    // take that for a choice.
    const QSignalBlocker blocker(m_menu);
    m_menu->clear();
    // A QComboBox starts with a QStandardItemModel, and the headers need its item flags.
    auto *model = qobject_cast<QStandardItemModel *>(m_menu->model());
    for (const PanelPresentation::ModelSection &section :
        PanelPresentation::modelSections(m_models->models())) {
        // The title is compared as an untranslated key; only the displayed text goes through tr.
        const bool fast = section.title == u"Fast";
        auto *header = new QStandardItem(fast ? tr("Fast") : tr("Advanced"));
        // Without flags the header can be neither picked nor highlighted, yet it takes up a row,
        // so rows are looked up by id and not by catalogue position.
        header->setFlags(Qt::NoItemFlags);
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
        model->appendRow(header);
        for (const RemoteModel &entry : section.models)
            m_menu->addItem(
                (fast ? QStringLiteral("⚡ ") : QStringLiteral("🧠 ")) + entry.displayName, entry.id);
    }
    // The box measures its entries by their ink, which for the symbols is
    // narrower than what is drawn: room for every entry as drawn.
    const QFontMetrics metrics(m_menu->font());
    int widest = 0;
    for (int i = 0; i < m_menu->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_menu->itemText(i)));
    // The style adds its own frame and arrow to the text width.
    QStyleOptionComboBox option;
    option.initFrom(m_menu);
    m_menu->setMinimumWidth(
        m_menu->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), m_menu)
            .width());
    // A model the catalogue no longer lists marks no row.
    m_menu->setCurrentIndex(m_menu->findData(currentModelId()));
}

void PanelFooterView::changeEvent(QEvent *event)
{
    // Header texts are translated only while the menu is built, so a new language needs a rebuild.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace tovella

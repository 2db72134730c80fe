/*
 * Lists the stored presets and leads the user to the dialogs that add or change them. The rows are
 * never patched: a change of presets, models or language discards them all and builds new ones
 * from the manager's list. Adding runs from the picker through createPreset into editPreset, where
 * editing a row also ends up, and the editor itself stores the result. Editing and removing reach
 * the list again through the manager's presetsChanged signal, not by touching the rows directly.
 * Guarded pointers track the open picker and editor, which delete themselves on closing.
 */
#include "PresetsTab.h"

#include "model/AppPresetEditing.h"
#include "model/AppPresetManager.h"
#include "model/ModelService.h"
#include "settings/AppPicker.h"
#include "settings/PresetEditor.h"
#include "ui/AppIcons.h"
#include "ui/ElidedLabel.h"
#include "ui/FocusInSight.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolWidgets.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tovella {

using ScreenStyle::secondaryColor;
using ScreenStyle::systemFont;

namespace {

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with a factor
// of 0.6 ends at 0.3. A secondary colour that is partly transparent thus stays fainter than an
// opaque one.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// Works for QLabel and for label classes with the same constructor and setters, such as
// ElidedLabel. The palette is copied, changed and set back, so the other colour roles stay as they
// were.
template<typename Label = QLabel>
Label *textLabel(double points, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(points, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// One preset: icon, name, summary, and the edit and remove buttons, dimmed
// until the pointer is over the row.
class PresetRowView : public QWidget
{
public:
    // The icon may be null, in which case a placeholder of the same size is drawn. The two
    // callbacks are moved into the buttons' click handlers, so the row keeps no members for them.
    PresetRowView(const AppPreset &preset, const QString &summary, const QPixmap &icon,
        std::function<void()> onEdit, std::function<void()> onDelete, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("presetRow"));
        setAttribute(Qt::WA_Hover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        auto *iconLabel = new QLabel(this);
        iconLabel->setFixedSize(32, 32);
        iconLabel->setPixmap(
            icon.isNull() ? appPlaceholderPixmap(32, secondaryColor(), devicePixelRatioF()) : icon);
        auto *shadow = new QGraphicsDropShadowEffect(iconLabel);
        shadow->setColor(QColor(0, 0, 0, 26));
        shadow->setBlurRadius(2);
        shadow->setOffset(0, 1);
        iconLabel->setGraphicsEffect(shadow);
        row->addWidget(iconLabel);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        // Long names and summaries are cut so the buttons stay in the row.
        auto *name = textLabel<ElidedLabel>(13, QFont::Medium, palette().color(QPalette::WindowText), this);
        name->setObjectName(QStringLiteral("appName"));
        name->setFullText(preset.appName);
        texts->addWidget(name);
        m_summary = textLabel<ElidedLabel>(11, QFont::Normal, secondaryColor(), this);
        m_summary->setObjectName(QStringLiteral("summary"));
        m_summary->setFullText(summary);
        texts->addWidget(m_summary);
        // The texts take all spare width, which pushes the buttons to the right edge.
        row->addLayout(texts, 1);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(4);
        // Both buttons have to exist before retranslate and setHovering run, since these use them
        // without a check.
        m_edit = button(QStringLiteral("editButton"), std::move(onEdit));
        m_remove = button(QStringLiteral("removeButton"), std::move(onDelete));
        buttons->addWidget(m_edit);
        buttons->addWidget(m_remove);
        row->addLayout(buttons);
        retranslate();
        // The buttons were made with an empty symbol name; this call gives them their first
        // symbols, in the dimmed tint.
        setHovering(false);
    }

    QString summaryText() const { return m_summary->fullText(); }

    void retranslate()
    {
        m_edit->setToolTip(PresetsTab::tr("Edit preset"));
        m_edit->setAccessibleName(m_edit->toolTip());
        m_remove->setToolTip(PresetsTab::tr("Remove preset"));
        m_remove->setAccessibleName(m_remove->toolTip());
    }

    bool isHovering() const { return m_hovering; }

protected:
    void enterEvent(QEnterEvent *) override { setHovering(true); }
    void leaveEvent(QEvent *) override { setHovering(false); }
    void paintEvent(QPaintEvent *) override
    {
        // The row has a background of its own only under the pointer; otherwise the section's card
        // shows through.
        if (!m_hovering)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(shape, withAlpha(palette().color(QPalette::Button), 0.5));
    }

private:
    QToolButton *button(const QString &name, std::function<void()> action)
    {
        QToolButton *b = symbolButton(QString(), 18, secondaryColor(), this);
        b->setObjectName(name);
        // The handler owns the callback, and with it the preset captured in it, for as long as the
        // connection lives.
        connect(b, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        return b;
    }

    void setHovering(bool hovering)
    {
        m_hovering = hovering;
        // 60 % for the pair times 50 % for each symbol while the pointer is elsewhere.
        const QColor tint = withAlpha(secondaryColor(), hovering ? 1.0 : 0.3);
        setButtonSymbol(m_edit, QStringLiteral("pencil.circle.fill"), 18, tint);
        setButtonSymbol(m_remove, QStringLiteral("trash.circle.fill"), 18, tint);
        update();
    }

    ElidedLabel *m_summary;
    QToolButton *m_edit;
    QToolButton *m_remove;
    bool m_hovering = false;
};

} // namespace

PresetsTab::PresetsTab(QWidget *parent)
    : PresetsTab(AppPresetManager::shared(), ModelService::shared(), parent)
{ }

PresetsTab::PresetsTab(AppPresetManager *presets, ModelService *models, QWidget *parent)
    : QWidget(parent)
    , m_presets(presets)
    , m_models(models)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    keepFocusInSight(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the view, so with no horizontal bar the long texts wrap or are
    // cut instead of running out of sight.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 16, 20, 16);

    // The inset list: one section of the rows (or the empty state) and the add button.
    auto *section = new QWidget(page);
    section->setObjectName(QStringLiteral("presetSection"));
    section->setStyleSheet(
        QStringLiteral("#presetSection { background: palette(base); border-radius: 8px; }"));
    auto *sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(6, 6, 6, 8);
    sectionColumn->setSpacing(2);

    m_emptyState = new QWidget(section);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 10, 0, 10);
    empty->setSpacing(10);
    auto *emptyIcon = new QLabel(m_emptyState);
    emptyIcon->setPixmap(symbolPixmap(QStringLiteral("sparkles.rectangle.stack"), 32,
        withAlpha(secondaryColor(), 0.6), devicePixelRatioF()));
    empty->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = textLabel(13, QFont::Medium, secondaryColor(), m_emptyState);
    empty->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyText = textLabel(11, QFont::Normal, withAlpha(secondaryColor(), 0.8), m_emptyState);
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyText);
    sectionColumn->addWidget(m_emptyState);

    // This inner layout holds nothing but preset rows, so rebuildRows can empty it completely
    // without losing the empty state above or the add button below.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(2);
    sectionColumn->addLayout(m_rows);

    m_add = new QPushButton(section);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setFlat(true);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setIcon(QIcon(symbolPixmap(
        QStringLiteral("plus.circle.fill"), 16, ScreenStyle::accentColor(), devicePixelRatioF())));
    QPalette accent = m_add->palette();
    accent.setColor(QPalette::ButtonText, ScreenStyle::accentColor());
    m_add->setPalette(accent);
    m_add->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 6px 8px; text-align: left; }"));
    connect(m_add, &QPushButton::clicked, this, &PresetsTab::showAppPicker);
    sectionColumn->addWidget(m_add, 0, Qt::AlignLeft);

    pageColumn->addWidget(section);
    // Takes the spare height, so a short list stays at the top.
    pageColumn->addStretch();
    scroll->setWidget(page);

    // The model list matters here as well, because each row's summary is worked out with the model
    // service.
    connect(m_presets, &AppPresetManager::presetsChanged, this, &PresetsTab::rebuildRows);
    connect(m_models, &ModelService::modelsChanged, this, &PresetsTab::rebuildRows);
    // Sets the texts and also builds the first rows, so it has to come after all the widgets
    // exist.
    retranslate();
}

void PresetsTab::rebuildRows()
{
    // A row may be the one whose remove button is still delivering its click.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Out of the layout, the old row would still be a child of the section and stay on
            // screen until the event loop deletes it. Hiding and detaching it clears the place at
            // once.
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt hands over the layout item, which does not own its widget, so the two are
        // disposed of separately.
        delete item;
    }
    const QList<AppPreset> presets = m_presets->presets();
    // With no presets the loop below adds nothing and the empty state is all that stands above the
    // add button.
    m_emptyState->setVisible(presets.isEmpty());
    for (const AppPreset &preset : presets) {
        QPixmap icon;
        if (const auto name = m_presets->appIcon(preset.bundleIdentifier))
            icon = appIconPixmap(*name, 32, devicePixelRatioF());
        // The handlers capture the preset by value, as the loop's reference is gone by the time a
        // button is clicked. Each row therefore edits or removes the preset as it was when the row
        // was built.
        m_rows->addWidget(new PresetRowView(
            preset, summaryText(preset, *m_models), icon, [this, preset] { editPreset(preset); },
            [this, preset] { deletePreset(preset); }, this));
    }
}

void PresetsTab::showAppPicker()
{
    // One picker at a time. The pointer turns null once the closed picker is deleted, and the
    // button works again.
    if (m_appPicker)
        return;
    auto *picker = new AppPicker(m_presets, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &AppPicker::appSelected, this, &PresetsTab::createPreset);
    m_appPicker = picker;
    picker->open();
}

void PresetsTab::createPreset(const InstalledApp &app)
{
    // Nothing is stored here, so cancelling the editor leaves no trace of the new preset in the
    // list.
    editPreset(AppPreset::makeNew(app.id, app.name));
}

void PresetsTab::editPreset(const AppPreset &preset)
{
    // An editor still open is closed first and its unsaved choices are dropped; m_presetEditor
    // then follows the new one.
    if (m_presetEditor)
        m_presetEditor->close();
    m_editingPreset = preset;
    auto *editor = new PresetEditor(preset, m_models, m_presets, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // The editor emits this before it hands the preset to the manager, so m_editingPreset is
    // already current when the list reacts to the store.
    connect(editor, &PresetEditor::presetChanged, this,
        [this](const AppPreset &written) { m_editingPreset = written; });
    m_presetEditor = editor;
    editor->open();
}

void PresetsTab::deletePreset(const AppPreset &preset)
{
    // Only the id is passed on. The row disappears when presetsChanged arrives and rebuildRows
    // runs, possibly while this row's click is still being handled.
    m_presets->removePreset(preset.id);
}

void PresetsTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PresetsTab::retranslate()
{
    m_emptyTitle->setText(tr("No app presets"));
    m_emptyText->setText(tr("Customize rewrite settings for specific apps"));
    m_add->setText(tr("Add App Preset"));
    // The summaries hold the translated "Default settings".
    rebuildRows();
}

} // namespace tovella

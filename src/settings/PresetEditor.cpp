/*
 * Edits a private copy of a preset in a window-modal dialog. Loading turns the preset into
 * m_choices, and each pick in a box or the model menu changes m_choices first and then calls
 * refreshChoices, which sets the controls from it; the controls are never read back on saving. The
 * model menu is filled anew when the model list, the chosen model or the language changes. Saving
 * writes m_choices into the copy, announces it, hands it to the preset manager and closes.
 */
#include "PresetEditor.h"

#include "model/AppPresetManager.h"
#include "model/ModelService.h"
#include "model/Models.h"
#include "ui/AppIcons.h"
#include "ui/Divider.h"
#include "ui/ElidedLabel.h"
#include "ui/GlassStyle.h"
#include "ui/ModelMenu.h"
#include "ui/ScreenStyle.h"
#include "ui/Symbols.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovella {

using ScreenStyle::secondaryColor;
using ScreenStyle::systemFont;

namespace {

// The model menu's own button: the premium sparkles when they apply, the
// text, and the up-down chevrons on a rounded control background.
class ModelMenuButton : public QToolButton
{
public:
    explicit ModelMenuButton(QWidget *parent)
        : QToolButton(parent)
    {
        // The whole button opens the menu on press; there is no separate arrow part or default
        // action.
        setPopupMode(QToolButton::InstantPopup);
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(12));
    }

    // The text is drawn as it is: a model name is never read for a shortcut.
    void setLabel(const QString &label)
    {
        m_label = label;
        // The label never becomes the button's text(), so assistive tools get the model from the
        // description; the accessible name is the row's title.
        setAccessibleDescription(label);
        updateGeometry();
        update();
    }
    QString label() const { return m_label; }

    void setPremium(bool premium)
    {
        // The sparkles take up width, so the layout has to ask for the size again, not just
        // repaint.
        m_premium = premium;
        updateGeometry();
        update();
    }
    bool isPremium() const { return m_premium; }

    // Adds up the same pieces paintEvent lays out, so the two must change together. A label 80
    // wide needs 8 + 80 + 1 + 4 + 9 + 8 = 110, and 124 with the sparkles and their gap.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // One point spare: eliding measures more finely than the advance.
        int width = 8 + metrics.horizontalAdvance(m_label) + 1 + 4 + chevron + 8;
        if (m_premium)
            width += sparkles + 4;
        return {width, qMax(metrics.height(), sparkles) + 8};
    }
    // Equal to the size hint, so a layout that respects minimum sizes does not squeeze the label
    // into an ellipsis.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Paints everything itself without calling the base class, so the style adds no frame or menu
    // arrow of its own.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        p.fillPath(shape, palette().color(QPalette::Base));
        const qreal ratio = devicePixelRatioF();
        int x = 8;
        const int middle = height() / 2;
        if (m_premium) {
            p.drawPixmap(x, middle - sparkles / 2,
                symbolPixmap(QStringLiteral("sparkles"), sparkles, GlassStyle::orange(), ratio));
            x += sparkles + 4;
        }
        p.setPen(palette().color(QPalette::ButtonText));
        // What is left between the sparkles, if shown, and the chevrons. At the hinted width of
        // 110 this is 110 - 8 - 4 - 9 - 8 = 81, the label's 80 and the spare point.
        const int textWidth = width() - x - 4 - chevron - 8;
        p.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
            fontMetrics().elidedText(m_label, Qt::ElideRight, textWidth));
        p.drawPixmap(width() - 8 - chevron, middle - chevron / 2,
            symbolPixmap(QStringLiteral("chevron.up.chevron.down"), chevron, secondaryColor(), ratio));
    }

private:
    static constexpr int sparkles = 10;
    static constexpr int chevron = 9;
    QString m_label;
    bool m_premium = false;
};

// A form row: the symbol in a 20-point column, the title, and the control at the end.
QWidget *formRow(const QString &symbol, QLabel **title, QWidget *control, QWidget *parent)
{
    // The title goes out through the pointer because its text is set later, in retranslate. The
    // row takes over the control, which may arrive without a parent.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    auto *icon = new QLabel(row);
    icon->setPixmap(symbolPixmap(symbol, 14, secondaryColor(), parent->devicePixelRatioF()));
    icon->setFixedWidth(20);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    *title = new QLabel(row);
    (*title)->setTextFormat(Qt::PlainText);
    (*title)->setFont(systemFont(13));
    (*title)->setBuddy(control);
    layout->addWidget(*title);
    layout->addStretch();
    control->setParent(row);
    layout->addWidget(control);
    return row;
}

QWidget *insetDivider(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    // 44 is the row's left margin of 12, the symbol column of 20 and the spacing of 12, so the
    // line starts where the titles do. A change to those numbers in formRow has to be repeated
    // here.
    layout->setContentsMargins(44, 0, 0, 0);
    layout->addWidget(divider(box, Divider::gray));
    return box;
}

// Selects the entry tagged with the value, or none when no entry is.
void selectTag(QComboBox *box, const QString &value)
{
    box->setCurrentIndex(box->findData(value));
}

} // namespace

PresetEditor::PresetEditor(
    const AppPreset &preset, ModelService *models, AppPresetManager *presets, QWidget *parent)
    : QDialog(parent)
    , m_preset(preset)
    , m_models(models)
    , m_presets(presets)
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(360, 360);
    setBackgroundRole(QPalette::Window);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the application's icon on its tile, its name and what the sheet is for.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 20, 20, 16);
    header->setSpacing(14);
    auto *tile = new QLabel(this);
    tile->setObjectName(QStringLiteral("iconTile"));
    tile->setFixedSize(56, 56);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("#iconTile { background: palette(base); border-radius: 12px; }"));
    // An application without a known icon leaves the tile empty, but the tile keeps its size and
    // the header does not shift.
    if (const auto icon = presets->appIcon(preset.bundleIdentifier))
        tile->setPixmap(appIconPixmap(*icon, 40, devicePixelRatioF()));
    auto *shadow = new QGraphicsDropShadowEffect(tile);
    shadow->setColor(QColor(0, 0, 0, 20));
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 1);
    tile->setGraphicsEffect(shadow);
    header->addWidget(tile);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *appName = new ElidedLabel(this);
    appName->setObjectName(QStringLiteral("appName"));
    appName->setFont(systemFont(16, QFont::DemiBold));
    appName->setFullText(preset.appName);
    names->addWidget(appName);
    m_subtitle = new QLabel(this);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(systemFont(12));
    QPalette secondary = m_subtitle->palette();
    secondary.setColor(QPalette::WindowText, secondaryColor());
    m_subtitle->setPalette(secondary);
    names->addWidget(m_subtitle);
    header->addLayout(names, 1);
    column->addLayout(header);
    column->addWidget(divider(this, Divider::gray));

    // The form: action, tone and model.
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("form"));
    form->setStyleSheet(QStringLiteral("#form { background: palette(base); border-radius: 8px; }"));
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(0);

    m_action = new QComboBox;
    m_action->setFixedWidth(140);
    // The prompt action is not offered. If m_choices holds its raw value, selectTag finds no entry
    // and the box shows no selection. The raw value stored with each entry is what
    // setSelectedAction gets and selectTag looks up, so the shown names are free to differ.
    for (TovellaAction action : allCases<TovellaAction>())
        if (action != TovellaAction::prompt)
            m_action->addItem(displayName(action), rawValue(action));
    // activated comes from a user's pick and not from setCurrentIndex, so refreshChoices can set
    // the box without calling back into this.
    connect(m_action, &QComboBox::activated, this,
        [this](int index) { setSelectedAction(m_action->itemData(index).toString()); });

    m_tone = new QComboBox;
    m_tone->setFixedWidth(140);
    for (WritingTone tone : allCases<WritingTone>())
        m_tone->addItem(displayName(tone), rawValue(tone));
    connect(m_tone, &QComboBox::activated, this,
        [this](int index) { setSelectedTone(m_tone->itemData(index).toString()); });

    // Starts without a parent; formRow gives it one below.
    auto *modelButton = new ModelMenuButton(nullptr);
    modelButton->setObjectName(QStringLiteral("modelButton"));
    m_modelButton = modelButton;
    // setMenu does not take ownership, so the menu is made a child of the button and goes away
    // with it.
    m_modelMenu = new QMenu(m_modelButton);
    m_modelButton->setMenu(m_modelMenu);

    // These calls also fill in the three title pointers, so they have to run before retranslate
    // uses them.
    formColumn->addWidget(formRow(QStringLiteral("text.badge.checkmark"), &m_actionTitle, m_action, form));
    formColumn->addWidget(insetDivider(form));
    formColumn->addWidget(formRow(QStringLiteral("face.smiling"), &m_toneTitle, m_tone, form));
    formColumn->addWidget(insetDivider(form));
    formColumn->addWidget(formRow(QStringLiteral("cpu"), &m_modelTitle, m_modelButton, form));

    auto *formBox = new QHBoxLayout;
    formBox->setContentsMargins(20, 16, 20, 0);
    formBox->addWidget(form);
    column->addLayout(formBox);
    column->addStretch();

    // Footer: Escape cancels, Return saves.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(20, 0, 20, 20);
    footer->setSpacing(12);
    footer->addStretch();
    m_cancel = new QPushButton(this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Cancel would then take
    // Return from Save whenever it has the focus.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &PresetEditor::reject);
    footer->addWidget(m_cancel);
    m_save = new QPushButton(this);
    m_save->setDefault(true);
    m_save->setAutoDefault(true);
    connect(m_save, &QPushButton::clicked, this, &PresetEditor::savePreset);
    footer->addWidget(m_save);
    column->addLayout(footer);

    // Both the menu's entries and the button's text come from the model list: an id that was
    // unknown may now have a name, or the reverse.
    connect(m_models, &ModelService::modelsChanged, this, [this] {
        rebuildModelMenu();
        refreshChoices();
    });
    // The choices come first, as retranslate fills the menu for the first time and passes it the
    // chosen model. Both calls need the widgets built above.
    loadPreset();
    retranslate();
}

void PresetEditor::loadPreset()
{
    m_choices = PresetChoices::load(m_preset);
    refreshChoices();
}

void PresetEditor::setSelectedAction(const QString &action)
{
    m_choices.action = action;
    refreshChoices();
}

void PresetEditor::setSelectedTone(const QString &tone)
{
    m_choices.tone = tone;
    refreshChoices();
}

// The menu is built around the current choice, so it is filled again here; the action and tone
// boxes need only a new index. The menu's own callback ends up here too.
void PresetEditor::setSelectedModelId(const QString &modelId)
{
    m_choices.modelId = modelId;
    rebuildModelMenu();
    refreshChoices();
}

QString PresetEditor::modelButtonText() const
{
    // The cast holds because the constructor puts nothing but a ModelMenuButton into
    // m_modelButton; refreshChoices relies on the same.
    return static_cast<const ModelMenuButton *>(m_modelButton)->label();
}

bool PresetEditor::modelButtonShowsPremium() const
{
    return static_cast<const ModelMenuButton *>(m_modelButton)->isPremium();
}

void PresetEditor::refreshChoices()
{
    selectTag(m_action, m_choices.action);
    selectTag(m_tone, m_choices.tone);
    // The button names the model verbatim, without the deprecation mark.
    const auto model = m_models->modelWithId(m_choices.modelId);
    // An empty id means the default. An id the service does not know shows "Select Model", yet
    // stays in m_choices and is saved unless the user picks another.
    QString text;
    if (m_choices.modelId.isEmpty())
        text = QStringLiteral("Use Default");
    else
        text = model ? model->displayName : QStringLiteral("Select Model");
    auto *button = static_cast<ModelMenuButton *>(m_modelButton);
    button->setLabel(text);
    // The test for a found model comes before its tier is read, so an unknown id simply shows no
    // sparkles.
    button->setPremium(!m_choices.modelId.isEmpty() && model && model->tier == QLatin1String("premium"));
}

void PresetEditor::rebuildModelMenu()
{
    ModelMenu::fill(m_modelMenu, m_models->models(), m_choices.modelId, ModelMenu::DefaultEntry::useDefault,
        [this](const QString &id) { setSelectedModelId(id); });
}

void PresetEditor::savePreset()
{
    // The order matters: the signal and the manager both read m_preset, so the choices go in
    // first. Listeners hear of the new preset before the manager gets it, and the dialog closes
    // last.
    m_choices.saveInto(m_preset);
    Q_EMIT presetChanged(m_preset);
    m_presets->addOrUpdatePreset(m_preset);
    accept();
}

void PresetEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void PresetEditor::retranslate()
{
    setWindowTitle(m_preset.appName);
    m_subtitle->setText(tr("Custom settings for this app"));
    m_actionTitle->setText(tr("Action"));
    m_toneTitle->setText(tr("Tone"));
    m_modelTitle->setText(tr("Model"));
    // The accessible names are copied from the titles, so they must be set after them to follow a
    // language change.
    m_action->setAccessibleName(m_actionTitle->text());
    m_tone->setAccessibleName(m_toneTitle->text());
    m_modelButton->setAccessibleName(m_modelTitle->text());
    m_cancel->setText(tr("Cancel"));
    m_save->setText(tr("Save Preset"));
    rebuildModelMenu();
}

} // namespace tovella

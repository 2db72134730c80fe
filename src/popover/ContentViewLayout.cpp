/*
 * Builds the main screen section by section, each method adding its part to the column it is given
 * and keeping the widgets that change later in ContentView's members. Apart from the glyphs, the
 * key signs and the app title, the labels made here get no text, and the choice buttons get empty
 * menus. Since m_main is the parent of nearly everything, it must exist before a builder runs.
 * Input leaves through m_s for the preset switch and sign-out, and through openSettingsWindow()
 * for the settings button.
 */
#include "ContentView.h"

#include "model/AppPresetManager.h"
#include "model/TovellaViewModel.h"
#include "popover/PopoverButtons.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The builders of the main screen's sections; what the sections show is set
// in ContentView.cpp.

namespace tovella {

using namespace ScreenStyle;

namespace {

constexpr int sideMargin = 16;

// Reads the palette's button colour once, when the card is made, and fixes it in the style sheet;
// opacity runs from 0 to 1, radius is in pixels.
QFrame *card(QWidget *parent, double opacity, int radius)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    QColor background = QApplication::palette().color(QPalette::Button);
    background.setAlphaF(opacity);
    // The #card selector keeps the background off the card's child widgets, which take part in the
    // same sheet. HexArgb writes the alpha in front, so black at opacity 0.5 becomes #80000000;
    // the plain name() would drop it.
    frame->setStyleSheet(QStringLiteral("#card { background: %1; border-radius: %2px; }")
                             .arg(background.name(QColor::HexArgb))
                             .arg(radius));
    return frame;
}

QFrame *rowDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // The icon column ends at 12 + 20 = 32 pixels, the row's margin plus the width set in
    // symbol(), so a line starting at 44 stays clear of the icons.
    line->setStyleSheet(QStringLiteral("background: rgba(128,128,128,60); margin-left: 44px;"));
    return line;
}

QLabel *symbol(const QString &glyph, QWidget *parent)
{
    QLabel *l = label(TextStyle::body, parent, true);
    l->setFont(systemFont(13));
    l->setText(glyph);
    // One width for every glyph, so that the titles beside them line up.
    l->setFixedWidth(20);
    return l;
}

// A section of the main screen, with the screen's margins left and right.
void addWithSideMargins(QVBoxLayout *column, QWidget *section)
{
    // Created without a parent; addLayout() below makes the column its owner.
    auto *wrap = new QHBoxLayout;
    wrap->setContentsMargins(sideMargin, 0, sideMargin, 0);
    wrap->addWidget(section);
    column->addLayout(wrap);
}

} // namespace

void ContentView::buildHeader(QVBoxLayout *column)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(sideMargin, 0, sideMargin, 0);
    m_appTitle = label(TextStyle::headline, m_main);
    m_appTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_appTitle->setText(QStringLiteral("Tovella"));
    header->addWidget(m_appTitle);
    // The stretch takes the spare width and holds the account at the right edge.
    header->addStretch();
    m_account = label(TextStyle::caption, m_main, true);
    m_account->setWordWrap(false);
    m_account->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(m_account);
    column->addLayout(header);
}

void ContentView::buildPresetRow(QVBoxLayout *column)
{
    m_presetRow = card(m_main, 0.5, 6);
    auto *row = new QHBoxLayout(m_presetRow);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    m_presetIcon = symbol(QStringLiteral("▣"), m_presetRow);
    row->addWidget(m_presetIcon);
    m_presetText = label(TextStyle::body, m_presetRow, true);
    m_presetText->setFont(systemFont(12));
    m_presetText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_presetText, 1);
    m_presetSwitch = new QCheckBox(m_presetRow);
    // toggled also fires when code changes the box with setChecked(), not just on a click, so such
    // a change reaches setOverridePresets() too unless the signals are blocked. The presets
    // service must be set by then.
    connect(
        m_presetSwitch, &QCheckBox::toggled, this, [this](bool on) { m_s.presets->setOverridePresets(on); });
    row->addWidget(m_presetSwitch);
    addWithSideMargins(column, m_presetRow);
}

void ContentView::buildOptionsCard(QVBoxLayout *column)
{
    auto *options = card(m_main, 0.5, 8);
    auto *rows = new QVBoxLayout(options);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    m_actionMenu = choiceButton(QStringLiteral("actionMenu"));
    rows->addWidget(optionRow(QStringLiteral("✦"), &m_actionTitle, m_actionMenu));
    rows->addWidget(rowDivider(options));

    // The tone and language rows come and go with their dividers.
    const auto hidingRow = [](QWidget *row) {
        // The row and its divider share one wrapper widget, so hiding the wrapper removes both and
        // leaves no gap. Zero margins and spacing keep it flush with the rows that have no
        // wrapper.
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    m_toneMenu = choiceButton(QStringLiteral("toneMenu"));
    m_toneRow = new QWidget(options);
    QVBoxLayout *toneRow = hidingRow(m_toneRow);
    toneRow->addWidget(optionRow(QStringLiteral("☺"), &m_toneTitle, m_toneMenu));
    toneRow->addWidget(rowDivider(m_toneRow));
    rows->addWidget(m_toneRow);
    m_languageMenu = choiceButton(QStringLiteral("languageMenu"));
    m_languageRow = new QWidget(options);
    QVBoxLayout *languageRow = hidingRow(m_languageRow);
    languageRow->addWidget(optionRow(QStringLiteral("🌐"), &m_languageTitle, m_languageMenu));
    languageRow->addWidget(rowDivider(m_languageRow));
    rows->addWidget(m_languageRow);

    // The argument is built first, so m_deprecated, m_modelMenu and m_fixedModel are all set once
    // this row exists.
    rows->addWidget(optionRow(QStringLiteral("▤"), &m_modelTitle, buildModelControl(options)));
    rows->addWidget(rowDivider(options));

    m_voiceInMenu = choiceButton(QStringLiteral("voiceInputMenu"));
    rows->addWidget(optionRow(QStringLiteral("♪"), &m_voiceInTitle, m_voiceInMenu));
    rows->addWidget(rowDivider(options));
    m_voiceOutMenu = choiceButton(QStringLiteral("voiceOutputMenu"));
    // The last row has no divider, as nothing follows it in the card.
    rows->addWidget(optionRow(QStringLiteral("✎"), &m_voiceOutTitle, m_voiceOutMenu));
    addWithSideMargins(column, options);
}

// Makes the warning sign, the menu button and the fixed label side by side and hides none of them;
// choosing which to show is left to the code that fills the screen.
QWidget *ContentView::buildModelControl(QWidget *parent)
{
    auto *control = new QWidget(parent);
    auto *controls = new QHBoxLayout(control);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(6);
    m_deprecated = label(TextStyle::body, control);
    m_deprecated->setText(QStringLiteral("⚠"));
    m_deprecated->setFont(systemFont(12));
    QPalette orange = m_deprecated->palette();
    orange.setColor(QPalette::WindowText, GlassStyle::orange());
    m_deprecated->setPalette(orange);
    controls->addWidget(m_deprecated);
    m_modelMenu = choiceButton(QStringLiteral("modelMenu"));
    controls->addWidget(m_modelMenu);
    m_fixedModel = label(TextStyle::body, control, true);
    m_fixedModel->setFont(systemFont(13));
    // The same width as choiceButton() gives the menu, so the row keeps its shape whichever of the
    // two is on display.
    m_fixedModel->setFixedWidth(175);
    m_fixedModel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_fixedModel->setFocusPolicy(Qt::TabFocus); // reachable, so its explanation can be read
    m_fixedModel->setStyleSheet(
        QStringLiteral("background: rgba(128,128,128,40); border-radius: 6px; padding: 5px 10px;"));
    controls->addWidget(m_fixedModel);
    return control;
}

// Each key sign gets a row with an empty caption, and the captions are collected in
// m_shortcutTexts. This must run once only: a second call would append four more labels to the
// list.
void ContentView::buildHowToCard(QVBoxLayout *column)
{
    auto *howTo = card(m_main, 0.3, 8);
    auto *howToColumn = new QVBoxLayout(howTo);
    howToColumn->setContentsMargins(12, 6, 12, 6);
    howToColumn->setSpacing(3);
    auto *howToHeader = new QHBoxLayout;
    auto *keyboard = label(TextStyle::body, howTo);
    keyboard->setText(QStringLiteral("⌨"));
    keyboard->setFont(systemFont(24));
    QPalette accent = keyboard->palette();
    accent.setColor(QPalette::WindowText, accentColor());
    keyboard->setPalette(accent);
    howToHeader->addWidget(keyboard);
    auto *howToTexts = new QVBoxLayout;
    howToTexts->setSpacing(2);
    m_howToTitle = label(TextStyle::headline, howTo);
    m_howToTitle->setAlignment(Qt::AlignLeft);
    m_howToSubtitle = label(TextStyle::caption, howTo, true);
    m_howToSubtitle->setAlignment(Qt::AlignLeft);
    howToTexts->addWidget(m_howToTitle);
    howToTexts->addWidget(m_howToSubtitle);
    howToHeader->addLayout(howToTexts, 1);
    howToColumn->addLayout(howToHeader);
    // The shortcut texts are set by retranslate().
    const QString keys[]
        = {QStringLiteral("⌃⌃"), QStringLiteral("⌃⌃⌃"), QStringLiteral("⌃⌃"), QStringLiteral("⌃")};
    // Caption i belongs to keys[i]. The sign ⌃⌃ occurs twice, so position alone tells the rows
    // apart, and a change of order here needs the same change where the texts are set.
    for (const QString &key : keys) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *badge = label(TextStyle::body, howTo);
        QFont mono = systemFont(12, QFont::Bold);
        mono.setStyleHint(QFont::Monospace);
        badge->setFont(mono);
        badge->setText(key);
        // A fixed badge width makes the captions start at the same x, whether the sign has one
        // character or three.
        badge->setFixedWidth(44);
        badge->setStyleSheet(
            QStringLiteral("background: rgba(128,128,128,50); border-radius: 6px; padding: 2px 4px;"));
        // Keeps the badge beside the caption's first line when the caption wraps.
        row->addWidget(badge, 0, Qt::AlignTop);
        auto *text = label(TextStyle::caption, howTo);
        text->setTextFormat(Qt::RichText); // our own fixed texts, for the title's weight
        text->setAlignment(Qt::AlignLeft);
        // With Minimum the height hint is also the lower limit, so the layout does not squeeze the
        // caption below it.
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        row->addWidget(text, 1);
        m_shortcutTexts.append(text);
        howToColumn->addLayout(row);
    }
    addWithSideMargins(column, howTo);
}

// These labels carry the side margins themselves and go straight into the column, without the
// wrapping layout the cards use.
void ContentView::buildNotes(QVBoxLayout *column)
{
    m_privacy = label(TextStyle::caption2, m_main, true);
    m_privacy->setAlignment(Qt::AlignLeft);
    m_privacy->setContentsMargins(sideMargin, 0, sideMargin, 0);
    column->addWidget(m_privacy);
    m_error = errorLabel(m_main);
    m_error->setAlignment(Qt::AlignLeft);
    m_error->setContentsMargins(sideMargin, 0, sideMargin, 0);
    column->addWidget(m_error);
}

void ContentView::buildFooter(QVBoxLayout *column)
{
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(sideMargin, 0, sideMargin, 0);
    footer->addWidget(new SettingsButton([this] { openSettingsWindow(); }, m_main));
    footer->addStretch();
    // The view model is not owned here. The QPointer turns null when it is destroyed, so a late
    // click, or one without any view model, does nothing.
    QPointer<TovellaViewModel> model(m_s.viewModel);
    footer->addWidget(new SignOutButton(
        [model] {
            if (model)
                model->signOut();
        },
        m_main));
    column->addLayout(footer);
}

// Gives back a button with an empty menu and no text. It starts as a child of m_main and moves to
// its row when a layout takes it in; the object name identifies it from outside.
QPushButton *ContentView::choiceButton(const QString &objectName)
{
    auto *button = new QPushButton(m_main);
    button->setObjectName(objectName);
    button->setFixedWidth(175);
    button->setFont(systemFont(13));
    // Lets Return and Enter press the focused button, as Space does.
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    QColor background = QApplication::palette().color(QPalette::Base);
    button->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 5px 10px; border-radius: 6px; "
                       "border: 1px solid rgba(128,128,128,50); background: %1; }"
                       "QPushButton:focus { border: 1px solid palette(highlight); }"
                       "QPushButton::menu-indicator { subcontrol-position: right center; "
                       "right: 6px; }")
            .arg(background.name()));
    // setMenu() does not take ownership, so the button is also made the menu's parent and deletes
    // it.
    button->setMenu(new QMenu(button));
    return button;
}

// Lays out glyph, title and control in one row. The new title label is handed back through title,
// which callers point at the member that keeps it, so the member is valid only after this call.
// The parameter is named glyph because symbol would hide the helper called below.
QWidget *ContentView::optionRow(const QString &glyph, QLabel **title, QWidget *control)
{
    auto *row = new QWidget(m_main);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 3, 12, 3);
    layout->addWidget(symbol(glyph, row));
    *title = label(TextStyle::body, row);
    (*title)->setFont(systemFont(13));
    (*title)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    (*title)->setWordWrap(false);
    layout->addWidget(*title);
    layout->addStretch();
    // Adding the control to the layout also makes the row its parent, whatever parent it had
    // before.
    layout->addWidget(control);
    return row;
}

} // namespace tovella

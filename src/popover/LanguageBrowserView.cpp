/*
 * Shows a searchable list of languages and reports the user's pick through two callbacks, one that
 * reads the current code and one that stores a new one. Every change of the search text, and every
 * change of the interface language, ends in rebuild(), which throws the old rows away and makes
 * new ones. After it, either the list or the empty message is showing. The view does not close
 * itself: the close button, Escape and a pick emit dismissed(), and the owner acts on it.
 */
#include "LanguageBrowserView.h"

#include "ui/Divider.h"
#include "ui/ScreenStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tovella {

using namespace ScreenStyle;

namespace {

// Returns the label it was given, so that font and creation fit in one expression.
QLabel *sized(QLabel *label, double points, QFont::Weight weight = QFont::Normal)
{
    label->setFont(systemFont(points, weight));
    return label;
}

} // namespace

// Both callbacks must be callable. The getter already runs during construction, through
// retranslate() and rebuild(), so whatever it reads has to be ready before the view is made.
LanguageBrowserView::LanguageBrowserView(Binding selectedCode, Setter setSelectedCode, QWidget *parent)
    : QWidget(parent)
    , m_selectedCode(std::move(selectedCode))
    , m_setSelectedCode(std::move(setSelectedCode))
{
    setFixedSize(340, 420);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 12);
    header->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    m_title = sized(label(TextStyle::body, this), 15, QFont::DemiBold);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);
    m_close = linkButton(this, TextStyle::body, false, true);
    m_close->setText(QStringLiteral("✕"));
    m_close->setFont(systemFont(16));
    connect(m_close, &QPushButton::clicked, this, &LanguageBrowserView::dismissed);
    titleRow->addWidget(m_close);
    header->addLayout(titleRow);
    m_subtitle = sized(label(TextStyle::body, this, true), 11);
    m_subtitle->setAlignment(Qt::AlignLeft);
    header->addWidget(m_subtitle);
    column->addLayout(header);

    auto *searchBox = new QFrame(this);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setStyleSheet(QStringLiteral("#searchBox { background: palette(base); border: 1px solid "
                                            "rgba(128,128,128,90); border-radius: 8px; }"));
    auto *search = new QHBoxLayout(searchBox);
    search->setContentsMargins(10, 6, 10, 6);
    search->setSpacing(8);
    auto *glass = sized(label(TextStyle::body, searchBox, true), 13);
    glass->setText(QStringLiteral("⌕"));
    search->addWidget(glass);
    m_search = new QLineEdit(searchBox);
    m_search->setFrame(false);
    m_search->setFont(systemFont(13));
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    // textChanged also fires for setText() and clear(), so setSearchText() and the clear button
    // filter just like typing. rebuild() uses widgets created further down, so the search text
    // must not be set before the constructor's end.
    connect(m_search, &QLineEdit::textChanged, this, &LanguageBrowserView::rebuild);
    search->addWidget(m_search, 1);
    m_clear = linkButton(searchBox, TextStyle::body, false, true);
    m_clear->setText(QStringLiteral("✕"));
    connect(m_clear, &QPushButton::clicked, this, [this] { m_search->clear(); });
    search->addWidget(m_clear);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 12);
    searchRow->addWidget(searchBox);
    column->addLayout(searchRow);

    column->addWidget(divider(this, Divider::gray));

    m_scroll = new QScrollArea(this);
    // The list follows the width of the viewport, so the rows span it and only the height scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);

    m_empty = new QWidget(this);
    auto *empty = new QVBoxLayout(m_empty);
    empty->setSpacing(8);
    empty->addStretch();
    auto *globe = sized(label(TextStyle::body, m_empty, true), 32);
    globe->setText(QStringLiteral("🌐"));
    empty->addWidget(globe);
    m_emptyText = sized(label(TextStyle::body, m_empty, true), 13);
    empty->addWidget(m_emptyText);
    empty->addStretch();
    // The same stretch as the scroll area, so the message fills the space the list leaves when it
    // is hidden.
    column->addWidget(m_empty, 1);

    // Must come last: it sets texts on widgets from all parts above and fills the list.
    retranslate();
}

QString LanguageBrowserView::searchText() const
{
    return m_search->text();
}

void LanguageBrowserView::setSearchText(const QString &text)
{
    m_search->setText(text);
}

// Stores the code before the signal goes out, so a directly connected slot already sees the new
// choice.
void LanguageBrowserView::selectLanguage(const LanguageInfo &language)
{
    m_setSelectedCode(language.code);
    Q_EMIT dismissed();
}

QList<QPushButton *> LanguageBrowserView::rows() const
{
    return m_rows;
}

QList<QString> LanguageBrowserView::sectionTitles() const
{
    return m_sections;
}

bool LanguageBrowserView::showsEmptyState() const
{
    // isHidden() reports the flag set by rebuild(), so the answer holds even while the view itself
    // is not on screen; isVisible() would be false then.
    return !m_empty->isHidden();
}

// Needs m_list, the parent of the row, so rebuild() creates the list first. The language name goes
// in as the accessible name because the button has no text of its own, only labels laid over it.
QPushButton *LanguageBrowserView::makeRow(const LanguageInfo &language, bool selected)
{
    auto *row = new QPushButton(m_list);
    row->setFlat(true);
    row->setAutoDefault(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setAccessibleName(language.name);
    // The properties make a row's code and state readable from the buttons that rows() returns.
    row->setProperty("code", language.code);
    row->setProperty("selected", selected);
    // A button's size hint counts its own text and icon, not the labels in its layout, so the
    // height is set by hand.
    row->setMinimumHeight(44);
    QColor accent = accentColor();
    // An unselected row gets alpha 0, a fully transparent background; a selected one gets a faint
    // 5 percent tint, below the 10 percent used for hover and focus.
    accent.setAlphaF(selected ? 0.05 : 0.0);
    QColor hover = accentColor();
    hover.setAlphaF(0.1);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; background: %1; }"
                                      "QPushButton:hover, QPushButton:focus { background: %2; }")
                           .arg(accent.name(QColor::HexArgb), hover.name(QColor::HexArgb)));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *name = sized(label(TextStyle::body, row), 13);
    name->setAlignment(Qt::AlignLeft);
    name->setText(language.name);
    auto *native = sized(label(TextStyle::body, row, true), 11);
    native->setAlignment(Qt::AlignLeft);
    native->setText(language.nativeName);
    names->addWidget(name);
    names->addWidget(native);
    layout->addLayout(names, 1);
    auto *badge = label(TextStyle::body, row, true);
    QFont mono = systemFont(10, QFont::Medium);
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));
    badge->setFont(mono);
    badge->setText(language.code.toUpper());
    badge->setStyleSheet(
        QStringLiteral("background: rgba(128,128,128,26); border-radius: 4px; padding: 2px 6px;"));
    layout->addWidget(badge);
    if (selected) {
        auto *check = sized(label(TextStyle::body, row), 16);
        check->setText(QStringLiteral("✔"));
        QPalette p = check->palette();
        p.setColor(QPalette::WindowText, accentColor());
        check->setPalette(p);
        layout->addWidget(check);
    }
    // Mouse events pass through the labels to the button, which makes the whole row one target for
    // hover and click.
    for (QLabel *l : row->findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The language is captured by copy: during a search the reference points into rebuild()'s
    // local list, which is gone by the time of a click.
    connect(row, &QPushButton::clicked, this, [this, language] { selectLanguage(language); });
    return row;
}

void LanguageBrowserView::rebuild()
{
    const QString search = m_search->text();
    m_clear->setVisible(!search.isEmpty());
    const QList<LanguageInfo> filtered = filteredLanguages(search);
    // Read afresh on each rebuild; without a value no row is marked.
    const std::optional<QString> selected = m_selectedCode();
    // The old buttons die with the old list further down, so their pointers are dropped here
    // first.
    m_rows.clear();
    m_sections.clear();
    m_list = new QWidget;
    auto *list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, search.isEmpty() ? 0 : 4, 0, search.isEmpty() ? 8 : 4);
    list->setSpacing(0);
    const auto addRow = [&](const LanguageInfo &language) {
        QPushButton *row = makeRow(language, selected && *selected == language.code);
        list->addWidget(row);
        m_rows.append(row);
    };
    if (!search.isEmpty()) {
        for (const LanguageInfo &language : filtered)
            addRow(language);
    } else {
        for (const LanguageGroup &group : groupedLanguages()) {
            auto *title = sized(label(TextStyle::body, m_list, true), 11, QFont::DemiBold);
            title->setAlignment(Qt::AlignLeft);
            title->setText(group.title.toUpper());
            title->setContentsMargins(16, 12, 16, 4);
            list->addWidget(title);
            // Keeps the title as the group has it, while the label shows capitals: "Nordic" here,
            // "NORDIC" on screen.
            m_sections.append(group.title);
            for (const LanguageInfo &language : group.languages)
                addRow(language);
        }
    }
    list->addStretch();
    m_scroll->setWidget(m_list); // deletes the previous list
    // This can only be true during a search, since an empty search returns the whole table.
    const bool empty = filtered.isEmpty();
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
    m_emptyText->setText(tr("No languages match '%1'").arg(search));
}

void LanguageBrowserView::retranslate()
{
    m_title->setText(tr("Select Language"));
    m_subtitle->setText(tr("25 European languages supported by Parakeet TDT v3"));
    m_search->setPlaceholderText(tr("Search languages..."));
    m_search->setAccessibleName(tr("Search languages..."));
    m_close->setAccessibleName(tr("Close"));
    m_clear->setAccessibleName(tr("Clear"));
    // Renews the message for an empty result. The search text stays, so the same filter applies
    // again.
    rebuild();
}

void LanguageBrowserView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LanguageBrowserView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Returning without the base handler keeps Escape from travelling on to the parent widget.
        Q_EMIT dismissed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LanguageBrowserView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the view appears, typing goes straight into the search field.
    m_search->setFocus(Qt::OtherFocusReason);
}

} // namespace tovella

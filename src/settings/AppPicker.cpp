/*
 * Lets the user pick one installed application from a searchable list. The first show starts an
 * asynchronous scan, whose result lands in setInstalledApps. From then on refreshContent filters
 * that full list by the search text, feeds the model and chooses between the list and the empty
 * page. A click emits the chosen application and closes the dialog. Closing by any route passes
 * through done, which marks the picker so that a late result is ignored.
 */
#include "AppPicker.h"

#include "model/AppPresetEditing.h"
#include "model/AppPresetManager.h"
#include "settings/AppPickerModel.h"
#include "ui/BusyIndicator.h"
#include "ui/Divider.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolWidgets.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace tovella {

using ScreenStyle::secondaryColor;
using ScreenStyle::systemFont;

namespace {

// These are indexes into the stacked widget, so they must match the order in which the constructor
// adds the pages.
enum Page { loadingPage, listPage, emptyPage };

// Plain text matters for the empty message, which quotes what the user typed: markup in it is
// shown as typed, not rendered.
QLabel *secondaryText(double points, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(points));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColor());
    label->setPalette(palette);
    return label;
}

} // namespace

// The manager is only stored here and is first used when the scan starts, so it must still exist
// when the picker is shown.
AppPicker::AppPicker(AppPresetManager *presets, QWidget *parent)
    : QDialog(parent)
    , m_presets(presets)
{
    setWindowModality(Qt::WindowModal);
    setBackgroundRole(QPalette::Window);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // 340 points wide, as tall as the content.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Header.
    auto *header = new QVBoxLayout;
    header->setContentsMargins(16, 16, 16, 12);
    header->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(systemFont(15, QFont::DemiBold));
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    m_close = symbolButton(QStringLiteral("xmark.circle.fill"), 20, secondaryColor(), this);
    connect(m_close, &QToolButton::clicked, this, &AppPicker::reject);
    titleRow->addWidget(m_close);
    header->addLayout(titleRow);
    m_subtitle = secondaryText(11, this);
    m_subtitle->setWordWrap(true);
    header->addWidget(m_subtitle);
    column->addLayout(header);

    // Search field.
    auto *field = new QFrame(this);
    field->setObjectName(QStringLiteral("searchField"));
    // The name selector keeps the border and background on the frame. A rule without it would
    // reach the child widgets as well.
    field->setStyleSheet(
        QStringLiteral("#searchField { background: palette(base); border: 1px solid rgba(128,128,128,77);"
                       " border-radius: 8px; }"));
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(10, 10, 10, 10);
    fieldRow->setSpacing(8);
    fieldRow->addWidget(symbolLabel(QStringLiteral("magnifyingglass"), 13, secondaryColor(), field));
    m_search = new QLineEdit(field);
    m_search->setFrame(false);
    m_search->setFont(systemFont(13));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    fieldRow->addWidget(m_search, 1);
    m_clear = symbolButton(QStringLiteral("xmark.circle.fill"), 14, secondaryColor(), field);
    m_clear->hide();
    // Clearing goes through the line edit, so its textChanged handler hides this button and
    // filters again.
    connect(m_clear, &QToolButton::clicked, this, [this] { setSearchText(QString()); });
    fieldRow->addWidget(m_clear);
    auto *fieldBox = new QHBoxLayout;
    fieldBox->setContentsMargins(16, 0, 16, 12);
    fieldBox->addWidget(field);
    column->addLayout(fieldBox);
    // Typing, the clear button and setSearchText all meet here, which keeps the button and the
    // list in step with the text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        refreshContent();
    });

    column->addWidget(divider(this, Divider::gray));

    // Content: the loading view, the list, or the empty view.
    m_content = new QStackedWidget(this);
    // A fixed size keeps the dialog from jumping when the pages change or the filter shortens the
    // list.
    m_content->setFixedSize(340, 280);

    auto *loading = new QWidget(m_content);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch();
    auto *spinner = new BusyIndicator(loading, 16, secondaryColor());
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingColumn->addSpacing(8);
    m_loadingText = secondaryText(12, loading);
    loadingColumn->addWidget(m_loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    m_content->addWidget(loading);

    m_list = new QListView(m_content);
    m_list->setFrameShape(QFrame::NoFrame);
    // Clicking or scrolling the list leaves the keyboard in the search field.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMouseTracking(true);
    // Hover tracking lets the row under the pointer be redrawn with the mouse-over state that the
    // delegate looks for.
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    // Allowed because the delegate's row height does not depend on the row's content.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; padding: 4px 0; }"));
    m_model = new AppPickerModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new AppPickerDelegate(m_list));
    // The row counts within the model's filtered list, not within m_installedApps. If the search
    // leaves only the twelfth application, it is row 0, and looking it up in the full list would
    // select another one.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.row() < m_model->apps().size())
            selectApp(m_model->apps().at(index.row()));
    });
    m_content->addWidget(m_list);

    auto *empty = new QWidget(m_content);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch();
    emptyColumn->addWidget(symbolLabel(QStringLiteral("app.badge.questionmark"), 32, secondaryColor(), empty),
        0, Qt::AlignHCenter);
    m_emptyText = secondaryText(13, empty);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch();
    m_content->addWidget(empty);

    column->addWidget(m_content);
    m_content->setCurrentIndex(loadingPage);
    // Comes last because it writes to the labels and buttons made above and then measures the
    // finished layout.
    retranslate();
}

AppPicker::~AppPicker() = default;

QString AppPicker::searchText() const
{
    return m_search->text();
}

// Setting the text already there emits no textChanged, so nothing is filtered again.
void AppPicker::setSearchText(const QString &text)
{
    m_search->setText(text);
}

QList<InstalledApp> AppPicker::filteredApps() const
{
    return filterInstalledApps(m_installedApps, searchText());
}

void AppPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the dialog again, or after a direct call to loadApps, starts no second scan.
    if (!m_started)
        loadApps();
}

void AppPicker::loadApps()
{
    // Set before the scan is launched, so a show event that comes while it is pending does not
    // start another.
    m_started = true;
    // The picker may be gone, or closed, by the time the scan delivers; then
    // the result is dropped.
    QCoro::connect(m_presets->loadInstalledApps(), this, [this](const QList<InstalledApp> &apps) {
        // The context argument covers a destroyed picker, and this flag covers one that is closed
        // but still exists.
        if (!m_closed)
            setInstalledApps(apps);
    });
}

void AppPicker::setInstalledApps(const QList<InstalledApp> &apps)
{
    m_installedApps = apps;
    // Must be cleared before the refresh, which would otherwise stay on the loading page. The
    // signal follows last, so listeners find the final page in place.
    m_isLoading = false;
    refreshContent();
    Q_EMIT appsLoaded();
}

void AppPicker::selectApp(const InstalledApp &app)
{
    Q_EMIT appSelected(app);
    accept();
}

// accept and reject both end here, so choosing an application, the close button and Escape all set
// the flag.
void AppPicker::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}

void AppPicker::refreshContent()
{
    // Text typed during the scan is not lost: it stays in the field and is applied when the result
    // arrives.
    if (m_isLoading) {
        m_content->setCurrentIndex(loadingPage);
        return;
    }
    const QList<InstalledApp> apps = filteredApps();
    // The model is updated even with an empty result, so that no rows of an earlier search remain
    // in it.
    m_model->setApps(apps);
    if (!apps.isEmpty()) {
        m_content->setCurrentIndex(listPage);
        return;
    }
    const QString search = searchText();
    // The wording depends on the search: "zzz" without a hit gives "No apps match 'zzz'", while an
    // empty field gives the general message.
    m_emptyText->setText(search.isEmpty() ? tr("No apps available") : tr("No apps match '%1'").arg(search));
    m_content->setCurrentIndex(emptyPage);
}

void AppPicker::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void AppPicker::retranslate()
{
    m_title->setText(tr("Choose an App"));
    setWindowTitle(m_title->text());
    m_subtitle->setText(tr("Select an app to create custom rewrite settings"));
    m_search->setPlaceholderText(tr("Search apps..."));
    m_search->setAccessibleName(tr("Search apps..."));
    m_close->setAccessibleName(tr("Close"));
    m_clear->setAccessibleName(tr("Clear search"));
    m_loadingText->setText(tr("Loading apps..."));
    m_list->setAccessibleName(m_title->text());
    // The empty message is put together there, so this call also brings it into the new language.
    refreshContent();
    // 340 points wide; the height follows the content, which the texts may wrap.
    const int height
        = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(340) : sizeHint().height();
    setFixedHeight(height);
}

} // namespace tovella

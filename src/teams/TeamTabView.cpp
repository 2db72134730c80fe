/*
 * Builds the tab's rows once, then only shows, hides, enables and retitles them from a few state
 * fields. The pattern is to change the fields first and then call refresh(), which applies them to
 * the widgets and emits stateChanged. Requests run as coroutines that may outlive the tab, so they
 * hold guarded pointers and look at them again after waiting. checkTeamStatus() leads on to
 * loadBYOKStatus() for an owner, and closing the key sheet runs the latter again.
 */
#include "TeamTabView.h"

#include "model/LanguageManager.h"
#include "teams/BYOKSettingsView.h"
#include "teams/JoinTeamView.h"
#include "teams/TeamService.h"
#include "ui/BusyIndicator.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/Sheet.h"
#include "ui/SymbolGlyphs.h"
#include "ui/SymbolWidgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovella {

namespace {

using ScreenStyle::TextStyle;

// A symbol inside a row's button, which takes the clicks on it.
QLabel *symbol(QWidget *parent, const QString &name, int size, const QColor &tint)
{
    QLabel *label = symbolLabel(name, size, tint, parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame *section(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("section"));
    // The object name in the selector keeps the rule to this frame. A bare rule would cascade to
    // the widgets inside it.
    frame->setStyleSheet(QStringLiteral("QFrame#section { background: palette(base); border-radius: 8px; }"));
    return frame;
}

} // namespace

// Without a service given, the shared one is used. The widgets are created before the language
// hook and the first refresh(), because retranslate() writes to the labels without testing for
// null. No request starts here: the loading row stays until checkTeamStatus() has an answer.
TeamTabView::TeamTabView(
    LanguageManager *languageManager, OpenTeamView openTeamView, TeamService *teamService, QWidget *parent)
    : QWidget(parent)
    , m_languageManager(languageManager)
    , m_openTeamView(std::move(openTeamView))
    , m_teamService(teamService ? teamService : TeamService::shared())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    QFrame *team = section(this);
    auto *teamRows = new QVBoxLayout(team);
    teamRows->setContentsMargins(12, 8, 12, 8);
    teamRows->setSpacing(4);
    m_loadingRow = new QWidget(team);
    auto *loading = new QHBoxLayout(m_loadingRow);
    loading->setSpacing(12);
    auto *spinner = new BusyIndicator(m_loadingRow, 12);
    loading->addWidget(spinner);
    m_loadingText = ScreenStyle::label(TextStyle::body, m_loadingRow, true);
    m_loadingText->setObjectName(QStringLiteral("loadingText"));
    loading->addWidget(m_loadingText);
    loading->addStretch(1);
    teamRows->addWidget(m_loadingRow);
    m_teamRow
        = row(QStringLiteral("person.3.fill"), ScreenStyle::accentColor(), &m_teamTitle, &m_teamSubtitle);
    m_teamRow->setObjectName(QStringLiteral("teamManagementRow"));
    teamRows->addWidget(m_teamRow);
    m_joinRow
        = row(QStringLiteral("person.badge.plus"), ScreenStyle::accentColor(), &m_joinTitle, &m_joinSubtitle);
    m_joinRow->setObjectName(QStringLiteral("joinTeamRow"));
    teamRows->addWidget(m_joinRow);
    column->addWidget(team);

    m_keysSection = new QWidget(this);
    auto *keys = new QVBoxLayout(m_keysSection);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(6);
    m_keysHeader = ScreenStyle::label(TextStyle::subheadline, m_keysSection, true);
    m_keysHeader->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    keys->addWidget(m_keysHeader);
    QFrame *keysBox = section(m_keysSection);
    auto *keysRows = new QVBoxLayout(keysBox);
    keysRows->setContentsMargins(12, 8, 12, 8);
    // This is the one row with a badge, and building the badge is also what sets m_activeText,
    // which retranslate() relies on.
    m_byokRow = row(
        QStringLiteral("key.fill"), GlassStyle::orange(), &m_byokTitle, &m_byokSubtitle, &m_activeBadge);
    m_byokRow->setObjectName(QStringLiteral("byokRow"));
    keysRows->addWidget(m_byokRow);
    keys->addWidget(keysBox);
    column->addWidget(m_keysSection);
    column->addStretch(1);

    connect(m_teamRow, &QPushButton::clicked, this, &TeamTabView::teamManagementClicked);
    connect(m_joinRow, &QPushButton::clicked, this, &TeamTabView::joinTeamClicked);
    connect(m_byokRow, &QPushButton::clicked, this, &TeamTabView::byokClicked);

    new LanguageEnvironmentModifier(languageManager, this, [this](const std::optional<QLocale> &locale) {
        setLocale(locale.value_or(QLocale::system()));
        retranslate();
    });
    refresh();
}

// Lays out icon, two lines of text, an optional badge and a chevron inside one flat button. The
// labels come back through title and subtitle, which must not be null, and stay without text until
// retranslate() fills them. A null badge leaves that part out.
QPushButton *TeamTabView::row(
    const QString &symbolName, const QColor &tint, QLabel **title, QLabel **subtitle, QWidget **badge)
{
    auto *button = new QPushButton(this);
    button->setFlat(true);
    // In a dialog an auto-default button could be pressed by Return from another widget.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(4, 6, 4, 6);
    QLabel *icon = symbol(button, symbolName, 16, tint);
    icon->setObjectName(QStringLiteral("rowIcon"));
    icon->setProperty("symbol", symbolName);
    line->addWidget(icon);
    auto *textBlock = new QWidget(button);
    textBlock->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *texts = new QVBoxLayout(textBlock);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    *title = ScreenStyle::label(TextStyle::body, textBlock);
    (*title)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    *subtitle = ScreenStyle::label(TextStyle::caption, textBlock, true);
    (*subtitle)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(*title);
    texts->addWidget(*subtitle);
    // Inside a button a label would draw in the button's text colour.
    for (QLabel *label : {*title, *subtitle})
        label->setForegroundRole(QPalette::WindowText);
    // The text takes the spare width, which pushes the badge and the chevron to the right edge.
    line->addWidget(textBlock, 1);
    if (badge) {
        *badge = new QWidget(button);
        (*badge)->setObjectName(QStringLiteral("activeBadge"));
        auto *badgeLine = new QHBoxLayout(*badge);
        badgeLine->setContentsMargins(0, 0, 0, 0);
        badgeLine->setSpacing(4);
        QPixmap dot(6, 6);
        dot.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is handed to the label; a pixmap
            // shouldn't be copied while it is being painted on.
            QPainter p(&dot);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(GlassStyle::green());
            p.drawEllipse(QRectF(0, 0, 6, 6));
        }
        auto *dotLabel = new QLabel(*badge);
        dotLabel->setPixmap(dot);
        badgeLine->addWidget(dotLabel);
        m_activeText = ScreenStyle::label(TextStyle::caption, *badge);
        m_activeText->setObjectName(QStringLiteral("activeText"));
        // Like the titles, the badge draws in the window text role, not the button's.
        m_activeText->setForegroundRole(QPalette::WindowText);
        QPalette palette = m_activeText->palette();
        palette.setColor(QPalette::WindowText, GlassStyle::green());
        m_activeText->setPalette(palette);
        badgeLine->addWidget(m_activeText);
        (*badge)->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(*badge);
    }
    line->addWidget(symbol(button, QStringLiteral("chevron.right"), 14, ScreenStyle::secondaryColor()));
    for (QLabel *label : {*title, *subtitle})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button works out its size from its own text and icon, not from a layout placed in it,
    // so without this minimum the row would be too low for its two lines.
    button->setMinimumHeight(line->sizeHint().height());
    return button;
}

// Sets both team flags from one answer, so a failed check also clears an earlier membership and
// hides the key section. The loading flag only ever goes from true to false: later checks leave
// the rows in place while they wait.
QCoro::Task<> TeamTabView::checkTeamStatus()
{
    // The tab or the service may be destroyed during the wait. These copies live in the coroutine
    // and turn null then, so no member is touched before self has been tested.
    QPointer<TeamTabView> self(this);
    QPointer<TeamService> service = m_teamService;
    std::optional<TeamInfo> info;
    try {
        if (service)
            info = co_await service->getTeamInfo();
    } catch (...) {
        // Any failure means "no team" here, and says nothing.
    }
    if (!self)
        co_return;
    m_isPartOfTeam = info.has_value();
    m_isTeamOwner = info && info->role == QLatin1String(TeamRole::owner);
    m_isLoadingTeamStatus = false;
    // Show the rows now, before the key status is asked for, so that a slow second request doesn't
    // hold them back.
    refresh();
    if (m_isTeamOwner)
        co_await loadBYOKStatus();
}

// Unlike the team check, a failure here changes nothing: m_byokStatus is replaced only by a new
// answer.
QCoro::Task<> TeamTabView::loadBYOKStatus()
{
    QPointer<TeamTabView> self(this);
    QPointer<TeamService> service = m_teamService;
    std::optional<BYOKStatus> status;
    try {
        if (service)
            status = co_await service->getBYOKKeys();
    } catch (...) {
        // The badge keeps what the last answer said.
    }
    if (!self || !status)
        co_return;
    m_byokStatus = status;
    refresh();
}

void TeamTabView::teamManagementClicked()
{
    if (m_isCheckingTeam)
        return;
    // The flag must be set before the request starts. It turns away a second click, and refresh()
    // greys the row out until openTeamManagement() clears it.
    m_isCheckingTeam = true;
    refresh();
    openTeamManagement();
}

// Asks again instead of relying on m_isPartOfTeam, which may be out of date. Only whether the call
// finishes without throwing counts; its answer is dropped and m_isTeamOwner stays as it was. On
// failure the screen isn't opened and the join row appears.
QCoro::Task<> TeamTabView::openTeamManagement()
{
    QPointer<TeamTabView> self(this);
    QPointer<TeamService> service = m_teamService;
    bool inTeam = false;
    try {
        if (service) {
            co_await service->getTeamInfo();
            inTeam = true;
        }
    } catch (...) { }
    if (!self)
        co_return;
    m_isCheckingTeam = false;
    m_isPartOfTeam = inTeam;
    refresh();
    if (inTeam && m_openTeamView)
        m_openTeamView(window());
}

QDialog *TeamTabView::presentSheet(QWidget *content)
{
    QDialog *sheet = makeSheet(window(), content);
    new LanguageEnvironmentModifier(m_languageManager, sheet, [sheet](const std::optional<QLocale> &locale) {
        sheet->setLocale(locale.value_or(QLocale::system()));
    });
    // open() doesn't block, so the callers can still name the sheet and connect to it after this
    // returns.
    sheet->open();
    return sheet;
}

void TeamTabView::joinTeamClicked()
{
    // The guarded pointer turns null when the dialog is destroyed, so a new sheet can open only
    // after the old one is gone.
    if (m_joinSheet)
        return;
    QPointer<TeamTabView> self(this);
    auto closeJoin = [self] {
        if (self && self->m_joinSheet)
            self->m_joinSheet->close();
    };
    // Close the sheet first, then open the team screen over the same window. Membership is taken
    // as given without a new request, and the owner flag is left for the next checkTeamStatus().
    // Closing may run other code, hence the second test of self.
    auto onJoined = [self, closeJoin] {
        closeJoin();
        if (!self)
            return;
        self->m_isPartOfTeam = true;
        self->refresh();
        if (self->m_openTeamView)
            self->m_openTeamView(self->window());
    };
    auto *view = new JoinTeamView(onJoined, closeJoin, m_languageManager, m_teamService);
    m_joinSheet = presentSheet(view);
    m_joinSheet->setObjectName(QStringLiteral("joinSheet"));
    // Guarded pointers are already null when destroyed is emitted, so a listener that asks
    // joinSheet() gets null.
    connect(m_joinSheet, &QObject::destroyed, this, &TeamTabView::stateChanged);
    Q_EMIT stateChanged();
}

void TeamTabView::byokClicked()
{
    if (m_byokSheet)
        return;
    auto *view = new BYOKSettingsView(m_languageManager, m_teamService);
    m_byokSheet = presentSheet(view);
    m_byokSheet->setObjectName(QStringLiteral("byokSheet"));
    QDialog *sheet = m_byokSheet;
    // The view only asks to be dismissed; closing the dialog is what leads to finished and the new
    // read below.
    connect(view, &BYOKSettingsView::dismissRequested, sheet, &QDialog::close);
    // However the sheet closes, the key status is read again.
    connect(sheet, &QDialog::finished, this, [this] { loadBYOKStatus(); });
    connect(sheet, &QObject::destroyed, this, &TeamTabView::stateChanged);
    Q_EMIT stateChanged();
}

// The one place where state becomes visibility. For a member who isn't the owner, once loaded, the
// team row shows while the join row and the key section are hidden. The badge also stays hidden as
// long as no key status has been read.
void TeamTabView::refresh()
{
    m_loadingRow->setVisible(m_isLoadingTeamStatus);
    m_teamRow->setVisible(!m_isLoadingTeamStatus);
    m_teamRow->setEnabled(!m_isCheckingTeam);
    m_joinRow->setVisible(!m_isLoadingTeamStatus && !m_isPartOfTeam);
    m_keysSection->setVisible(m_isTeamOwner);
    m_activeBadge->setVisible(m_byokStatus && m_byokStatus->enabled);
    retranslate();
    Q_EMIT stateChanged();
}

// Runs on a language change as well as at the end of refresh(), so it must set texts only and not
// call refresh() back.
void TeamTabView::retranslate()
{
    m_loadingText->setText(tr("Loading team info..."));
    m_teamTitle->setText(tr("Team Management"));
    m_teamSubtitle->setText(tr("View and manage your team members"));
    m_joinTitle->setText(tr("Join a Team"));
    m_joinSubtitle->setText(tr("Enter an invite token to join a team"));
    m_keysHeader->setText(tr("API Keys"));
    m_byokTitle->setText(tr("Bring Your Own Key"));
    m_byokSubtitle->setText(tr("Use your own API keys across your team"));
    m_activeText->setText(tr("Active"));
}

} // namespace tovella

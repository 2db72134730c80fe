/*
 * Turns the user's actions into team service requests and keeps the answers for the screen. Each
 * request is a coroutine that holds a QPointer to this object and tests it after waiting, because
 * the object can be destroyed meanwhile; results are stored first and announced by signal
 * afterwards. A saved name, a changed role and a sent invitation lead to a reload, while a removal
 * or revocation edits the loaded list in place. The static rules for menus, seats and dates need
 * no object.
 */
#include "TeamViewState.h"

#include "model/APIError.h"
#include "platform/Clock.h"
#include "teams/TeamService.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tovella {

namespace {

// Years, months, weeks, days, hours, minutes, seconds from one date to a
// later one, counted on the calendar; the first unit that is not zero names
// the distance.
std::pair<qint64, URelativeDateTimeUnit> largestUnit(QDateTime from, const QDateTime &to)
{
    // The bare difference of years is one too high before the anniversary: 20 November 2024 to 10
    // February 2025 gives 1, but adding a year passes the later date, so it drops to 0.
    qint64 years = to.date().year() - from.date().year();
    if (from.addYears(years) > to)
        --years;
    if (years > 0)
        return {years, UDAT_REL_UNIT_YEAR};
    // The same correction by month: for those dates 12 + 2 - 11 = 3, and 20 February is past the
    // 10th, so 2 months remain.
    qint64 months = (to.date().year() - from.date().year()) * 12 + to.date().month() - from.date().month();
    if (from.addMonths(months) > to)
        --months;
    if (months > 0)
        return {months, UDAT_REL_UNIT_MONTH};
    // Below a month the units have fixed lengths and round down: 10 days are 1 week, 23 hours 59
    // minutes are 23 hours. Both dates arrive in UTC, so a day has 86400 seconds.
    const qint64 seconds = from.secsTo(to);
    const qint64 days = seconds / 86400;
    if (days >= 7)
        return {days / 7, UDAT_REL_UNIT_WEEK};
    if (days > 0)
        return {days, UDAT_REL_UNIT_DAY};
    if (seconds >= 3600)
        return {seconds / 3600, UDAT_REL_UNIT_HOUR};
    if (seconds >= 60)
        return {seconds / 60, UDAT_REL_UNIT_MINUTE};
    return {seconds, UDAT_REL_UNIT_SECOND};
}

std::optional<QString> relativeText(const QDateTime &date, const QDateTime &now, const QLocale &locale)
{
    const bool past = date < now;
    // largestUnit needs the earlier date first; the direction is kept in past and returns as the
    // sign of the amount. Equal dates count as 0 seconds ahead.
    auto [amount, unit] = past ? largestUnit(date, now) : largestUnit(now, date);
    // ICU calls do nothing when the status they are given already holds a failure, so it has to
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toUtf8().constData());
    icu::RelativeDateTimeFormatter formatter(
        icuLocale, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::UnicodeString text;
    formatter.formatNumeric(past ? -double(amount) : double(amount), unit, text, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Both sides use 16-bit UTF-16 units, and this constructor copies them, so the result outlives
    // the local text.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

// The service may be null: the load and most requests then fail as not authenticated, and a
// revocation does nothing. Loading is already true, so content gives the loading state before the
// first load.
TeamViewState::TeamViewState(TeamService *teamService, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_teamService(teamService)
    , m_clock(clock ? clock : Clock::system())
{ }

TeamViewState::Content TeamViewState::content() const
{
    // The order matters: an error hides a team that is still held, so a failed removal shows the
    // failure until loadTeamData clears the message.
    if (m_isLoading)
        return Content::loading;
    if (m_errorMessage)
        return Content::failed;
    if (m_teamInfo)
        return Content::team;
    return Content::noTeam;
}

bool TeamViewState::isManager() const
{
    return m_teamInfo
        && (m_teamInfo->role == QLatin1String(TeamRole::owner)
            || m_teamInfo->role == QLatin1String(TeamRole::admin));
}

bool TeamViewState::isOwner() const
{
    return m_teamInfo && m_teamInfo->role == QLatin1String(TeamRole::owner);
}

// Loading

void TeamViewState::loadTeamData()
{
    // The flags are set before runLoad because a QCoro task starts running inside the call and may
    // finish there. The old team stays stored, hidden by the loading state.
    m_isLoading = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    runLoad();
}

QCoro::Task<> TeamViewState::runLoad()
{
    QPointer<TeamViewState> self(this);
    // The service can also go away during a wait, so it is tested before each further call on it.
    QPointer<TeamService> service = m_teamService;
    try {
        if (!service)
            throw APIError::notAuthenticated();
        TeamInfo team = co_await service->getTeamInfo();
        if (!self || !service)
            co_return;
        QList<TeamMember> members = co_await service->getMembers();
        if (!self || !service)
            co_return;
        // Team and members are stored together, after both have arrived, so the screen does not
        // pair a new team with an old list.
        m_teamInfo = team;
        m_members = members;
        m_isLoading = false;
        Q_EMIT changed();
        if (team.role != QLatin1String(TeamRole::owner) && team.role != QLatin1String(TeamRole::admin))
            co_return;
        // The team is already on screen during this wait; the second changed brings in the
        // invitations.
        QList<TeamInvite> invites = co_await service->getInvites();
        if (!self)
            co_return;
        m_invites = invites;
        Q_EMIT changed();
    } catch (...) {
        if (self)
            handleLoadError(std::current_exception());
    }
}

// Belonging to no team is an answer rather than a failure: the team is cleared without a message,
// and content then gives noTeam. Other errors set the message and leave the stored team alone.
void TeamViewState::handleLoadError(const std::exception_ptr &error)
{
    if (TeamService::isNotTeamMember(error)) {
        m_teamInfo.reset();
    } else {
        m_errorMessage = describeError(error);
    }
    m_isLoading = false;
    Q_EMIT changed();
}

// The name editor

void TeamViewState::startEditingName()
{
    m_editedName = m_teamInfo ? m_teamInfo->name : QString();
    m_isEditingName = true;
    Q_EMIT changed();
}

void TeamViewState::cancelEditingName()
{
    m_isEditingName = false;
    m_editedName = m_teamInfo ? m_teamInfo->name : QString();
    Q_EMIT changed();
}

void TeamViewState::setEditedName(const QString &name)
{
    // No signal is sent, so whoever shows the save button has to ask canSaveName again after
    // typing.
    m_editedName = name;
}

void TeamViewState::saveTeamName()
{
    if (m_editedName.isEmpty())
        return;
    m_isSavingName = true;
    Q_EMIT changed();
    runSaveName(m_editedName);
}

// The name is taken by value: the coroutine outlives the call, and m_editedName can change while
// the request runs.
QCoro::Task<> TeamViewState::runSaveName(QString name)
{
    QPointer<TeamViewState> self(this);
    // Carried out of the catch block so that one test of self comes before either outcome touches
    // a member.
    std::exception_ptr error;
    try {
        if (!m_teamService)
            throw APIError::notAuthenticated();
        co_await m_teamService->updateTeamName(name);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_isSavingName = false;
    if (error) {
        // The editor stays open with the typed text, to be found again after Retry.
        m_errorMessage = describeError(error);
        Q_EMIT changed();
        co_return;
    }
    m_isEditingName = false;
    // The stored team still has the old name here; the reload fetches the new one.
    loadTeamData();
}

// Members

void TeamViewState::requestRemoveMember(const TeamMember &member)
{
    m_memberToRemove = member;
    m_showRemoveMemberConfirm = true;
    Q_EMIT changed();
}

void TeamViewState::confirmRemoveMember()
{
    // Cleared before runRemove starts, because the task may finish inside the call, as it does
    // without a service, and it forgets m_memberToRemove only while this flag is off.
    m_showRemoveMemberConfirm = false;
    // The member is taken now: a later request for another row must not
    // change whom this removal is about.
    if (const std::optional<TeamMember> member = m_memberToRemove)
        runRemove(*member);
    Q_EMIT changed();
}

void TeamViewState::cancelRemoveMember()
{
    m_showRemoveMemberConfirm = false;
    m_memberToRemove.reset();
    Q_EMIT changed();
}

QCoro::Task<> TeamViewState::runRemove(TeamMember member)
{
    QPointer<TeamViewState> self(this);
    std::exception_ptr error;
    try {
        if (!m_teamService)
            throw APIError::notAuthenticated();
        co_await m_teamService->removeMember(member.userId);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error)
        m_errorMessage = describeError(error);
    else
        m_members.removeIf([&](const TeamMember &m) { return m.userId == member.userId; });
    // A removal asked for while this one ran keeps its member until its alert is answered.
    if (!m_showRemoveMemberConfirm)
        m_memberToRemove.reset();
    Q_EMIT changed();
}

void TeamViewState::changeRole(const TeamMember &member, const QString &role)
{
    // runChangeRole takes copies, since the member may refer to an entry of m_members, which a
    // reload replaces during the wait.
    runChangeRole(member, role);
}

QCoro::Task<> TeamViewState::runChangeRole(TeamMember member, QString role)
{
    QPointer<TeamViewState> self(this);
    std::exception_ptr error;
    try {
        if (!m_teamService)
            throw APIError::notAuthenticated();
        co_await m_teamService->changeMemberRole(member.userId, role);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (error) {
        m_errorMessage = describeError(error);
        Q_EMIT changed();
        co_return;
    }
    // The new role comes with a fresh list; a member removed meanwhile needs none.
    const bool listed = std::any_of(
        m_members.cbegin(), m_members.cend(), [&](const TeamMember &m) { return m.userId == member.userId; });
    if (listed)
        loadTeamData();
}

std::optional<TeamMember> TeamViewState::teamOwner() const
{
    for (const TeamMember &member : m_members) {
        if (member.role == QLatin1String(TeamRole::owner))
            return member;
    }
    return std::nullopt;
}

// Invitations

void TeamViewState::openInviteSheet()
{
    m_showInviteSheet = true;
    Q_EMIT inviteSheetChanged();
}

void TeamViewState::cancelInviteSheet()
{
    // m_isInviting is left as it is, so a sheet opened again during a send shows it running and
    // cannot start a second one.
    m_showInviteSheet = false;
    m_inviteEmail.clear();
    m_inviteError.reset();
    Q_EMIT inviteSheetChanged();
}

void TeamViewState::setInviteEmail(const QString &email)
{
    if (m_inviteEmail == email)
        return;
    m_inviteEmail = email;
    Q_EMIT inviteSheetChanged();
}

void TeamViewState::sendInvite()
{
    // An empty address or a send under way ends here, so at most one invitation is being sent at a
    // time.
    if (!canSendInvite())
        return;
    m_isInviting = true;
    m_inviteError.reset();
    Q_EMIT inviteSheetChanged();
    // Passed as a copy, because cancelInviteSheet can clear the field before the answer comes.
    runSendInvite(m_inviteEmail);
}

QCoro::Task<> TeamViewState::runSendInvite(QString email)
{
    QPointer<TeamViewState> self(this);
    std::optional<InviteResult> result;
    std::exception_ptr error;
    try {
        if (!m_teamService)
            throw APIError::notAuthenticated();
        result = co_await m_teamService->inviteMember(email);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_isInviting = false;
    // The result is read only when there was no error, and then it has a value. A refusal without
    // an exception gets the general message.
    if (error || !result->success) {
        // The sheet stays (or, after Cancel, opens again) with the address and the reason.
        m_inviteError = error ? describeError(error) : tr("The invitation was not sent.");
        Q_EMIT inviteSheetChanged();
        co_return;
    }
    m_showInviteSheet = false;
    m_inviteEmail.clear();
    Q_EMIT inviteSheetChanged();
    // The reload also renews the team's pendingInvites, which canInvite counts.
    loadTeamData();
}

void TeamViewState::revokeInvite(const QString &inviteId)
{
    runRevoke(inviteId);
}

QCoro::Task<> TeamViewState::runRevoke(QString inviteId)
{
    QPointer<TeamViewState> self(this);
    try {
        if (!m_teamService)
            co_return;
        co_await m_teamService->revokeInvite(inviteId);
    } catch (...) {
        // A failed revocation leaves the row as it was, without a word.
        co_return;
    }
    if (!self)
        co_return;
    // The list may have been reloaded during the wait, so the row is found by id; if it is gone,
    // nothing is removed.
    m_invites.removeIf([&](const TeamInvite &invite) { return invite.id == inviteId; });
    Q_EMIT changed();
}

QString TeamViewState::expiryText(const QString &expiresAt) const
{
    return expiryText(expiresAt, m_clock->now(), QLocale::system());
}

// The rules

TeamViewState::MemberMenu TeamViewState::menuFor(const QString &viewerRole, const QString &rowRole)
{
    // An owner can act on every row but an owner's; an administrator only on plain members, so not
    // on other administrators or their own row. Any other viewer gets no menu.
    if (viewerRole == QLatin1String(TeamRole::owner) && rowRole != QLatin1String(TeamRole::owner))
        return MemberMenu::owner;
    if (viewerRole == QLatin1String(TeamRole::admin) && rowRole == QLatin1String(TeamRole::member))
        return MemberMenu::admin;
    return MemberMenu::none;
}

bool TeamViewState::inviteAllowed(const TeamInfo &team)
{
    // With 5 seats, 3 used and 1 pending, 4 < 5 allows another invitation; once that one is
    // pending, 5 < 5 refuses.
    return team.usedSeats + team.pendingInvites < team.seats;
}

QList<TeamInvite> TeamViewState::pendingOf(const QList<TeamInvite> &invites)
{
    QList<TeamInvite> pending;
    for (const TeamInvite &invite : invites) {
        if (invite.status == QLatin1String("pending"))
            pending.append(invite);
    }
    return pending;
}

QString TeamViewState::shownName(const TeamMember &member)
{
    return member.displayName.isEmpty() ? member.email : member.displayName;
}

std::optional<QDateTime> TeamViewState::parseInternetDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    // The pattern checks shape only. Groups 1 to 6 are date and time, 7 the fraction, 8 the "Z", 9
    // to 11 the offset's sign, hours and minutes.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QString fraction = match.captured(7);
    // The fraction is padded and cut to three digits: "5" becomes 500 ms and "123456" becomes 123
    // ms, without rounding.
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), ms);
    // Values that fit the pattern but not the calendar, such as month 13 or second 60, are turned
    // away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    if (match.captured(8).isEmpty()) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // In seconds east of UTC: "+05:30" gives (5 * 60 + 30) * 60 = 19800, and "-05:30" the
        // negative.
        offset = (hours * 60 + minutes) * 60 * (match.captured(9) == u"-" ? -1 : 1);
    }
    // 12:00 at "+05:30" becomes 06:30 UTC.
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

QString TeamViewState::expiryText(const QString &expiresAt, const QDateTime &now, const QLocale &locale)
{
    const std::optional<QDateTime> date = parseInternetDateTime(expiresAt);
    if (!date)
        return expiresAt;
    // now is brought to UTC like the parsed date, so largestUnit compares calendar fields of one
    // zone. If ICU fails, the original text is shown.
    return relativeText(*date, now.toUTC(), locale).value_or(expiresAt);
}

} // namespace tovella

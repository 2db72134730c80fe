/*
 * Builds widgets from the team state and sends the user's choices back to that state; the code
 * here never edits the member list itself. Removal takes two steps. The menu item only asks the
 * state for a removal, and the alert, shown or closed to match the state's confirm flag, then
 * reports either confirmation or cancellation. Role changes go to the state directly, with no
 * alert in between.
 */
#include "TeamView.h"

#include "model/UnicodeText.h"
#include "teams/TeamViewParts.h"
#include "ui/GlassStyle.h"
#include "ui/PanelStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

// The team management screen's members section: a row for each member with
// its role badge and request count, the action menu and the removal alert.

namespace tovella {

using namespace teamview;

QWidget *TeamView::membersSection()
{
    // The section has no parent here, so the caller has to place it in a layout or otherwise own
    // it.
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("membersSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(text(TextStyle::headline, tr("Members")));
    QFrame *frame = card(8);
    auto *rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<TeamMember> &members = m_state->members();
    for (qsizetype i = 0; i < members.size(); ++i) {
        rows->addWidget(memberRow(members.at(i)));
        // Dividers go between rows only: three members get two dividers, and a single member gets
        // none.
        if (i < members.size() - 1)
            rows->addWidget(insetDivider());
    }
    column->addWidget(frame);
    return section;
}

QWidget *TeamView::memberRow(const TeamMember &member)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("memberRow"));
    // All rows share one object name, so this property is what tells them apart.
    row->setProperty("userId", member.userId);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);

    auto *details = new QVBoxLayout;
    details->setSpacing(2);
    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    QLabel *name = text(TextStyle::body, TeamViewState::shownName(member));
    name->setObjectName(QStringLiteral("memberName"));
    name->setWordWrap(false);
    nameLine->addWidget(name);
    // Every role other than exactly "member" gets a badge, including a role string this program
    // does not know.
    if (member.role != QLatin1String(TeamRole::member)) {
        QLabel *badge = text(TextStyle::caption2, unicode::capitalizedWords(member.role), true);
        badge->setObjectName(QStringLiteral("roleBadge"));
        badge->setWordWrap(false);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        QColor background = PanelStyle::secondaryText();
        background.setAlphaF(0.2);
        badge->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 2px 6px; }")
                .arg(PanelStyle::rgba(background)));
        nameLine->addWidget(badge, 0, Qt::AlignVCenter);
    }
    // The team info is dereferenced without a test, here and in memberMenu(), so it must be loaded
    // before any row is built.
    const QString viewer = m_state->teamInfo()->role;
    // An admin does not see the owner's request count. Other pairs, such as an owner looking at an
    // admin, are not held back by this rule.
    const bool ownerHiddenFromAdmin
        = viewer == QLatin1String(TeamRole::admin) && member.role == QLatin1String(TeamRole::owner);
    // This tests whether a count was sent, not its value, so a count of 0 still shows as "(0
    // requests this month)".
    if (member.monthlyRequests && !ownerHiddenFromAdmin) {
        QLabel *count
            = text(TextStyle::caption, tr("(%1 requests this month)").arg(*member.monthlyRequests), true);
        count->setObjectName(QStringLiteral("requestCount"));
        nameLine->addWidget(count);
    }
    // The stretch takes up the spare width, which keeps the name, badge and count together at the
    // leading edge.
    nameLine->addStretch(1);
    details->addLayout(nameLine);
    details->addWidget(text(TextStyle::caption, member.email, true));
    line->addLayout(details, 1);

    // A null menu means the viewer has no action on this member, and the row then ends after its
    // details.
    if (QToolButton *menu = memberMenu(member))
        line->addWidget(menu);
    return row;
}

QToolButton *TeamView::memberMenu(const TeamMember &member)
{
    // The viewer's role and the member's role together decide the menu. An owner menu has the role
    // items and removal; any other kind except none has removal alone.
    const TeamViewState::MemberMenu kind = TeamViewState::menuFor(m_state->teamInfo()->role, member.role);
    if (kind == TeamViewState::MemberMenu::none)
        return nullptr;
    QToolButton *button
        = symbolButton(QStringLiteral("ellipsis.circle.fill"), 18, PanelStyle::secondaryText());
    button->setObjectName(QStringLiteral("memberMenu"));
    button->setFixedWidth(24);
    button->setPopupMode(QToolButton::InstantPopup);
    // Appending keeps the style the button already has; setting the new rule alone would replace
    // it.
    button->setStyleSheet(
        button->styleSheet() + QStringLiteral(" QToolButton::menu-indicator { image: none; }"));
    // setMenu() does not take ownership, so the button is made the menu's parent and deletes it
    // along with itself.
    auto *menu = new QMenu(button);
    if (kind == TeamViewState::MemberMenu::owner) {
        // The item for the current role is checked and disabled. For an admin, "Make Admin" is
        // ticked and cannot be chosen, while "Make Member" can.
        const auto roleItem = [&](const QString &title, const char *role) {
            QAction *action = menu->addAction(title);
            const bool current = member.role == QLatin1String(role);
            action->setCheckable(true);
            action->setChecked(current);
            action->setEnabled(!current);
            action->setObjectName(QLatin1String(role));
            // The member is captured as a copy because the parameter is a reference that may be
            // gone when the item is clicked. Keeping role as a bare pointer works because it
            // points to a constant in TeamRole that lives as long as the program. With m_state as
            // context, the connection ends when the state is destroyed.
            connect(action, &QAction::triggered, m_state,
                [state = m_state, member, role] { state->changeRole(member, QLatin1String(role)); });
        };
        roleItem(tr("Make Admin"), TeamRole::admin);
        roleItem(tr("Make Member"), TeamRole::member);
        menu->addSeparator();
    }
    QAction *remove
        = menu->addAction(QIcon(glyphSymbol(QStringLiteral("trash"), 14, GlassStyle::red())), tr("Remove"));
    remove->setObjectName(QStringLiteral("remove"));
    connect(remove, &QAction::triggered, m_state,
        [state = m_state, member] { state->requestRemoveMember(member); });
    button->setMenu(menu);
    return button;
}

// Brings the alert in line with the state and can be called repeatedly: it closes an alert that is
// no longer wanted, leaves an open one alone, and otherwise opens a new one.
void TeamView::syncRemoveAlert()
{
    if (!m_state->showRemoveMemberConfirm()) {
        if (QMessageBox *alert = m_removeAlert) {
            // The member is cleared before hiding so that a nested call finds no alert to close
            // again. deleteLater() keeps the box alive until control is back in the event loop, in
            // case this runs inside the box's own finished signal.
            m_removeAlert = nullptr;
            alert->hide();
            alert->deleteLater();
        }
        return;
    }
    // The second test also guards the dereference of memberToRemove() below.
    if (m_removeAlert || !m_state->memberToRemove())
        return;
    auto *alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("removeMemberAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(tr("Remove Member?"));
    alert->setInformativeText(
        tr("%1 will be removed from the team.").arg(TeamViewState::shownName(*m_state->memberToRemove())));
    // The box takes its informative text for markup when it looks like some.
    if (auto *message = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        message->setTextFormat(Qt::PlainText);
    QPushButton *cancel = alert->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = alert->addButton(tr("Remove"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmRemove"));
    cancel->setObjectName(QStringLiteral("cancelRemove"));
    // Cancel answers both Enter and Escape, so a stray key press does not remove anyone.
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    // Only a click on the remove button confirms; every other way of finishing the box counts as
    // cancelling.
    connect(alert, &QMessageBox::finished, m_state, [state = m_state, alert, remove] {
        if (alert->clickedButton() == remove)
            state->confirmRemoveMember();
        else
            state->cancelRemoveMember();
    });
    // Stored before open(), so a call made while the box is opening does not build a second one.
    // open() returns at once, and the answer arrives through finished.
    m_removeAlert = alert;
    alert->open();
}

} // namespace tovella

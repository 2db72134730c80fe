#include "TeamView.h"

#include "platform/Pasteboard.h"
#include "teams/TeamViewInviteSheet.h"
#include "teams/TeamViewParts.h"
#include "ui/PanelStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/SymbolGlyphs.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

// The team management screen's invitations section: the open invitations
// with their expiry, copy and revoke, the Invite button and its sheet.

namespace tovella {

using namespace teamview;

QWidget *TeamView::invitesSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("invitesSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addWidget(text(TextStyle::headline, tr("Invites")));
    header->addStretch(1);
    auto *invite = new QPushButton(
        QIcon(glyphSymbol(QStringLiteral("plus"), 12, palette().color(QPalette::ButtonText))), tr("Invite"));
    invite->setObjectName(QStringLiteral("inviteButton"));
    invite->setFont(ScreenStyle::font(TextStyle::caption));
    invite->setAutoDefault(false);
    invite->setEnabled(m_state->canInvite());
    connect(invite, &QPushButton::clicked, m_state, &TeamViewState::openInviteSheet);
    header->addWidget(invite);
    column->addLayout(header);

    QFrame *frame = card(8);
    auto *rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<TeamInvite> pending = m_state->pendingInvites();
    if (pending.isEmpty()) {
        QLabel *none = text(TextStyle::caption, tr("No pending invites"), true);
        none->setObjectName(QStringLiteral("noPendingInvites"));
        none->setContentsMargins(16, 12, 16, 12);
        rows->addWidget(none);
    }
    for (qsizetype i = 0; i < pending.size(); ++i) {
        rows->addWidget(inviteRow(pending.at(i)));
        if (i < pending.size() - 1)
            rows->addWidget(insetDivider());
    }
    column->addWidget(frame);
    return section;
}

QWidget *TeamView::inviteRow(const TeamInvite &invite)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("inviteRow"));
    row->setProperty("inviteId", invite.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    auto *details = new QVBoxLayout;
    details->setSpacing(2);
    details->addWidget(text(TextStyle::body, invite.email));
    if (invite.expiresAt) {
        QLabel *expiry
            = text(TextStyle::caption, tr("Expires %1").arg(m_state->expiryText(*invite.expiresAt)), true);
        expiry->setObjectName(QStringLiteral("expiryLine"));
        details->addWidget(expiry);
    }
    line->addLayout(details, 1);
    if (invite.inviteLink) {
        QToolButton *copy = symbolButton(QStringLiteral("doc.on.doc"), 14, PanelStyle::secondaryText());
        copy->setObjectName(QStringLiteral("copyLinkButton"));
        copy->setToolTip(tr("Copy invite link"));
        connect(
            copy, &QToolButton::clicked, this, [this, link = *invite.inviteLink] { copyInviteLink(link); });
        line->addWidget(copy);
    }
    QToolButton *revoke = symbolButton(QStringLiteral("xmark.circle.fill"), 14, PanelStyle::secondaryText());
    revoke->setObjectName(QStringLiteral("revokeButton"));
    revoke->setToolTip(tr("Revoke invite"));
    connect(revoke, &QToolButton::clicked, m_state,
        [state = m_state, id = invite.id] { state->revokeInvite(id); });
    line->addWidget(revoke);
    return row;
}

void TeamView::syncInviteSheet()
{
    if (!m_state->showInviteSheet()) {
        if (m_inviteSheet)
            m_inviteSheet->hide();
        return;
    }
    if (!m_inviteSheet)
        m_inviteSheet = new InviteSheet(m_state, this);
    m_inviteSheet->sync();
    if (!m_inviteSheet->isVisible())
        m_inviteSheet->open();
}

void TeamView::copyInviteLink(const QString &link)
{
    if (!m_pasteboard)
        return;
    m_pasteboard->clearContents();
    m_pasteboard->setString(link);
}

} // namespace tovella

/*
 * Presents the state's invitation fields and keeps no copy of the data. Typing, sending and
 * rejecting go to TeamViewState; its inviteSheetChanged signal runs sync, which writes address,
 * error, button state and texts back into the widgets. The constructor ends with one sync, so a
 * send still running from an earlier sheet shows at once. sync does not look at showInviteSheet,
 * so closing after a successful send is left to the sheet's owner.
 */
#pragma once

#include "teams/TeamView.h"
#include "teams/TeamViewParts.h"
#include "ui/BusyIndicator.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovella {

// The "Invite Team Member" sheet: an address field and Send Invite, both
// driven by the screen's state, so that a send outliving Cancel reaches the
// sheet when it is opened again.
class TeamView::InviteSheet : public QDialog
{
public:
    InviteSheet(TeamViewState *state, QWidget *parent)
        : QDialog(parent)
        , m_state(state)
    {
        setWindowModality(Qt::WindowModal);
        setFixedWidth(inviteSheetWidth);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(20);
        m_title = teamview::centredText(ScreenStyle::TextStyle::headline, false);
        column->addWidget(m_title);

        auto *fields = new QVBoxLayout;
        fields->setSpacing(8);
        m_label = teamview::text(ScreenStyle::TextStyle::caption, {}, true);
        fields->addWidget(m_label);
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("inviteEmailField"));
        m_field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        fields->addWidget(m_field);
        column->addLayout(fields);

        m_error = ScreenStyle::errorLabel(this);
        m_error->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        column->addWidget(m_error);

        auto *buttons = new QHBoxLayout;
        m_cancel = new QPushButton(this);
        m_cancel->setObjectName(QStringLiteral("cancelInvite"));
        // Push buttons in a dialog are auto-default, so without this Cancel would take Return
        // while it has the focus.
        m_cancel->setAutoDefault(false);
        m_send = new QPushButton(this);
        m_send->setObjectName(QStringLiteral("sendInvite"));
        // Return anywhere in the sheet presses Send Invite; Escape rejects the dialog.
        m_send->setDefault(true);
        m_send->setMinimumWidth(100);
        // A child of the button and in no layout, so it is drawn over the button and has to be
        // positioned by hand.
        m_busy = new BusyIndicator(m_send, 16);
        buttons->addWidget(m_cancel);
        buttons->addStretch(1);
        buttons->addWidget(m_send);
        column->addLayout(buttons);

        // textEdited reports typing but not setText, so sync can write the field without calling
        // back into the state.
        connect(m_field, &QLineEdit::textEdited, state, &TeamViewState::setInviteEmail);
        connect(m_send, &QPushButton::clicked, state, &TeamViewState::sendInvite);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(this, &QDialog::rejected, state, &TeamViewState::cancelInviteSheet);
        connect(state, &TeamViewState::inviteSheetChanged, this, &InviteSheet::sync);
        sync();
    }

    void sync()
    {
        // Typing comes back here through setInviteEmail, and setText moves the cursor to the end
        // even for equal text, which would disturb editing in the middle.
        if (m_field->text() != m_state->inviteEmail())
            m_field->setText(m_state->inviteEmail());
        ScreenStyle::showError(m_error, m_state->inviteError());
        m_send->setEnabled(m_state->canSendInvite());
        // The spinner takes the place of the text; the minimum width keeps the button from
        // shrinking around an empty label.
        m_send->setText(m_state->isInviting() ? QString() : TeamView::tr("Send Invite"));
        m_busy->setVisible(m_state->isInviting());
        m_busy->move((m_send->width() - m_busy->width()) / 2, (m_send->height() - m_busy->height()) / 2);
        m_title->setText(TeamView::tr("Invite Team Member"));
        m_label->setText(TeamView::tr("Email address"));
        m_field->setPlaceholderText(TeamView::tr("colleague@company.com"));
        m_cancel->setText(TeamView::tr("Cancel"));
        adjustSize();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        // The button may have a new size: at 100 wide, the 16-wide spinner goes to x = 42.
        m_busy->move((m_send->width() - m_busy->width()) / 2, (m_send->height() - m_busy->height()) / 2);
    }

private:
    TeamViewState *m_state;
    QLabel *m_title;
    QLabel *m_label;
    QLineEdit *m_field;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_send;
    BusyIndicator *m_busy;
};

} // namespace tovella

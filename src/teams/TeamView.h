#pragma once

#include "teams/TeamViewState.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace tovella {

class BusyIndicator;
class Clock;
class LanguageManager;
class Pasteboard;
class TeamService;

// The team management screen: the user's team with its seats and the user's
// role, and for owners and administrators its members (roles, removal) and
// invitations (invite by address, copy a link, revoke); a plain member sees
// the team and its owner. It loads everything each time it comes on screen.
// The screen does not close itself: its close button and Done call onDismiss.
class TeamView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize viewSize {400, 500};
    static constexpr int inviteSheetWidth = 320;

    TeamView(std::function<void()> onDismiss, LanguageManager *languageManager, Pasteboard *pasteboard,
        TeamService *teamService = nullptr, Clock *clock = nullptr, QWidget *parent = nullptr);
    ~TeamView() override;

    // Shows a fresh screen as a window-modal dialog of parent, which deletes
    // itself when closed. Each call starts from the loading state.
    static QDialog *present(QWidget *parent, LanguageManager *languageManager, Pasteboard *pasteboard,
        TeamService *teamService = nullptr);

    TeamViewState *state() const { return m_state; }
    // The invite sheet and the removal alert while they are up (for tests).
    QDialog *inviteSheet() const;
    QMessageBox *removeAlert() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void rebuildTeamContent();
    QWidget *teamHeaderCard();
    QWidget *membersSection();
    QWidget *memberRow(const TeamMember &member);
    QToolButton *memberMenu(const TeamMember &member);
    QWidget *invitesSection();
    QWidget *inviteRow(const TeamInvite &invite);
    QWidget *memberTeamView();
    QWidget *ownerCard(const TeamMember &owner);
    void syncInviteSheet();
    void syncRemoveAlert();
    void copyInviteLink(const QString &link);
    void retranslate();
    void placeOverlays();

    std::function<void()> m_onDismiss;
    Pasteboard *m_pasteboard;
    TeamViewState *m_state;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QScrollArea *m_teamPage = nullptr;
    QWidget *m_noTeamPage = nullptr;
    QLabel *m_noTeamTitle = nullptr;
    QLabel *m_noTeamText = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_footer = nullptr;
    QPushButton *m_done = nullptr;
    // Inside the team content, rebuilt with it.
    QPointer<QLineEdit> m_nameField;
    QPointer<QToolButton> m_saveName;

    class InviteSheet;
    QPointer<InviteSheet> m_inviteSheet;
    QPointer<QMessageBox> m_removeAlert;
};

} // namespace tovella

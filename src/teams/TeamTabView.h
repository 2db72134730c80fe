#pragma once

#include "teams/BYOKRecords.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tovella {

class BYOKSettingsView;
class LanguageManager;
class TeamService;

// The settings window's Team tab: whether the user is in a team, with rows
// that open the team-management screen, the join sheet and, for a team's
// owner, the provider-key sheet (marked "Active" while the team's own keys
// are in use). Every failure of the team check reads as "no team", silently.
class TeamTabView : public QWidget
{
    Q_OBJECT
public:
    // Opens the team-management screen over the given window.
    using OpenTeamView = std::function<void(QWidget *owner)>;

    TeamTabView(LanguageManager *languageManager, OpenTeamView openTeamView,
        TeamService *teamService = nullptr, QWidget *parent = nullptr);

    bool isLoadingTeamStatus() const { return m_isLoadingTeamStatus; }
    bool isPartOfTeam() const { return m_isPartOfTeam; }
    bool isTeamOwner() const { return m_isTeamOwner; }
    bool isCheckingTeam() const { return m_isCheckingTeam; }
    std::optional<BYOKStatus> byokStatus() const { return m_byokStatus; }
    QDialog *joinSheet() const { return m_joinSheet; }
    QDialog *byokSheet() const { return m_byokSheet; }

    // Each time the settings window appears.
    QCoro::Task<> checkTeamStatus();
    QCoro::Task<> loadBYOKStatus();

    // The rows' actions.
    void teamManagementClicked();
    void joinTeamClicked();
    void byokClicked();

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> openTeamManagement();
    QDialog *presentSheet(QWidget *content);
    QPushButton *row(const QString &symbol, const QColor &tint, QLabel **title, QLabel **subtitle,
        QWidget **badge = nullptr);
    void refresh();
    void retranslate();

    LanguageManager *m_languageManager;
    OpenTeamView m_openTeamView;
    QPointer<TeamService> m_teamService;

    bool m_isLoadingTeamStatus = true;
    bool m_isPartOfTeam = false;
    bool m_isTeamOwner = false;
    bool m_isCheckingTeam = false;
    std::optional<BYOKStatus> m_byokStatus;
    QPointer<QDialog> m_joinSheet;
    QPointer<QDialog> m_byokSheet;

    QWidget *m_loadingRow = nullptr;
    QLabel *m_loadingText = nullptr;
    QPushButton *m_teamRow = nullptr;
    QLabel *m_teamTitle = nullptr;
    QLabel *m_teamSubtitle = nullptr;
    QPushButton *m_joinRow = nullptr;
    QLabel *m_joinTitle = nullptr;
    QLabel *m_joinSubtitle = nullptr;
    QWidget *m_keysSection = nullptr;
    QLabel *m_keysHeader = nullptr;
    QPushButton *m_byokRow = nullptr;
    QLabel *m_byokTitle = nullptr;
    QLabel *m_byokSubtitle = nullptr;
    QWidget *m_activeBadge = nullptr;
    QLabel *m_activeText = nullptr;
};

} // namespace tovella

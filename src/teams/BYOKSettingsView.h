#pragma once

#include "teams/BYOKRecords.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;

class QLabel;
class QLineEdit;

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tovella {

class BusyIndicator;
class LanguageManager;
class TeamService;

// The sheet in which a team's owner manages the team's own AI-provider keys:
// one row per provider with its key state, a key sheet that sends a pasted
// key for the backend to validate and keep, removal after a confirmation and,
// once a key is validated, the models the team may use and the members'
// limits. Nothing of a key stays on this machine: it exists only in the key
// field and in the one request that carries it.
class BYOKSettingsView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize viewSize {480, 600};
    static constexpr int keySheetWidth = 450;

    enum class LimitRow { maxWords, rate, actions, context };
    static constexpr std::array<qint64, 4> limitDefaults {5000, 20, 2000, 10000};

    explicit BYOKSettingsView(
        LanguageManager *languageManager, TeamService *teamService = nullptr, QWidget *parent = nullptr);
    ~BYOKSettingsView() override;

    // The state the screen shows.
    std::optional<BYOKStatus> byokStatus() const { return m_byokStatus; }
    QList<BYOKProviderModel> availableModels() const { return m_availableModels; }
    QSet<QString> enabledModelIds() const { return m_enabledModelIds; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool showAddKeySheet() const { return m_keySheet != nullptr; }
    std::optional<BYOKProvider> selectedProvider() const { return m_selectedProvider; }
    bool isValidating() const { return m_isValidating; }
    std::optional<QString> validationError() const { return m_validationError; }
    bool showApiKey() const { return m_showApiKey; }
    std::optional<BYOKProvider> providerToRemove() const { return m_providerToRemove; }
    bool isSavingModels() const { return m_isSavingModels; }
    bool hasUnsavedModelChanges() const { return m_hasUnsavedModelChanges; }
    BYOKLimits limits() const { return m_limits; }
    bool isSavingLimits() const { return m_isSavingLimits; }
    bool hasUnsavedLimitsChanges() const { return m_hasUnsavedLimitsChanges; }
    bool isUnlimited(LimitRow row) const { return m_unlimited[int(row)]; }
    bool hasValidatedKey() const;
    // A model group's title: the known providers' names, others capitalised word by word.
    static QString providerDisplayName(const QString &provider);

    // The actions behind the screen's controls.
    void reloadStatus();
    void handleDone();
    void openAddKey(BYOKProvider provider); // "Add Key"
    void cancelAddKey(); // the key sheet's "Cancel", Escape or close
    void validateAndSave(); // "Validate & Save", Return
    void toggleShowApiKey();
    void requestRemove(BYOKProvider provider); // "Remove": asks first
    void confirmRemove();
    void cancelRemove();
    void toggleModel(const QString &id);
    void saveModelsClicked();
    void setUnlimited(LimitRow row, bool unlimited);
    // Text typed into a limit field; text that is no whole number changes nothing.
    void editLimit(LimitRow row, const QString &text);
    void saveLimitsClicked();

    // The key sheet and the removal question while they are open.
    QDialog *keySheet() const { return m_keySheet; }
    QLineEdit *keyField() const { return m_keyField; }
    QMessageBox *removeConfirm() const { return m_removeConfirm; }

Q_SIGNALS:
    void stateChanged();
    // The sheet asks its presenter to close it ("Done", the close button).
    void dismissRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadStatus();
    QCoro::Task<> saveKey(BYOKProvider provider, QString apiKey, quint64 sheet);
    QCoro::Task<> removeKey(BYOKProvider provider);
    QCoro::Task<> saveModels(bool dismissAfter);
    QCoro::Task<> saveLimits(BYOKLimits limits);
    void beginModelSave(bool dismissAfter);
    void dismiss();
    void closeKeySheet();
    // Gives up the X selection when the key field put the key there.
    void clearKeyFromPrimary();
    void showError(const std::exception_ptr &error);
    std::optional<qint64> &limitField(LimitRow row);
    QString limitTitle(LimitRow row) const;

    void buildContent();
    QVBoxLayout *buildModelsSection();
    QVBoxLayout *buildLimitsSection();
    QWidget *buildKeySheet();
    void rebuildModelGroups();
    void refresh();
    void refreshKeySheet();
    void retranslate();

    QPointer<TeamService> m_teamService;
    LanguageManager *m_languageManager;
    bool m_appeared = false;

    std::optional<BYOKStatus> m_byokStatus;
    QList<BYOKProviderModel> m_availableModels;
    QSet<QString> m_enabledModelIds;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    std::optional<BYOKProvider> m_selectedProvider;
    bool m_isValidating = false;
    std::optional<QString> m_validationError;
    bool m_showApiKey = false;
    std::optional<BYOKProvider> m_providerToRemove;
    bool m_isSavingModels = false;
    bool m_hasUnsavedModelChanges = false;
    BYOKLimits m_limits;
    bool m_isSavingLimits = false;
    bool m_hasUnsavedLimitsChanges = false;
    std::array<bool, 4> m_unlimited {true, true, true, true};

    // Each opening of the key sheet; a key request's outcome touches the
    // sheet only while the one it was sent from is still open.
    quint64 m_keySheetGeneration = 0;
    // The X selection holds text selected in the shown key field.
    bool m_primaryFromKeyField = false;
    // Count every edit, so a save can tell whether its values are still current.
    quint64 m_modelEdits = 0;
    quint64 m_limitEdits = 0;

    // Header and body.
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QStackedWidget *m_body = nullptr;
    BusyIndicator *m_spinner = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_description = nullptr;
    struct ProviderRow
    {
        QLabel *symbol = nullptr;
        QLabel *name = nullptr;
        QLabel *state = nullptr;
        QPushButton *button = nullptr;
    };
    std::array<ProviderRow, 3> m_rows;
    QWidget *m_lowerSections = nullptr;
    QLabel *m_modelsTitle = nullptr;
    QPushButton *m_saveModels = nullptr;
    QLabel *m_modelsCaption = nullptr;
    QVBoxLayout *m_modelGroups = nullptr;
    QList<std::pair<QString, QPushButton *>> m_modelButtons;
    QLabel *m_emptyWarning = nullptr;
    QLabel *m_limitsTitle = nullptr;
    QPushButton *m_saveLimits = nullptr;
    QLabel *m_limitsCaption = nullptr;
    struct LimitControls
    {
        QLabel *title = nullptr;
        QCheckBox *unlimited = nullptr;
        QLineEdit *field = nullptr;
    };
    std::array<LimitControls, 4> m_limitRows;
    QWidget *m_footer = nullptr;
    QPushButton *m_done = nullptr;

    // The key sheet.
    QPointer<QDialog> m_keySheet;
    QLabel *m_keyTitle = nullptr;
    QLabel *m_keyLabel = nullptr;
    QToolButton *m_eye = nullptr;
    QLineEdit *m_keyField = nullptr;
    QLabel *m_pasteHint = nullptr;
    QLabel *m_lockNote = nullptr;
    QWidget *m_keyErrorRow = nullptr;
    QLabel *m_keyError = nullptr;
    QPushButton *m_cancelKey = nullptr;
    QPushButton *m_saveKey = nullptr;
    BusyIndicator *m_saveKeySpinner = nullptr;

    QPointer<QMessageBox> m_removeConfirm;
};

} // namespace tovella

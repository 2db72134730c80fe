#pragma once

#include "model/Models.h"
#include "model/TokenWait.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tovella {

class APIService;
class AuthService;
class Clock;
class DocumentListener;
class ListenerRegistration;
class ModelService;
class PopoverChoicesModel;
struct DocumentEvent;

// The shared rewrite view model: what the popover shows of the latest
// rewrite, whichever road (popover, quick rewrite, floating panel) produced it;
// the popover's own streamed rewrite with fallback models and the standing
// choices it is made with; the signed-in account's address and, from the
// user's document, its team name and role.
class TovellaViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString outputText READ outputText WRITE setOutputText NOTIFY outputTextChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(
        QString lastBeforeText READ lastBeforeText WRITE setLastBeforeText NOTIFY lastBeforeTextChanged)
    Q_PROPERTY(QString lastAfterText READ lastAfterText WRITE setLastAfterText NOTIFY lastAfterTextChanged)
public:
    static constexpr TokenWait tokenWait {50, 10};
    static constexpr const char *usersCollection = "users";

    // The document database is reached through a factory, called the first
    // time the user's document is followed.
    using ListenerFactory = std::function<DocumentListener *()>;

    TovellaViewModel(APIService *api, AuthService *auth, ModelService *models, ListenerFactory db,
        Clock *clock = nullptr, QObject *parent = nullptr);
    ~TovellaViewModel() override;

    // Created on first use; creating it starts nothing.
    static TovellaViewModel *shared();

    // The text of the running or last rewrite.
    QString outputText() const { return m_outputText; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> teamName() const { return m_teamName; }
    std::optional<QString> teamRole() const { return m_teamRole; }
    std::optional<QString> userEmail() const { return m_userEmail; }
    // Input and output of the most recent successful rewrite.
    QString lastBeforeText() const { return m_lastBeforeText; }
    QString lastAfterText() const { return m_lastAfterText; }
    // The popover's action, tone, language and model, seeded by its main screen.
    PopoverChoicesModel *choices() const { return m_choices; }

    // Each setter notifies only when the value really changes.
    void setOutputText(const QString &value);
    void setLastBeforeText(const QString &value);
    void setLastAfterText(const QString &value);
    void setErrorMessage(const std::optional<QString> &value);

    // Waits briefly for the token, takes the account's address, initialises
    // the user on the backend and reads the user record, then follows the
    // user's document. Never fails; failures are only logged.
    QCoro::Task<> loadUserInfo();
    void startUserListener();
    void stopListeners();
    bool isListening() const;

    // Streams one rewrite into outputText, trying the model and then each
    // fallback in turn; a newer call supersedes this one. Returns when the
    // request has ended, however it ended. Never throws.
    QCoro::Task<> rewrite(QString text, TovellaAction action, QString model, WritingTone tone,
        std::optional<TargetLanguage> language, QStringList fallbackModels);

    // Signs out of the sign-in service; only once that went through is the
    // token dropped and the document no longer followed.
    QCoro::Task<> signOut();

Q_SIGNALS:
    void outputTextChanged(const QString &value);
    void isLoadingChanged(bool value);
    void errorMessageChanged();
    void teamNameChanged();
    void teamRoleChanged();
    void userEmailChanged();
    void lastBeforeTextChanged(const QString &value);
    void lastAfterTextChanged(const QString &value);

private:
    QCoro::Task<> runCandidates(QUuid requestId, std::shared_ptr<bool> cancelled, QString text,
        TovellaAction action, QStringList candidates, WritingTone tone,
        std::optional<TargetLanguage> language);
    void handleUserDocument(const DocumentEvent &event);
    void setIsLoading(bool value);
    void setTeamName(const std::optional<QString> &value);
    void setTeamRole(const std::optional<QString> &value);
    void setUserEmail(const std::optional<QString> &value);

    APIService *m_api;
    AuthService *m_auth;
    ModelService *m_models;
    ListenerFactory m_dbFactory;
    DocumentListener *m_db = nullptr;
    Clock *m_clock;
    PopoverChoicesModel *m_choices;

    QString m_outputText;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_teamName;
    std::optional<QString> m_teamRole;
    std::optional<QString> m_userEmail;
    QString m_lastBeforeText;
    QString m_lastAfterText;

    std::shared_ptr<ListenerRegistration> m_userListener;
    // Set to cancel the latest rewrite's task; each request has its own flag.
    std::shared_ptr<bool> m_currentRewriteCancelled;
    std::optional<QUuid> m_lastRewriteRequestId;
};

} // namespace tovella

#pragma once

#include "model/SavedChoices.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tovella {

class AppPresetManager;
class Clock;
class DefaultsStore;
class LanguageBrowserView;
class ModelService;
class PopoverChoicesModel;
class TextOutput;
class ShortcutSettings;
class TovellaViewModel;

// The popover's main screen: who is signed in, the standing choices for
// rewrites (action, tone or language, model; kept by the view model), the
// voice languages, a short how-to and the last error. Text handed over by the
// shell is rewritten once and put back into the application it came from;
// the owner closes the popover when asked, so the keys reach that application.
class ContentView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pasteDelayMs = 400;

    struct Services
    {
        TovellaViewModel *viewModel = nullptr;
        ModelService *models = nullptr;
        AppPresetManager *presets = nullptr;
        ShortcutSettings *settings = nullptr;
        DefaultsStore *defaults = nullptr;
        TextOutput *output = nullptr;
        Clock *clock = nullptr;
        // Opens the settings window, which lives outside the popover.
        std::function<void()> openSettings;

        // The shared services; without an output nothing is pasted back.
        static Services shared(TextOutput *output = nullptr);
    };
    enum class Keystrokes { replace, append };

    ContentView(QString initialText, bool autoReplace, bool autoAppend,
        std::optional<QString> sourceAppBundleId, Services services = Services::shared(),
        QWidget *parent = nullptr);

    PopoverChoices choices() const;
    QString inputText() const { return m_inputText; }
    bool hasStartedAutoRewrite() const { return m_hasStartedAutoRewrite; }

    // A choice made by the user: shown at once and remembered.
    void setSelectedAction(TovellaAction action);
    void setSelectedModelId(const QString &model);
    void setSelectedTone(WritingTone tone);
    void setSelectedLanguage(TargetLanguage language);

    // The settings button's action: the settings window in front.
    void openSettingsWindow();

    void handleAppear();
    QCoro::Task<> startUp();
    QCoro::Task<> startRewrite();
    void handleLoadingChange(bool oldValue, bool newValue);
    void applyResult(Keystrokes keystrokes);

    // What the rows show, for tests and the accessibility tree.
    bool showsPresetRow() const;
    bool showsToneRow() const;
    bool showsLanguageRow() const;
    bool showsFixedModel() const;
    QString modelLabel() const;
    QString voiceInputLabel() const;
    QString headerAccountText() const;
    QMenu *modelMenu() const;
    QMenu *voiceInputMenu() const;
    // The warning sign beside a deprecated model; its tool tip is the model's message.
    QLabel *deprecationBadge() const { return m_deprecated; }
    LanguageBrowserView *languageBrowser() const { return m_browser; }
    void showLanguageBrowser();

Q_SIGNALS:
    // The result is on its way back: the window this view is in should close
    // so that the keys reach the application underneath.
    void closeRequested();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The sections of the main screen, top to bottom, each added to column
    // (ContentViewLayout.cpp).
    void buildHeader(QVBoxLayout *column);
    void buildPresetRow(QVBoxLayout *column);
    void buildOptionsCard(QVBoxLayout *column);
    QWidget *buildModelControl(QWidget *parent);
    void buildHowToCard(QVBoxLayout *column);
    // The privacy note and the error line.
    void buildNotes(QVBoxLayout *column);
    void buildFooter(QVBoxLayout *column);
    void followServices();

    QPushButton *choiceButton(const QString &objectName);
    QWidget *optionRow(const QString &symbol, QLabel **title, QWidget *control);
    void rebuildMenus();
    void refresh();
    void retranslate();
    void closeLanguageBrowser();

    Services m_s;
    QString m_inputText;
    bool m_autoReplace;
    bool m_autoAppend;
    std::optional<QString> m_sourceAppBundleId;
    bool m_hasStartedAutoRewrite = false;
    bool m_lastLoading = false;
    PopoverChoicesModel *m_choices;

    QStackedWidget *m_pages;
    QWidget *m_main;
    LanguageBrowserView *m_browser = nullptr;
    QWidget *m_browserPage = nullptr;
    QLabel *m_appTitle;
    QLabel *m_account;
    QWidget *m_presetRow;
    QLabel *m_presetIcon;
    QLabel *m_presetText;
    QCheckBox *m_presetSwitch;
    QLabel *m_actionTitle;
    QPushButton *m_actionMenu;
    QWidget *m_toneRow;
    QLabel *m_toneTitle;
    QPushButton *m_toneMenu;
    QWidget *m_languageRow;
    QLabel *m_languageTitle;
    QPushButton *m_languageMenu;
    QLabel *m_modelTitle;
    QLabel *m_deprecated;
    QPushButton *m_modelMenu;
    QLabel *m_fixedModel;
    QLabel *m_voiceInTitle;
    QPushButton *m_voiceInMenu;
    QLabel *m_voiceOutTitle;
    QPushButton *m_voiceOutMenu;
    QLabel *m_howToTitle;
    QLabel *m_howToSubtitle;
    QList<QLabel *> m_shortcutTexts;
    QLabel *m_privacy;
    QLabel *m_error;
};

} // namespace tovella

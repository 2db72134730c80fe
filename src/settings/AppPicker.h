#pragma once

#include "model/AppPreset.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace tovella {

class AppPickerModel;
class AppPresetManager;

// The sheet that offers the installed applications without a preset for a
// new one. It scans them off the main thread as it comes on screen, shows
// them filtered by name, and hands the one clicked to appSelected before it
// closes.
class AppPicker : public QDialog
{
    Q_OBJECT
public:
    explicit AppPicker(AppPresetManager *presets, QWidget *parent = nullptr);
    ~AppPicker() override;

    QString searchText() const;
    void setSearchText(const QString &text);
    const QList<InstalledApp> &installedApps() const { return m_installedApps; }
    // True until the scan has delivered.
    bool isLoading() const { return m_isLoading; }
    QList<InstalledApp> filteredApps() const;

    // Starts the scan; its result is dropped when it arrives after the picker closed.
    void loadApps();
    // Hands the application over, then closes.
    void selectApp(const InstalledApp &app);

Q_SIGNALS:
    void appSelected(const tovella::InstalledApp &app);
    // The scan has delivered and the list or the empty view shows.
    void appsLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

private:
    void setInstalledApps(const QList<InstalledApp> &apps);
    void refreshContent();
    void retranslate();

    AppPresetManager *m_presets;
    QList<InstalledApp> m_installedApps;
    bool m_isLoading = true;
    bool m_started = false;
    bool m_closed = false;

    QLabel *m_title;
    QLabel *m_subtitle;
    QToolButton *m_close;
    QLineEdit *m_search;
    QToolButton *m_clear;
    QStackedWidget *m_content;
    QLabel *m_loadingText;
    QListView *m_list;
    AppPickerModel *m_model;
    QLabel *m_emptyText;
};

} // namespace tovella

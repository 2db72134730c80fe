#pragma once

#include <QWidget>

class QLabel;

namespace tovella {

// The settings window's content. It takes the shared services itself.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QLabel *m_title;
};

// Opens the one settings window, or brings it to the front while it is open.
// A closed window is replaced by a fresh one.
QWidget *openSettingsWindow();
// The settings window last opened, if any (kept after it is closed).
QWidget *settingsWindow();

} // namespace tovella

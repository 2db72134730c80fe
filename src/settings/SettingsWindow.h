#pragma once

#include "settings/SettingsView.h"

class QWidget;

namespace tovella {

// Opens the settings window, or brings the open one to the front with its
// tab and sheets as they were. A window that was closed is replaced by a new
// one on the General tab.
QWidget *openSettingsWindow(
    SettingsView::Services services = SettingsView::Services::shared(), SettingsView::Hooks hooks = {});
// The settings window while it exists.
QWidget *settingsWindow();

} // namespace tovella

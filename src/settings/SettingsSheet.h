#pragma once

class QDialog;
class QWidget;

namespace tovella {

class LanguageManager;

// Shows content as a sheet of the settings window: a dialog over the owner's
// window that blocks it until closed, sized by the content, following the
// interface language, and deleted once closed.
QDialog *presentSheet(QWidget *owner, QWidget *content, LanguageManager *languages);

} // namespace tovella

/*
 * Wraps a widget in a window-modal dialog that takes it as a child, so closing the dialog frees
 * both, and returns that dialog already open.
 */
#include "SettingsSheet.h"

#include "model/LanguageManager.h"

#include <QDialog>
#include <QVBoxLayout>

namespace tovella {

QDialog *presentSheet(QWidget *owner, QWidget *content, LanguageManager *languages)
{
    auto *sheet = new QDialog(owner, Qt::Sheet | Qt::Dialog);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(sheet);
    layout->addWidget(content);
    // An empty locale means the system's own, so the sheet gets a definite one.
    new LanguageEnvironmentModifier(languages, sheet, [sheet](const std::optional<QLocale> &locale) {
        sheet->setLocale(locale.value_or(QLocale::system()));
    });
    sheet->open();
    return sheet;
}

} // namespace tovella

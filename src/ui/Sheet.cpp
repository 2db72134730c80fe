/*
 * Wraps a content widget in a window-modal dialog that takes ownership of it, so closing the sheet
 * deletes both.
 */
#include "Sheet.h"

#include <QDialog>
#include <QVBoxLayout>

namespace tovella {

QDialog *makeSheet(QWidget *owner, QWidget *content)
{
    auto *sheet = new QDialog(owner, Qt::Sheet | Qt::Dialog);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog keeps to the layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    content->setParent(sheet);
    layout->addWidget(content);
    return sheet;
}

} // namespace tovella

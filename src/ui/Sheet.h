#pragma once

class QDialog;
class QWidget;

namespace tovella {

// A sheet over the owner's window: a dialog that blocks that window until it
// closes, sized by its content and deleted once closed. It is returned unshown,
// so the caller can make it follow the interface language before opening it.
QDialog *makeSheet(QWidget *owner, QWidget *content);

} // namespace tovella

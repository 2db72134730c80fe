#pragma once

class QLabel;
class QWidget;

namespace tovella {

// A label that shows its text as plain text, in the view's font grown by
// pointSizeDelta points, bold when asked, and in the secondary colour when
// asked.
QLabel *plainLabel(QWidget *parent, int pointSizeDelta = 0, bool bold = false, bool secondary = false);

} // namespace tovella

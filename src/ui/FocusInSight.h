#pragma once

class QScrollArea;

namespace tovella {

// Scrolls the area to whatever widget inside it takes the focus, however it
// came there: Tab from a button outside the area, Backtab from below it, or
// a click on a row half out of sight.
void keepFocusInSight(QScrollArea *area);

} // namespace tovella

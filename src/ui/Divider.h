#pragma once

class QFrame;
class QWidget;

namespace tovella {

// The horizontal lines that part a view.
enum class Divider {
    faint, // a flat line in 12 % black: the floating panels
    sunken, // the desktop's own sunken line: windows of their own
    gray, // a flat line in 30 % gray: lists in the popover
    hairline, // a single pixel of 30 % gray: between the sign-in choices
};

QFrame *divider(QWidget *parent, Divider kind = Divider::faint);

} // namespace tovella

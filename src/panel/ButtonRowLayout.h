#pragma once

#include "FlowLayout.h"

#include <QList>
#include <QRect>

#include <optional>

namespace tovella {

// A row of buttons, each centred on its line, whose last button sits at the
// trailing edge as if a flexible space stood before it. When the width runs
// out the row breaks onto further lines, like running text, so that a longer
// wording never pushes a button out of sight.
class ButtonRowLayout : public FlowLayout
{
public:
    explicit ButtonRowLayout(int spacing, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect &rect) override;

private:
    // Where each item goes; no width: one line.
    QList<QRect> place(std::optional<int> width) const;
};

} // namespace tovella

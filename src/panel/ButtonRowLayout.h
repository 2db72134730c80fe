#pragma once

#include <QLayout>
#include <QList>

#include <optional>

namespace tovella {

// A row of buttons, each centred on its line, whose last button sits at the
// trailing edge as if a flexible space stood before it. When the width runs
// out the row breaks onto further lines, like running text, so that a longer
// wording never pushes a button out of sight.
class ButtonRowLayout : public QLayout
{
public:
    explicit ButtonRowLayout(int spacing, QWidget *parent = nullptr);
    ~ButtonRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect &rect) override;

private:
    // Where each item goes; no width: one line.
    QList<QRect> place(std::optional<int> width) const;

    int m_spacing;
    QList<QLayoutItem *> m_items;
};

} // namespace tovella

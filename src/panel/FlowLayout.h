#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace tovella {

// Places widgets left to right at their ideal size and breaks lines by width,
// like running text. A widget wider than the line stays where it starts and
// sticks out; the first one never starts a new line.
class FlowLayout : public QLayout
{
public:
    struct Arrangement
    {
        QList<QPointF> positions;
        QSizeF size;
    };
    // width: the available width, none for unlimited.
    static Arrangement arrange(
        const QList<QSizeF> &sizes, std::optional<qreal> width, qreal spacing, qreal lineSpacing);

    FlowLayout(qreal spacing, qreal lineSpacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override;

protected:
    // Each item's ideal size, nothing for a hidden one.
    QList<QSizeF> itemSizes() const;
    qreal horizontalSpacing() const { return m_spacing; }
    qreal verticalSpacing() const { return m_lineSpacing; }

private:
    qreal m_spacing;
    qreal m_lineSpacing;
    QList<QLayoutItem *> m_items;
};

} // namespace tovella

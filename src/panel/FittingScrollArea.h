#pragma once

#include <QScrollArea>

namespace tovella {

// A scroll area as tall as its content up to a maximum, scrolling beyond it.
class FittingScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    FittingScrollArea(int maximumContentHeight, QWidget *parent = nullptr);

    // Replaces the content, padded by padding on every side.
    void setContent(QWidget *content, int padding);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_maximum;
};

} // namespace tovella

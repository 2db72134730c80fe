#pragma once

#include <QLabel>

namespace tovella {

// A one-line label for text of any length (a name the user typed, an
// application's name): it shows as much as its room allows, cut with an
// ellipsis, and the whole text in its tool tip while cut. The text is plain.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }
    // True while the label shows less than its whole text.
    bool isElided() const { return text() != m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace tovella

#pragma once

#include <QWidget>

class QLabel;

namespace tovella {

// What the rewrite panel shows before a tab is picked: a hint and the first
// lines of the selection.
class InitialPromptView : public QWidget
{
    Q_OBJECT
public:
    explicit InitialPromptView(const QString &selectedText, QWidget *parent = nullptr);

    // The selection cut to three lines, as text from outside.
    static QLabel *selectionPreview(const QString &selectedText, QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_hint;
};

} // namespace tovella

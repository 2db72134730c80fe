#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

namespace tovella {

// A titled, closable window of fixed size that hosts one view of another part
// of the application (release notes, a team invitation). Closing it only
// hides it, so whoever keeps a reference can tell it is no longer visible.
class HostedWindow : public QWidget
{
    Q_OBJECT
public:
    HostedWindow(const QString &title, QSize contentSize, QWidget *content);

    QWidget *content() const { return m_content; }

    // Centres the window on the screen, shows it in front of other
    // applications' windows and gives it the keyboard focus.
    void present();
    // Brings an already shown window forward again.
    void bringForward();

private:
    QWidget *m_content;
};

} // namespace tovella

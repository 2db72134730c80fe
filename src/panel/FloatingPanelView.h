#pragma once

#include <QWidget>

namespace tovella {

class FloatingPanelContentView;
class FloatingPanelController;

// The floating panel's window: a frameless panel that stays on top and never
// takes the focus, so that the application the text came from stays active.
// It takes the size of its content and stays wholly on its screen as that
// content grows.
class FloatingPanelView : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingPanelView(FloatingPanelController *controller);

    FloatingPanelContentView *contentView() const { return m_content; }

protected:
    bool event(QEvent *event) override;

private:
    FloatingPanelContentView *m_content;
};

} // namespace tovella

#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tovella {

class FloatingPanelController;
class ResultView;

// The "More" tab: further actions and the translation languages; once an
// action runs, its result in their place.
class MoreActionsView : public QWidget
{
    Q_OBJECT
public:
    explicit MoreActionsView(FloatingPanelController *controller, QWidget *parent = nullptr);

    bool showLanguages() const { return m_showLanguages; }
    void setShowLanguages(bool show);
    ResultView *resultView() const;

private:
    enum class Content { none, result, languages, grid };
    void refresh();
    QWidget *buildGrid();
    QWidget *buildLanguages();

    FloatingPanelController *m_controller;
    QVBoxLayout *m_layout;
    bool m_showLanguages = false;
    Content m_content = Content::none;
    QPointer<QWidget> m_current;
    QPointer<ResultView> m_result;
};

} // namespace tovella

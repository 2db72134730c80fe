#pragma once

#include "PanelPresentation.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tovella {

class FloatingPanelController;
class InteractiveDiffTextView;

// The outcome of the rewrite panel's request: a spinner, the streaming text,
// an error, the no-change notice, or the finished result with Replace,
// Insert, Copy and Retry (after a grammar fix, the word comparison).
class ResultView : public QWidget
{
    Q_OBJECT
public:
    explicit ResultView(FloatingPanelController *controller, QWidget *parent = nullptr);

    PanelPresentation::ResultFace face() const { return m_face; }
    bool showsCopiedFeedback() const { return m_copied; }
    InteractiveDiffTextView *diffView() const;

    void copyWithFeedback();
    void retry();

    static constexpr int copiedFeedbackMs = 1500;

private:
    void refresh();
    void build();
    void updateCopyButton();
    QWidget *buildProcessing();
    QWidget *buildError();
    QWidget *buildEmpty();
    QWidget *buildNoChange();
    QWidget *buildResult();

    FloatingPanelController *m_controller;
    QVBoxLayout *m_layout;
    PanelPresentation::ResultFace m_face;
    bool m_faceHasText = false;
    bool m_isDiff = false;
    bool m_copied = false;
    QPointer<QWidget> m_faceWidget;
    QPointer<QLabel> m_text;
    QPointer<InteractiveDiffTextView> m_diff;
    QPointer<QPushButton> m_copy;
};

} // namespace tovella

#pragma once

#include <QAbstractButton>
#include <QWidget>

class QLabel;

namespace tovella {

class VoiceService;

// The round button that switches context mode: purple with a green badge when
// on, grey when off.
class ContextToggleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ContextToggleButton(VoiceService *service, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VoiceService *m_service;
};

// The voice action of the dictation with a chevron on each side to step
// through the actions, the context button, and the keyboard hint.
class ActionPickerView : public QWidget
{
    Q_OBJECT
public:
    explicit ActionPickerView(VoiceService *service, QWidget *parent = nullptr);

    QAbstractButton *leftChevron() const { return m_left; }
    QAbstractButton *rightChevron() const { return m_right; }
    ContextToggleButton *contextButton() const { return m_context; }
    QString shownTitle() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    VoiceService *m_service;
    QAbstractButton *m_left;
    QAbstractButton *m_right;
    QLabel *m_title;
    QLabel *m_hint;
    ContextToggleButton *m_context;
};

} // namespace tovella

#pragma once

#include "app/WhatsNewManager.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tovella {

class LanguageManager;

// The release notes of one version: a header, the notes in a scrolling list
// and a "Continue" button that calls onDismiss.
class WhatsNewView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize viewSize {380, 460};

    WhatsNewView(VersionInfo versionInfo, std::function<void()> onDismiss, LanguageManager *languageManager,
        QWidget *parent = nullptr);

    QPushButton *continueButton() const { return m_continue; }

private:
    void retranslate();

    VersionInfo m_versionInfo;
    std::function<void()> m_onDismiss;
    QLabel *m_heading = nullptr;
    QLabel *m_version = nullptr;
    QList<QPair<QLabel *, QLabel *>> m_noteTexts;
    QPushButton *m_continue = nullptr;
};

} // namespace tovella

#pragma once

#include "popover/LanguageInfo.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tovella {

// The transcription-language picker: the languages by region, or those that
// match a search. A click stores the language's code and closes the picker.
class LanguageBrowserView : public QWidget
{
    Q_OBJECT
public:
    using Binding = std::function<std::optional<QString>()>;
    using Setter = std::function<void(const std::optional<QString> &)>;

    LanguageBrowserView(Binding selectedCode, Setter setSelectedCode, QWidget *parent = nullptr);

    QString searchText() const;
    void setSearchText(const QString &text);
    void selectLanguage(const LanguageInfo &language);
    // The row buttons on display, in order (their accessible names are the
    // language names).
    QList<QPushButton *> rows() const;
    QList<QString> sectionTitles() const;
    bool showsEmptyState() const;
    QPushButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    // Closes the picker.
    void dismissed();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *makeRow(const LanguageInfo &language, bool selected);
    void rebuild();
    void retranslate();

    Binding m_selectedCode;
    Setter m_setSelectedCode;
    QLabel *m_title;
    QLabel *m_subtitle;
    QPushButton *m_close;
    QLineEdit *m_search;
    QPushButton *m_clear;
    QScrollArea *m_scroll;
    QWidget *m_list = nullptr;
    QWidget *m_empty;
    QLabel *m_emptyText;
    QList<QPushButton *> m_rows;
    QList<QString> m_sections;
};

} // namespace tovella

#pragma once

// Measures whether the texts a window draws fit the room their widgets give
// them: labels, buttons, menus and the entries of drop-down lists, each with
// the widget's own font and style.

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QMultiHash>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace tovella::test {

// A button's text as drawn: "&&" shows one ampersand, a single one marks the shortcut.
inline QString drawnText(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

class TextFit
{
public:
    // The code of the language in force, for the reports.
    QString language;
    // One line a text that does not fit.
    QStringList misfits;
    // Every text measured, by the name of its window.
    QMultiHash<QString, QString> drawn;

    // Lays out what is pending, then measures every visible text of the
    // window (its own child windows are measured on their own).
    void check(QWidget *window, const QString &windowName)
    {
        settle();
        QList<QWidget *> widgets {window};
        widgets += window->findChildren<QWidget *>();
        for (QWidget *w : std::as_const(widgets)) {
            if (!w->isVisible() || w->window() != window || w->width() <= 0)
                continue;
            if (flowsText(w))
                checkFlow(w, windowName);
            else if (auto *label = qobject_cast<QLabel *>(w))
                checkLabel(label, windowName);
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                checkCombo(combo, windowName);
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                checkButton(button, windowName);
        }
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }

private:
    static QString nameOf(const QWidget *w)
    {
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            return cls + u'#' + w->objectName();
        // Unnamed: the nearest named ancestor says where it is.
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (!p->objectName().isEmpty())
                return cls + QStringLiteral(" in #") + p->objectName();
        }
        return cls;
    }

    void report(const QString &windowName, const QWidget *w, const QString &text, int needed, int room,
        const char *what = "wide")
    {
        qWarning().noquote() << QStringLiteral("%1 [%2] %3: \"%4\" needs %5 px %6, has %7")
                                    .arg(windowName, language, nameOf(w), text, QString::number(needed),
                                        QLatin1String(what), QString::number(room));
        misfits << QStringLiteral("%1 [%2] %3: \"%4\" needs %5 px %6, has %7")
                       .arg(windowName, language, nameOf(w), text, QString::number(needed),
                           QLatin1String(what), QString::number(room));
    }

    // Whether a scroll area shows what lies past its viewport in a
    // direction: only with a bar the user can move. With the bar off, what
    // lies past the edge is cut, however far the content reaches.
    static bool scrollsTo(const QAbstractScrollArea *area, Qt::Orientation orientation)
    {
        const bool horizontal = orientation == Qt::Horizontal;
        const Qt::ScrollBarPolicy policy
            = horizontal ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy();
        const QScrollBar *bar = horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
        return policy != Qt::ScrollBarAlwaysOff && bar->maximum() > bar->minimum();
    }

    // The part of a rectangle of w its ancestors leave visible, in w's
    // coordinates, cut in the given directions; a scroll area that can
    // scroll a way clips nothing for good that way.
    static QRect visibleRect(const QWidget *w, QRect r, Qt::Orientations cut)
    {
        bool sideways = cut & Qt::Horizontal;
        bool upDown = cut & Qt::Vertical;
        QPoint shift;
        const QWidget *p = w;
        while (p && !p->isWindow()) {
            const QWidget *parent = p->parentWidget();
            if (!parent)
                break;
            shift += p->pos();
            r.translate(p->pos());
            if (auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
                area && area->viewport() == parent) {
                sideways = sideways && !scrollsTo(area, Qt::Horizontal);
                upDown = upDown && !scrollsTo(area, Qt::Vertical);
            }
            if (sideways) {
                r.setLeft(std::max(r.left(), 0));
                r.setRight(std::min(r.right(), parent->width() - 1));
            }
            if (upDown) {
                r.setTop(std::max(r.top(), 0));
                r.setBottom(std::min(r.bottom(), parent->height() - 1));
            }
            if (r.isEmpty())
                return {};
            p = parent;
        }
        return r.translated(-shift);
    }

    // How much of a horizontal range of w the ancestors leave visible.
    static int visibleWidth(const QWidget *w, int left, int right)
    {
        if (right <= left)
            return 0;
        return visibleRect(w, QRect(left, 0, right - left, 1), Qt::Horizontal).width();
    }

    // The room left of a range of w once its ancestors clip it.
    static int clipped(const QWidget *w, int left, int width) { return visibleWidth(w, left, left + width); }

    void checkLabel(QLabel *label, const QString &windowName)
    {
        if (label->text().isEmpty() || !label->pixmap().isNull() || label->movie())
            return;
        const QString text = label->text();
        drawn.insert(windowName, text);
        // Cut short on purpose, with the whole text in the tool tip.
        if (text.contains(QChar(0x2026)) && !label->toolTip().isEmpty())
            return;
        const QRect cr = label->contentsRect();
        const Qt::Alignment align = label->alignment();
        // The text may run into the label's padding on the side it grows
        // towards (both when centred); only the widget's edges cut it.
        int left = cr.left();
        int right = cr.right() + 1;
        const int before = left;
        const int after = label->width() - right;
        int indent = 0;
        if (align & Qt::AlignHCenter) {
            left -= std::min(before, after);
            right += std::min(before, after);
        } else {
            indent = label->indent() >= 0 ? label->indent()
                : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(u'x') / 2 - label->margin()
                                          : 0;
            if (align & Qt::AlignRight)
                left -= before;
            else
                right += after;
        }
        const int ownRoom = right - left - 2 * label->margin() - std::max(indent, 0);
        const int room = std::min(ownRoom, clipped(label, left, right - left) - (right - left - ownRoom));

        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QString plain = text;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setHtml(text);
            plain = doc.toPlainText();
        }
        const QFontMetrics fm(label->font());
        if (label->wordWrap()) {
            // Wrapped: each word must fit a line, and the lines the height.
            int widest = 0;
            QString widestWord;
            for (const QString &word :
                plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                const int advance = fm.horizontalAdvance(word);
                if (advance > widest) {
                    widest = advance;
                    widestWord = word;
                }
            }
            if (widest > room)
                report(windowName, label, widestWord, widest, room);
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                report(windowName, label, plain, needed, label->height(), "high");
            return;
        }
        int needed = 0;
        const QStringList lines = plain.split(u'\n');
        for (const QString &line : lines)
            needed = std::max(needed, fm.horizontalAdvance(line));
        if (needed > room)
            report(windowName, label, plain, needed, room);
        // Lower than its lines, a label cuts the descenders off.
        const int high = int(lines.size()) * fm.height() + 2 * label->margin();
        if (high > cr.height())
            report(windowName, label, plain, high, cr.height(), "high");
    }

    static bool drawsItself(const QWidget *w)
    {
        // These paint their own text and ask for its room in their size hint.
        static const QStringList painted {QStringLiteral("tovella::GlassActionButton"),
            QStringLiteral("tovella::ActionButton"), QStringLiteral("tovella::SettingsTabButton")};
        return painted.contains(QLatin1String(w->metaObject()->className()));
    }

    static bool flowsText(const QWidget *w)
    {
        // These place their words themselves, one label a word, and wrap
        // them by their width.
        static const QStringList flowing {QStringLiteral("tovella::InteractiveDiffTextView")};
        return flowing.contains(QLatin1String(w->metaObject()->className()));
    }

    // A view that wraps its words itself: as tall as its lines at its width,
    // and no word cut off at the bottom by it or what holds it. Each word is
    // measured across as a label of its own.
    void checkFlow(QWidget *view, const QString &windowName)
    {
        QStringList words;
        for (QLabel *word : view->findChildren<QLabel *>()) {
            if (!word->isVisible())
                continue;
            words << word->text();
            const QRect seen = visibleRect(word, word->rect(), Qt::Vertical);
            if (seen.height() < word->height())
                report(windowName, word, word->text(), word->height(), seen.height(), "high");
        }
        drawn.insert(windowName, words.join(u' '));
        const int needed = view->heightForWidth(view->width());
        if (needed > view->height())
            report(windowName, view, words.join(u' '), needed, view->height(), "high");
    }

    void checkButton(QAbstractButton *button, const QString &windowName)
    {
        const QString text = drawnText(button->text());
        if (!text.isEmpty()) {
            drawn.insert(windowName, text);
            const QFontMetrics fm(button->font());
            int needed = 0;
            for (const QString &line : text.split(u'\n'))
                needed = std::max(needed, fm.horizontalAdvance(line));
            const int iconPart = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            opt.icon = button->icon();
            opt.iconSize = button->iconSize();
            QStyle *style = button->style();
            QRect contents;
            if (drawsItself(button)) {
                needed = button->sizeHint().width();
                contents = button->rect();
            } else if (auto *check = qobject_cast<QCheckBox *>(button)) {
                contents = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, check);
                needed += iconPart;
            } else if (auto *radio = qobject_cast<QRadioButton *>(button)) {
                contents = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
                needed += iconPart;
            } else if (auto *tool = qobject_cast<QToolButton *>(button)) {
                if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                    return;
                const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
                contents = tool->rect().adjusted(frame, 0, -frame, 0);
                if (tool->popupMode() == QToolButton::MenuButtonPopup)
                    contents.setWidth(
                        contents.width() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tool));
                if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                    needed += iconPart;
            } else if (auto *push = qobject_cast<QPushButton *>(button)) {
                if (push->isFlat())
                    opt.features |= QStyleOptionButton::Flat;
                if (push->menu())
                    opt.features |= QStyleOptionButton::HasMenu;
                contents = style->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
                if (push->menu())
                    contents.setWidth(
                        contents.width() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, push));
                needed += iconPart;
            } else {
                contents = button->contentsRect();
                needed += iconPart;
            }
            const int room = std::min(clipped(button, contents.left(), contents.width()), contents.width());
            // A push button's text is drawn centred and may reach into the
            // padding its style asks for: within its size hint it is whole.
            const bool withinHint = qobject_cast<QPushButton *>(button) && !drawsItself(button)
                && button->width() >= button->sizeHint().width()
                && visibleWidth(button, 0, button->width()) >= button->width();
            if (needed > room && !withinHint)
                report(windowName, button, text, needed, room);
        }
        QMenu *menu = nullptr;
        if (auto *push = qobject_cast<QPushButton *>(button))
            menu = push->menu();
        else if (auto *tool = qobject_cast<QToolButton *>(button))
            menu = tool->menu();
        if (menu)
            checkMenu(menu, windowName + QStringLiteral(" > menu of ") + nameOf(button));
    }

    // A menu as it opens: every entry within its width.
    void checkMenu(QMenu *menu, const QString &where)
    {
        // Opened, so that a menu that fills itself as it opens does it.
        menu->popup(QPoint(10, 10));
        settle();
        const QFontMetrics fm(menu->font());
        for (QAction *action : menu->actions()) {
            if (!action->isVisible() || action->text().isEmpty())
                continue;
            const QRect r = menu->actionGeometry(action);
            QString text = drawnText(action->text());
            text = text.section(u'\t', 0, 0);
            const int needed = fm.horizontalAdvance(text);
            // The menu's own size hint holds what its style adds around the text.
            if (menu->width() < menu->sizeHint().width() || needed > r.width())
                report(where, menu, text, needed, std::min(r.width(), menu->width()));
        }
        menu->hide();
        settle();
    }

    void checkCombo(QComboBox *combo, const QString &windowName)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // The label is drawn one point in from each side of the field.
        int room = field.width() - 2;
        if (!opt.currentIcon.isNull())
            room -= combo->iconSize().width() + 4;
        room = std::min(room, clipped(combo, field.left(), field.width()) - 2);
        // Any entry may be the one shown in the closed box.
        const QFontMetrics fm(combo->font());
        for (int row = 0; row < combo->count() && !combo->isEditable(); ++row) {
            const QString text = combo->itemText(row);
            if (fm.horizontalAdvance(text) > room)
                report(windowName, combo, text, fm.horizontalAdvance(text), room);
        }

        // Each entry against the open list.
        combo->showPopup();
        settle();
        // The open list: its entries get the room the closed box gives its
        // text, less the box's own frame and arrow.
        QAbstractItemView *view = combo->view();
        const int listRoom = view->viewport()->width() - (combo->width() - room);
        const QFontMetrics listMetrics(view->font());
        for (int row = 0; row < combo->count(); ++row) {
            const QString text = combo->itemText(row);
            const int needed = listMetrics.horizontalAdvance(text)
                + (combo->itemIcon(row).isNull() ? 0 : combo->iconSize().width() + 4);
            if (needed > listRoom)
                report(windowName + QStringLiteral(" > list of ") + nameOf(combo), combo, text, needed,
                    listRoom);
        }
        combo->hidePopup();
        settle();
    }
};

} // namespace tovella::test

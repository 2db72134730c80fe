#include "ModelMenu.h"

#include "model/PopoverChoicesModel.h"
#include "ui/Symbols.h"

#include <QAction>
#include <QMenu>
#include <QStyle>

namespace tovella {

QString ModelMenu::entryText(const QString &label)
{
    // A doubled ampersand shows as one and makes no shortcut.
    return QString(label).replace(u'&', QStringLiteral("&&"));
}

void ModelMenu::fill(QMenu *menu, const QList<RemoteModel> &catalogue, const QString &selectedId,
    DefaultEntry defaultEntry, const std::function<void(const QString &)> &choose)
{
    menu->clear();
    // The chosen entry carries a check mark; the others are plain text (a
    // checkable entry would draw an empty box beside every model).
    const QIcon check(symbolPixmap(
        QStringLiteral("checkmark"), 14, menu->palette().color(QPalette::Text), menu->devicePixelRatioF()));
    const auto add = [&](const QString &text, const QString &id) {
        QAction *item = menu->addAction(entryText(text));
        item->setData(id);
        if (id == selectedId)
            item->setIcon(check);
        QObject::connect(item, &QAction::triggered, menu, [choose, id] { choose(id); });
    };
    if (defaultEntry == DefaultEntry::useDefault) {
        add(tr("Use Default"), QString());
        menu->addSeparator();
    }
    const PopoverChoicesModel::ModelGroups groups = PopoverChoicesModel::groupByTier(catalogue);
    // The menu sizes itself by its entries; a section's title needs its own room.
    int titleWidth = 0;
    const auto addSection = [&](const QString &title, const QList<RemoteModel> &group) {
        if (group.isEmpty())
            return;
        menu->addSection(title);
        titleWidth = qMax(titleWidth, menu->fontMetrics().horizontalAdvance(title));
        for (const RemoteModel &model : group)
            add(menuLabel(model), model.id);
    };
    addSection(tr("⚡ Fast Models"), groups.fast);
    addSection(tr("🧠 Advanced Models"), groups.advanced);
    const int frame = menu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu)
        + menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
    menu->setMinimumWidth(titleWidth + 2 * frame + 2 * menu->fontMetrics().averageCharWidth() * 2);
}

} // namespace tovella

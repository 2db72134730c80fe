#pragma once

#include "model/Models.h"

#include <QCoreApplication>
#include <QList>

#include <functional>

class QMenu;

namespace tovella {

// The model menu of the popover and of the preset editor: optionally "Use
// Default" and a divider, then the catalogue's "⚡ Fast Models" and
// "🧠 Advanced Models" sections (each left out while empty), a deprecated
// model marked " ⚠️". The chosen entry carries a check mark; names are shown as they
// are, an ampersand never taken for a shortcut.
class ModelMenu
{
    Q_DECLARE_TR_FUNCTIONS(tovella::ModelMenu)
public:
    enum class DefaultEntry { none, useDefault };

    // Replaces the menu's entries; choosing one calls choose with its model
    // id, the empty id for "Use Default".
    static void fill(QMenu *menu, const QList<RemoteModel> &catalogue, const QString &selectedId,
        DefaultEntry defaultEntry, const std::function<void(const QString &)> &choose);

    // An entry's text as the menu shows it.
    static QString entryText(const QString &label);
};

} // namespace tovella

#pragma once

// What the panel tests on a real display share: a catalogue whose model menu
// reaches past the panel, and whether a window is still fading.

#include "AwaitTask.h"
#include "PanelFixture.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace tovella::test {

// A window fading in or out.
inline bool fading(QWidget *window)
{
    return !window->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly).isEmpty();
}

// A catalogue long enough for the model menu's list to reach past the panel.
inline void useLongCatalogue(PanelFixture &f)
{
    ModelsResponse response;
    for (int i = 0; i < 14; ++i) {
        RemoteModel m;
        m.id = QStringLiteral("model-%1").arg(i);
        m.displayName = QStringLiteral("Model %1").arg(i);
        m.tier = i < 3 ? QStringLiteral("fast") : QStringLiteral("advanced");
        response.models.append(m);
    }
    response.defaultModelId = QStringLiteral("model-0");
    f.server.script("GET", "/api/models",
        {ScriptedResponse::json(200, QJsonDocument(response.toJson()).toJson().toStdString())});
    awaitTask(f.models.fetchModels());
}

} // namespace tovella::test

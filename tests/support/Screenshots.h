#pragma once

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace tovella::test {

// The folder TOVELLA_SCREENSHOTS names, made if needed; empty when unset.
inline QString screenshotFolder()
{
    const QString folder = qEnvironmentVariable("TOVELLA_SCREENSHOTS");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// Renders a widget; kept as a PNG when TOVELLA_SCREENSHOTS names a folder.
inline void saveShot(QWidget *widget, const QString &name)
{
    const QPixmap shot = widget->grab();
    QVERIFY(!shot.isNull());
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// What the display shows around a top-level window (its shape, whatever is
// behind it), kept as a PNG when TOVELLA_SCREENSHOTS names a folder. Waits a
// moment first so animations and the window manager settle; only when a
// picture is taken.
inline void saveDisplayShot(QWidget *window, const QString &name, int margin = 20)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    QTest::qWait(400);
    const QRect area = window->frameGeometry().adjusted(-margin, -margin, margin, margin);
    const QPixmap shot = window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QVERIFY(!shot.isNull());
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace tovella::test

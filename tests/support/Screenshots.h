#pragma once

#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace tovella::test {

// Renders a widget; kept as a PNG when TOVELLA_SCREENSHOTS names a folder.
inline void saveShot(QWidget *widget, const QString &name)
{
    const QPixmap shot = widget->grab();
    QVERIFY(!shot.isNull());
    const QString folder = qEnvironmentVariable("TOVELLA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace tovella::test

#pragma once

#include "model/AppPreset.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace tovella {

// The picker's rows: the filtered applications, their icons resolved the
// first time a row is drawn.
class AppPickerModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setApps(const QList<InstalledApp> &apps);
    const QList<InstalledApp> &apps() const { return m_apps; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<InstalledApp> m_apps;
    // Icon text to picture (null when none); shared by rows naming the same icon.
    mutable QHash<QString, QPixmap> m_icons;
};

// Draws a picker row: the icon, the name, and the accent plus and tint under
// the pointer.
class AppPickerDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace tovella

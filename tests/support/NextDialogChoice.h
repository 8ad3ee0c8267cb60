#pragma once

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

// Once the call that follows opens its modal dialog, selects the first row
// of its list (the first installation of a backup or restore dialog) and
// accepts it.
inline void AcceptFirstRowOfNextDialog()
{
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (auto* rows = dialog->findChild<QListWidget*>(); rows && rows->count() > 0)
            rows->item(0)->setSelected(true);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

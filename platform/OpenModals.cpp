#include "platform/OpenModals.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>

namespace {

bool IsOwnedBy(const QWidget* window, const QWidget* widget)
{
    for (const QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == widget)
            return true;
    }
    return false;
}

} // namespace

bool HasOpenModal(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (!window->isVisible())
            continue;
        if (qobject_cast<const QMessageBox*>(window))
            return true;
        const bool modal = window->isModal() || window->windowType() == Qt::Popup;
        if (modal && IsOwnedBy(window, widget))
            return true;
    }
    return false;
}

bool HasUnownedDialogOpen(const QWidget* widget)
{
    // Only dialogs: Qt and the desktop make top-level windows of their own
    // for the program (a tray icon of the XEmbed kind, tool tips, popups, an
    // input method's window) that go when it ends.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [widget](const QWidget* window) {
        return qobject_cast<const QDialog*>(window) && window->isVisible() && !IsOwnedBy(window, widget);
    });
}

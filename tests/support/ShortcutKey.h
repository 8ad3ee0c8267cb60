#pragma once

#include <QString>
#include <QWidget>
#include <QWindow>

// QtGui's own way in for a key to the application's shortcuts, as the
// window system's key reaches them (QtTest presses keys through it too).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* receiver, ulong timestamp, int key, Qt::KeyboardModifiers modifiers,
                                               const QString& text = QString(), bool autorepeat = false,
                                               ushort count = 1);

// Presses key with modifiers in widget's window, which must be the active
// one, as an operator does: a mnemonic such as Alt+R is taken by its
// shortcut, never seen as a key press. True when a shortcut took it.
inline bool PressShortcutKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    return qt_sendShortcutOverrideEvent(widget->window()->windowHandle(), 0, key, modifiers, text);
}

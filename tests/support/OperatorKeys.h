#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// A key pressed and released in widget, as the window system brings it.
inline void PressKey(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Text typed into widget key by key.
inline void TypeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        PressKey(widget, c.toUpper().unicode(), QString(c));
}

// Text typed over the whole of what field holds.
inline void TypeOver(QLineEdit* field, const QString& text)
{
    field->selectAll();
    TypeKeys(field, text);
}

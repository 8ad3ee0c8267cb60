#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

// A key pressed and released in widget, as the window system brings it.
inline void PressKey(QWidget* widget, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A key pressed with Ctrl held, as for a command.
inline void PressCtrlKey(QWidget* widget, int key)
{
    PressKey(widget, key, QString(), Qt::ControlModifier);
}

// A click of the left button into the middle of widget.
inline void ClickInto(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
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

#pragma once

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Gives widget the keyboard focus in its shown, active window, as the control
// an operator works always has it: the focused control hears the input
// method's queries in the middle of each edit.
inline void GiveFocus(QWidget* widget)
{
    if (widget->hasFocus())
        return;
    QWidget* window = widget->window();
    window->show();
    window->activateWindow();
    const QDeadlineTimer bound(5000);
    while (QApplication::activeWindow() != window && !bound.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    widget->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(widget->hasFocus()) << widget->metaObject()->className() << " takes no focus";
}

// A key pressed and released in widget, as the window system brings it.
inline void PressKey(QWidget* widget, int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    GiveFocus(widget);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// A key pressed with Ctrl held, as for a command.
inline void PressCtrlKey(QWidget* widget, int key)
{
    PressKey(widget, key, QString(), Qt::ControlModifier);
}

// Text the operator pastes with Ctrl+V where the cursor is.
inline void Paste(QWidget* widget, const QString& text)
{
    QApplication::clipboard()->setText(text);
    PressCtrlKey(widget, Qt::Key_V);
}

// A click of the left button into the middle of widget.
inline void ClickInto(QWidget* widget)
{
    GiveFocus(widget);
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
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
    GiveFocus(field);
    field->selectAll();
    TypeKeys(field, text);
}

// Text an input method commits where the cursor stands, as a compose key or
// an on-screen keyboard brings it.
inline void CommitInput(QWidget* widget, const QString& text)
{
    GiveFocus(widget);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// A command, as "Undo", chosen with the mouse from the menu a right click
// into widget opens.
inline void ChooseFromContextMenu(QWidget* widget, const QString& command)
{
    GiveFocus(widget);
    const QPoint at = widget->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu opened";
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == command)
            chosen = action;
    }
    ASSERT_NE(chosen, nullptr) << "no " << command.toStdString() << " in the menu";
    ASSERT_TRUE(chosen->isEnabled()) << command.toStdString() << " is disabled";
    const QPointF on = QRectF(menu->actionGeometry(chosen)).center();
    const QPointF global = menu->mapToGlobal(on);
    QMouseEvent press(QEvent::MouseButtonPress, on, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, on, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(menu, &release);
    EXPECT_FALSE(menu->isVisible()) << "the menu closes on the choice";
}

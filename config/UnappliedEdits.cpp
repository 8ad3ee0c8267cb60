#include "config/UnappliedEdits.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

namespace {

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return true;
    default:
        return false;
    }
}

// The press lands on the innermost widget, a table's viewport or a spin
// box's text: the control is the nearest widget around it that takes focus.
bool TakesFocus(const QWidget* widget, const QWidget* pages, Qt::FocusPolicy policy)
{
    for (const QWidget* w = widget; w && w != pages; w = w->parentWidget()) {
        if ((w->focusPolicy() & policy) == policy)
            return true;
    }
    return false;
}

} // namespace

UnappliedEdits::UnappliedEdits(QWidget* pages) : QObject(pages), m_pages(pages)
{
    // A page's controls are made and remade as the operator works (a cell's
    // editor, a row's fields): the application's filter sees them all.
    QCoreApplication::instance()->installEventFilter(this);
}

bool UnappliedEdits::IsInAPage(const QWidget* widget) const
{
    if (!widget || !m_pages->isAncestorOf(widget))
        return false;
    for (const QWidget* w = widget; w && w != m_pages; w = w->parentWidget()) {
        if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollBar*>(w))
            return false;
    }
    return true;
}

bool UnappliedEdits::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pending || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        m_pending = !IsNavigationKey(static_cast<const QKeyEvent*>(event)->key()) && IsInAPage(widget);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pending = IsInAPage(widget) && TakesFocus(widget, m_pages, Qt::ClickFocus);
        break;
    case QEvent::Wheel:
        m_pending = IsInAPage(widget) && TakesFocus(widget, m_pages, Qt::WheelFocus);
        break;
    default:
        break;
    }
    return false;
}

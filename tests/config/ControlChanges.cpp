/*
 * Builds one reversible operator edit for each enabled control on a settings page. A test can make
 * the edit, check whether the editor now holds an unapplied change, and then take the edit back.
 * ControlChangesOf walks every descendant widget of the page. It skips disabled widgets and the
 * inner parts of spin boxes and combo boxes. For each remaining widget it asks ChangeOf, which
 * picks a change and its undo by the widget's class, and NameOf supplies a label for failure
 * traces. Both closures hold raw widget or item pointers, so they must run while the page and its
 * items still exist, and undo is meant to follow its own change.
 */
#include "tests/config/ControlChanges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>

namespace {

// Builds a label of the form "page: Class name at x,y showing text". The x,y pair is the control's
// top-left corner mapped into the page's coordinates, and text is the control's "text" property,
// which is empty for widgets that have none.
QString NameOf(const QWidget* control, const QWidget* page)
{
    return page->objectName() + QStringLiteral(": ") + QString::fromLatin1(control->metaObject()->className())
           + QStringLiteral(" ") + control->objectName() + QStringLiteral(" at ")
           + QString::number(control->mapTo(page, QPoint()).x()) + QLatin1Char(',')
           + QString::number(control->mapTo(page, QPoint()).y()) + QStringLiteral(" showing ")
           + control->property("text").toString();
}

// The text an input method commits over the whole field.
void CommitText(QLineEdit* field, const QString& text)
{
    // Selecting everything first makes the commit replace the whole text instead of inserting at
    // the cursor, so the field ends up holding exactly text.
    field->selectAll();
    QInputMethodEvent event;
    event.setCommitString(text);
    // sendEvent delivers the event synchronously, so the field's change handlers have already run
    // when this returns.
    QCoreApplication::sendEvent(field, &event);
}

void Toggle(QListWidgetItem* item)
{
    // A partially checked item counts as not checked and becomes Checked. Toggling twice from
    // Checked or Unchecked gives back the starting state.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void Toggle(QTableWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void Pick(QComboBox* list, int index)
{
    // setCurrentIndex alone emits only currentIndexChanged. activated is emitted by hand as well,
    // so handlers that listen only for operator picks also run. If index is already current, only
    // activated has an effect.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// An item shows a box the operator may tick only when it has a check state.
template <typename Item>
bool Tickable(const Item* item)
{
    const Qt::ItemFlags tickable = Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    // Both flags must be set: an item that is checkable but disabled, or enabled but not
    // checkable, is skipped. An item that has no check-state data shows no box and is skipped too.
    return (item->flags() & tickable) == tickable && item->data(Qt::CheckStateRole).isValid();
}

bool IsPartOfAnotherControl(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    // The line edit inside a spin box and the inner widgets of a combo box are children of that
    // control. Working them directly would change the outer control's value a second time, so they
    // are skipped and only the outer control is worked.
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

// Fills undo and returns the change for the first kind that matches. Any other widget gets an
// empty change and an empty undo, and so do read-only line edits, combo boxes and tab bars with a
// single entry, and lists or tables without a tickable item.
std::function<void()> ChangeOf(QWidget* widget, std::function<void()>& undo)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget); field && !field->isReadOnly()) {
        const QString old = field->text();
        undo = [field, old] { field->setText(old); };
        // The new text always differs from the old one: "7" becomes "8", and anything else becomes
        // "7". Undo restores the old text with setText, not with an input-method commit.
        return [field, old] { CommitText(field, old == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7")); };
    }
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        // Steps up unless a non-wrapping spin already sits at its maximum, where it steps down
        // instead. For example, value 10 of maximum 10 without wrapping steps by -1 to 9, and undo
        // steps +1 back to 10.
        const int step = spin->value() < spin->maximum() || spin->wrapping() ? 1 : -1;
        undo = [spin, step] { spin->stepBy(-step); };
        return [spin, step] { spin->stepBy(step); };
    }
    if (auto* list = qobject_cast<QComboBox*>(widget); list && list->count() > 1) {
        const int old = list->currentIndex();
        undo = [list, old] { Pick(list, old); };
        // Picks the next index and wraps: with 3 items and index 2 it picks 0. Undo goes through
        // Pick too, so it also emits activated.
        return [list, old] { Pick(list, (old + 1) % list->count()); };
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // A click toggles the box and emits its signals, so the same click serves as both the
        // change and the undo.
        undo = [box] { box->click(); };
        return [box] { box->click(); };
    }
    if (auto* tabs = qobject_cast<QTabBar*>(widget); tabs && tabs->count() > 1) {
        const int old = tabs->currentIndex();
        undo = [tabs, old] { tabs->setCurrentIndex(old); };
        // Uses the same next-with-wrap rule as the combo box. The tab switch uses setCurrentIndex
        // only.
        return [tabs, old] { tabs->setCurrentIndex((old + 1) % tabs->count()); };
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // Only the first tickable item is worked. Toggling it a second time restores its state.
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (Tickable(item)) {
                undo = [item] { Toggle(item); };
                return [item] { Toggle(item); };
            }
        }
        // A list with no tickable item yields no change, and undo stays empty.
        return {};
    }
    if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column) {
                QTableWidgetItem* item = table->item(row, column);
                // Empty cells have no item and table->item returns null for them, hence the null
                // check before Tickable.
                if (item && Tickable(item)) {
                    undo = [item] { Toggle(item); };
                    return [item] { Toggle(item); };
                }
            }
    }
    return {};
}

} // namespace

std::vector<ControlChange> ControlChangesOf(QWidget* page)
{
    std::vector<ControlChange> changes;
    // findChildren searches recursively, so controls nested inside group boxes and inner panels
    // are visited too.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isEnabled() || IsPartOfAnotherControl(widget))
            continue;
        std::function<void()> undo;
        std::function<void()> change = ChangeOf(widget, undo);
        // Only widgets for which ChangeOf found a change are listed. Their undo is moved in beside
        // the change.
        if (change)
            changes.push_back({widget, NameOf(widget, page), std::move(change), std::move(undo)});
    }
    return changes;
}

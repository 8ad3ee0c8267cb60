#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One control of a settings page as an operator works it: a change of what
// it holds, made as the operator's input reaches it, and the way back.
struct ControlChange
{
    const QWidget* control = nullptr;
    QString name;
    std::function<void()> change;
    std::function<void()> undo;
};

// Every enabled control of page that an operator types in, steps, picks,
// ticks or switches: line edits (text committed by an input method), spin
// boxes (their arrows), combo boxes, check boxes, the checkable items of
// lists and tables, and inner tabs. Push buttons each do their own work and
// are not in it.
std::vector<ControlChange> ControlChangesOf(QWidget* page);

#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// Keeps field's modified flag to the text the operator saw change: an input
// that changes no character of it (Backspace or Delete over blanks, Ctrl+A
// then Delete or Ctrl+X of an empty field, an undo or redo of those, a paste
// or an input method's commit the mask drops, the mask's own ':' typed)
// leaves the flag as it was. Once his input changed the text, it holds an
// entry even when he types it back as it was, and a character typed over the
// same one is typed too; an edit he undoes back to what the field was filled
// with holds none. Every field read through OperatorEntry is followed so from
// its making.
void FollowOperatorKeys(QLineEdit& field);

// The page stored field's entry: what it shows is now what is stored, so
// whatever his later input or undo brings it to, the text it was filled with
// too, is his entry. A field that holds no entry stays as it is.
void EntryStored(QLineEdit& field);

// What the operator typed into field since it was filled, none while he left
// it alone: a stored value the field cannot show keeps its bytes until then.
// An entry is compared with the stored bytes, not with what the field showed.
std::optional<QString> OperatorEntry(const QLineEdit& field);

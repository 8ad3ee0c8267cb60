#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// What the operator typed into field since it was filled, none while he left
// it alone: a stored value the field cannot show keeps its bytes until then.
// An entry is compared with the stored bytes, not with what the field showed.
std::optional<QString> OperatorEntry(const QLineEdit& field);

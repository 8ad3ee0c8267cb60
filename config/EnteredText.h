#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// The text the operator entered in field, none while the field holds,
// untouched, the text it was given to show. The shown text typed again is
// entered: it is compared with the stored value, not with what showed.
std::optional<QString> EnteredText(const QLineEdit* field, const QString& shown);

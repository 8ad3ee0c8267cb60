#include "config/OperatorEntry.h"

#include <QLineEdit>

std::optional<QString> OperatorEntry(const QLineEdit& field)
{
    if (!field.isModified())
        return std::nullopt;
    return field.text();
}

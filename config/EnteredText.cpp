/*
 * Tells a field's untouched display text apart from text the operator entered.
 */
#include "config/EnteredText.h"

#include <QLineEdit>

std::optional<QString> EnteredText(const QLineEdit* field, const QString& shown)
{
    if (!field->isModified() && field->text() == shown)
        return std::nullopt;
    return field->text();
}

/*
 * Records the texts of given line edits and compares their current texts with them. Retake
 * refreshes the record after a store.
 */
#include "config/FieldSnapshot.h"

#include <QLineEdit>

void FieldSnapshot::Take(std::vector<const QLineEdit*> fields)
{
    m_fields = std::move(fields);
    Retake();
}

void FieldSnapshot::Retake()
{
    m_texts.clear();
    for (const QLineEdit* field : m_fields)
        m_texts << field->text();
}

bool FieldSnapshot::Differs() const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->text() != m_texts[static_cast<qsizetype>(i)])
            return true;
    }
    return false;
}

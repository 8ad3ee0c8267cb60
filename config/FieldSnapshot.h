#pragma once

#include <QStringList>

#include <vector>

class QLineEdit;

// The texts of a page's fields as it loaded or last stored them, for pages
// whose fields go straight into the image.
class FieldSnapshot
{
public:
    // Takes the fields' texts now; the fields outlive the snapshot.
    void Take(std::vector<const QLineEdit*> fields);
    // After a store: what the fields hold is what is kept.
    void Retake();
    bool Differs() const;

private:
    std::vector<const QLineEdit*> m_fields;
    QStringList m_texts;
};

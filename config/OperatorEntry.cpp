#include "config/OperatorEntry.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// A key that types a character, rather than one that moves, deletes or
// calls a command.
bool TypesCharacter(const QEvent& event)
{
    if (event.type() == QEvent::InputMethod)
        return !static_cast<const QInputMethodEvent&>(event).commitString().isEmpty();
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !key.text().isEmpty()
        && key.text().front().isPrint();
}

// Sees the field as it was before each event that may edit it, so that an
// edit can be told from one that changed nothing: the field marks both
// modified alike.
class OperatorKeys : public QObject
{
public:
    explicit OperatorKeys(QLineEdit& field) : QObject(&field), m_field(field)
    {
        Note();
        field.installEventFilter(this);
        connect(&field, &QLineEdit::inputRejected, this, [this] { m_typed = false; });
        connect(&field, &QLineEdit::textEdited, this, &OperatorKeys::Edited);
        connect(&field, &QLineEdit::textChanged, this, &OperatorKeys::Note);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Note();
        m_typed = TypesCharacter(*event);
        return QObject::eventFilter(watched, event);
    }

private:
    void Note()
    {
        m_text = m_field.text();
        m_modified = m_field.isModified();
    }

    void Edited(const QString& text)
    {
        if (text == m_text && !m_typed && !m_modified)
            m_field.setModified(false);
        Note();
    }

    QLineEdit& m_field;
    QString m_text;
    bool m_modified = false;
    // The event under way types a character the field takes.
    bool m_typed = false;
};

} // namespace

void FollowOperatorKeys(QLineEdit& field)
{
    new OperatorKeys(field);
}

std::optional<QString> OperatorEntry(const QLineEdit& field)
{
    if (!field.isModified())
        return std::nullopt;
    return field.text();
}

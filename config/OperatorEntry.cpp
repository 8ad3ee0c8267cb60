#include "config/OperatorEntry.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// The characters of an input mask that stand for what the operator types;
// every other one the mask puts in by itself.
const QString kMaskCodes = QStringLiteral("AaNnXx90DdHhBb#<>!{}[]\\");

// A character the field's mask holds by itself, as the ':' of a time: typed,
// it only steps over it.
bool IsMaskLiteral(const QLineEdit& field, QChar c)
{
    const QString mask = field.inputMask().section(QLatin1Char(';'), 0, 0);
    return mask.contains(c) && !kMaskCodes.contains(c);
}

// The event types a character into the field, rather than moving, deleting
// or calling a command.
bool TypesCharacter(const QLineEdit& field, const QEvent& event)
{
    QString typed;
    if (event.type() == QEvent::InputMethod) {
        typed = static_cast<const QInputMethodEvent&>(event).commitString();
    } else if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (!(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            typed = key.text();
    }
    return std::any_of(typed.begin(), typed.end(),
                       [&field](QChar c) { return c.isPrint() && !IsMaskLiteral(field, c); });
}

// The operator's input reaches the field by these; the field also hears
// queries in the middle of an edit, which must not be taken for its start.
bool BringsInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Sees the field as it was before each of the operator's inputs, so that an
// edit is told by the text he saw change: the field marks a key that changed
// nothing modified as well.
class OperatorKeys : public QObject
{
public:
    explicit OperatorKeys(QLineEdit& field) : QObject(&field), m_field(field)
    {
        Note();
        field.installEventFilter(this);
        connect(&field, &QLineEdit::inputRejected, this, [this] { m_typed = false; });
        connect(&field, &QLineEdit::textEdited, this, &OperatorKeys::Edited);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (BringsInput(*event)) {
            Note();
            m_typed = TypesCharacter(m_field, *event);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The flag holds the entries before this input: the operator's earlier
    // ones, cleared by a refill, set by the page for a row it emptied or
    // kept by a store.
    void Note()
    {
        m_shown = m_field.displayText();
        m_entered = m_field.isModified();
    }

    // The field's own flag is left to its undo history, so that an edit
    // undone back to the text it was filled with clears it again, and a mark
    // the page set stays. An input he saw change nothing of a field that held
    // no entry is taken back out of that history instead: left in, it would
    // mark the field, and a mark cleared there would not be met again by the
    // undo of a later edit.
    void Edited()
    {
        if (m_takingBack)
            return;
        if (!m_entered && !m_typed && m_field.displayText() == m_shown && m_field.isModified())
            TakeBack();
        m_typed = false;
        Note();
    }

    void TakeBack()
    {
        const int cursor = m_field.cursorPosition();
        m_takingBack = true;
        while (m_field.isModified() && m_field.isUndoAvailable())
            m_field.undo();
        m_takingBack = false;
        m_field.setCursorPosition(cursor);
    }

    QLineEdit& m_field;
    QString m_shown;
    bool m_entered = false;
    // The input under way types a character the field takes.
    bool m_typed = false;
    bool m_takingBack = false;
};

} // namespace

void FollowOperatorKeys(QLineEdit& field)
{
    new OperatorKeys(field);
}

void EntryStored(QLineEdit& field)
{
    // Not Qt's mark of "unmodified" at this place in the undo history: an
    // edit after an undo below it can reach that place again with other
    // text. A field left marked stores what it shows, now what is stored.
    if (field.isModified())
        field.setModified(true);
}

std::optional<QString> OperatorEntry(const QLineEdit& field)
{
    if (!field.isModified())
        return std::nullopt;
    return field.text();
}

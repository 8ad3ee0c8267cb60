/*
 * Builds the node-setup Passwords page and writes the operator's remote and priority entries back
 * to the controller memory image. The page starts from values loaded from the document. Entries()
 * bundles the master flag with each field's operator entry, and both Store and Edited go through
 * it, so what counts as changed and what gets written always agree.
 */
#include "config/CTabNodePasswords.h"

#include "app/CWFDoc.h"
#include "config/NodeSetupLayout.h"
#include "config/OperatorEntry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLineEdit* PasswordField(const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // In a Qt input mask each '9' requires one digit, so the field holds exactly kFieldDigits
    // digits and nothing else.
    field->setInputMask(QString(NodePasswordValues::kFieldDigits, QLatin1Char('9')));
    field->setText(text);
    FollowOperatorKeys(*field);
    return field;
}

} // namespace

CTabNodePasswords::CTabNodePasswords(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(NodeSetupLayout::kConfigurePrivilege), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabNodePasswords"));
    const NodePasswordValues values = NodePasswordValues::Load(doc);
    m_master = values.master;
    auto* group = new QGroupBox(QStringLiteral("Passwords"), this);
    auto* form = new QFormLayout(group);
    m_remote = PasswordField(values.remote, this);
    // The remote field is editable only on a master node with the configure right; on other nodes
    // the note below is shown instead.
    m_remote->setEnabled(m_master && MayChange());
    form->addRow(QStringLiteral("Remote Access:"), m_remote);
    m_priority = PasswordField(values.priority, this);
    m_priority->setEnabled(MayChange());
    form->addRow(QStringLiteral("Priority Access:"), m_priority);
    m_note = new QLabel(QStringLiteral("Note: Passwords must be set in the Master node."), this);
    m_note->setVisible(!m_master);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_note);
    layout->addStretch();
}

NodePasswordEntries CTabNodePasswords::Entries() const
{
    return {m_master, OperatorEntry(*m_remote), OperatorEntry(*m_priority)};
}

void CTabNodePasswords::Store()
{
    // If the entries' Store reports failure, EntryStored is skipped for both fields.
    if (!Entries().Store(m_doc.m_controllerMemory))
        return;
    EntryStored(*m_remote);
    EntryStored(*m_priority);
}

bool CTabNodePasswords::Edited() const
{
    return Entries().Differ(m_doc.m_controllerMemory);
}

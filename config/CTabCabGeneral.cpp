/*
 * Edits one seconds value, 0 to 255, held in m_value and shown twice: in a line edit and in a spin
 * box kept in step. A spin change rewrites the text, and the text change runs CheckTime. CheckTime
 * either takes the number and moves the spin with its signals blocked, or puts the last accepted
 * value back. Store hands m_value to the document, and Edited compares it with what the document
 * holds now.
 */
#include "config/CTabCabGeneral.h"

#include "app/CWFDoc.h"
#include "common/SharedHelpers.h"
#include "config/IntegerField.h"
#include "config/PageLayout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kMaxSeconds = 255;

} // namespace

CTabCabGeneral::CTabCabGeneral(CWFDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabCabGeneral"));
    // Loaded with the flag 1, the same call Edited makes to read the document's value again; Store
    // passes 0.
    m_doc.ModuleActivationTime(m_value, 1);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Tovix Activation Time"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Seconds:"), group));
    m_time = new QLineEdit(QString::number(m_value), group);
    m_spin = new QSpinBox(group);
    m_spin->setRange(0, kMaxSeconds);
    m_spin->setValue(m_value);
    row->addWidget(m_time);
    row->addWidget(m_spin);
    layout->addWidget(group);
    layout->addStretch(1);
    const bool mayChange = OperatorHasPrivilege(PageLayout::kGlobalProgrammingPrivilege);
    m_time->setEnabled(mayChange);
    m_spin->setEnabled(mayChange);
    // Connected only after both widgets hold m_value, so building the page runs no check.
    connect(m_time, &QLineEdit::textChanged, this, &CTabCabGeneral::CheckTime);
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) { m_time->setText(QString::number(value)); });
}

void CTabCabGeneral::CheckTime()
{
    if (const std::optional<int> value = ReadIntegerField(m_time->text(), 0, kMaxSeconds)) {
        m_value = static_cast<std::uint8_t>(*value);
        const QSignalBlocker quiet(m_spin);
        m_spin->setValue(*value);
        return;
    }
    {
        // Blocked so that putting back the old text does not run CheckTime again; for example,
        // typing "300" over an accepted "12" brings back "12".
        const QSignalBlocker quiet(m_time);
        m_time->setText(QString::number(m_value));
    }
    m_time->setFocus();
    m_time->selectAll();
}

void CTabCabGeneral::Store()
{
    m_doc.ModuleActivationTime(m_value, 0);
}

bool CTabCabGeneral::Edited() const
{
    std::uint8_t stored = 0;
    m_doc.ModuleActivationTime(stored, 1);
    return m_value != stored;
}

/*
 * Shows the anti-passback time as a list of 1 to kChoices minutes, starting at the index loaded
 * from the document. Store writes the shown index back. Edited reports a change only when the
 * operator picked an entry and it differs from the value stored now.
 */
#include "config/CTabAntiPassDlg.h"

#include <QComboBox>
#include <QFormLayout>

CTabAntiPassDlg::CTabAntiPassDlg(CWFDoc& doc, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(kEveryOperator), m_doc(doc)
{
    setObjectName(QStringLiteral("CTabAntiPassDlg"));
    m_value.Load(doc);
    auto* form = new QFormLayout(this);
    m_list = new QComboBox(this);
    for (int minutes = 1; minutes <= AntiPassbackValue::kChoices; ++minutes)
        m_list->addItem(QStringLiteral("%1 min").arg(minutes));
    // The list starts at 1 minute, so the loaded index 0 shows "1 min".
    m_list->setCurrentIndex(m_value.index);
    form->addRow(QStringLiteral("Anti-Passback Time:"), m_list);
    // Only the operator's own choice counts as a change.
    connect(m_list, &QComboBox::activated, this, [this] { m_value.chosen = true; });
}

void CTabAntiPassDlg::Store()
{
    m_value.index = m_list->currentIndex();
    m_value.Store(m_doc);
}

bool CTabAntiPassDlg::Edited() const
{
    AntiPassbackValue stored;
    stored.Load(m_doc);
    // The comparison is with a fresh load, not m_value, because Store has already copied the shown
    // index into m_value.
    return m_value.chosen && m_list->currentIndex() != stored.index;
}

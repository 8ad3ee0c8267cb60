/*
 * Edits the controller's three modem strings. Each field is loaded from the image with
 * ExchangeModemString and the flag 1, capped at kNameLength, and written back by WriteImage with
 * the flag 0. The form lists the termination string first, then the two init strings.
 * CheckPanelTexts checks them in that order, naming each by its label without the colon, and
 * m_shown snapshots the fields for Edited.
 */
#include "config/CTabNodeModem.h"

#include "config/NodeSetupLayout.h"
#include "config/PanelTextField.h"
#include "image/CVLControllerMemory.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

constexpr int kTermination = 2;
constexpr std::array<const char*, CTabNodeModem::kStrings> kLabels = {"Init string 1:", "Init string 2:",
                                                                       "Termination String:"};

} // namespace

CTabNodeModem::CTabNodeModem(CVLControllerMemory& image, QWidget* parent)
    : QWidget(parent), INetworkSettingsPage(NodeSetupLayout::kConfigurePrivilege)
{
    setObjectName(QStringLiteral("CTabNodeModem"));
    for (int i = 0; i < kStrings; ++i) {
        QString text;
        image.ExchangeModemString(i, text, 1);
        m_fields[i] = new QLineEdit(text, this);
        m_fields[i]->setMaxLength(NodeSetupLayout::kNameLength);
        m_fields[i]->setEnabled(MayChange());
    }
    auto* form = new QFormLayout(this);
    // Index 2 is the termination string, so it comes first.
    for (int i : {kTermination, 0, 1})
        form->addRow(QString::fromLatin1(kLabels[i]), m_fields[i]);
    m_shown.Take({m_fields.begin(), m_fields.end()});
}

bool CTabNodeModem::CheckPanelTexts() const
{
    for (int i : {kTermination, 0, 1}) {
        if (!CheckPanelTextField(QString::fromLatin1(kLabels[i]).chopped(1), m_fields[i]))
            return false;
    }
    return true;
}

void CTabNodeModem::WriteImage(CVLControllerMemory& image) const
{
    for (int i = 0; i < kStrings; ++i) {
        QString text = m_fields[i]->text();
        image.ExchangeModemString(i, text, 0);
    }
}
